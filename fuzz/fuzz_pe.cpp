// Arbitrary bytes as a language file. Beyond not crashing, hanging or taking memory without
// bound: nothing read out of a file is larger than the file, and a bitmap always comes back as a
// BMP file image around the resource's bytes.

#include "media/Bmp.h"
#include "platform/PeResources.h"

#include <QtGlobal>

#include <cstdint>
#include <cstdlib>

namespace {

void Quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

// Names the seeds use, numbered ones, and short ones a mutation easily makes.
const char *const kNames[] = {"BLOB", "Palette", "truecolour", "#1", "#2", "#7", "A", "AB"};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qInstallMessageHandler(Quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Not copied: a read one byte past the input then lands outside libFuzzer's buffer, where the
    // address sanitizer sees it.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto file = plk::TPeFile::FromBytes(bytes);
    if (!file)
        return 0;
    const qint64 limit = qint64(size);

    // The first blocks in full, and numbers the input itself picks from all 16 bits.
    for (int id = 0; id < 80; ++id)
        if (file->String(id).size() * 2 > limit)
            abort();
    for (size_t i = 0; i + 1 < size && i < 32; i += 2) {
        const int id = data[size - 1 - i] | data[size - 2 - i] << 8;
        if (file->String(id).size() * 2 > limit)
            abort();
    }

    for (const char *name : kNames) {
        const QString n = QString::fromLatin1(name);
        if (file->RawData(n).size() > limit)
            abort();
        const QByteArray bmp = file->Bitmap(n);
        if (bmp.isEmpty())
            continue;
        if (bmp.size() > limit + 14 || !bmp.startsWith("BM"))
            abort();
        (void)plk::DecodeBmp(bmp);
    }

    if (const auto v = file->Version()) {
        for (auto it = v->Strings.cbegin(); it != v->Strings.cend(); ++it)
            if ((it.key().size() + it.value().size()) * 2 > limit)
                abort();
        if (v->Translations.size() * 4 > limit)
            abort();
    }
    return 0;
}
