// Arbitrary bytes into the bitmap reader. Beyond not crashing, hanging or reading past the input:
// a length is never past the input, what has no length never decodes, whatever does decode is a
// plain RGB32 picture, and writing it back and reading that again gives the same picture.

#include "media/Bmp.h"

#include <QtGlobal>

#include <cstdint>
#include <cstdlib>

namespace {

void Quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

// Inputs this small cannot ask for more pixels than the decoder is willing to allocate.
constexpr size_t kAlwaysDecodable = 1024 * 1024;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Qt's image reader warns about every damaged file; thousands a second drown the fuzzer's output.
    qInstallMessageHandler(Quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *bytes = reinterpret_cast<const char *>(data);
    const qint64 length = plk::BmpImageLength(bytes, qint64(size));
    if (length < -1 || length > qint64(size))
        abort();

    const QImage img = plk::DecodeBmp(QByteArrayView(bytes, qsizetype(size)));
    if (length < 0) {
        if (!img.isNull())
            abort();
        return 0;
    }
    if (img.isNull()) {
        if (size <= kAlwaysDecodable)
            abort();
        return 0;
    }
    if (img.format() != QImage::Format_RGB32)
        abort();

    const QByteArray again = plk::EncodeBmp24(img);
    if (plk::BmpImageLength(again.constData(), again.size()) != again.size())
        abort();
    if (plk::DecodeBmp(again) != img)
        abort();
    return 0;
}
