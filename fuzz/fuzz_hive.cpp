// Arbitrary bytes into the hive file reader. Beyond not crashing, hanging or growing without
// bound: the single-value reader the settings use and the tree the writers use agree on whether
// the bytes are readable and on every value, and whatever is readable is written back so that
// reading that again gives the same file.

#include "platform/Registry.h"

#include <cstdint>
#include <cstdlib>

using namespace plk;

namespace {

constexpr int kMaxChecks = 64;

// Every value of the tree, looked up again by the single-value reader.
void CrossCheck(QByteArrayView bytes, const TRegKey &key, const QString &root, const QString &path, int &checks)
{
    if (checks >= kMaxChecks)
        return;
    ++checks;
    bool readable = false;
    bool exists = false;
    FindRegValue(bytes, root, path, QString(), &readable, &exists);
    if (!readable || !exists)
        abort();
    for (const TRegValue &v : key.Values) {
        if (++checks > kMaxChecks)
            return;
        const std::optional<TRegValue> found = FindRegValue(bytes, root, path, v.Name);
        if (!found || !(*found == v))
            abort();
    }
    for (const auto &sub : key.Subkeys)
        CrossCheck(bytes, *sub, root, path.isEmpty() ? sub->Name : path + QLatin1Char('\\') + sub->Name, checks);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TRegHive hive(QStringLiteral("HKEY_CURRENT_USER"));
    const bool parsed = hive.Parse(bytes);

    bool readable = false;
    FindRegValue(bytes, hive.RootName(), QStringLiteral("SOFTWARE"), QStringLiteral("Links"), &readable);
    if (readable != parsed)
        abort();
    if (!parsed)
        return 0;

    int checks = 0;
    for (const auto &root : hive.Top().Subkeys)
        CrossCheck(bytes, *root, root->Name, QString(), checks);

    const QByteArray once = hive.Serialize();
    // What the game writes it reads whole again.
    TRegHive again(hive.RootName());
    int skipped = -1;
    if (!again.Parse(once, &skipped) || skipped != 0 || again.Serialize() != once)
        abort();

    // A write into what was read must give a readable file that holds it.
    TRegKey *key = again.CreateKey(QStringLiteral("SOFTWARE\\Tarnwick\\Plinkora vaverav"));
    if (!key)
        abort();
    key->SetValue(TRegValue::String(QStringLiteral("Höhe"), QStringLiteral("a\"b\\c\nd")));
    const QByteArray written = again.Serialize();
    const std::optional<TRegValue> back = FindRegValue(written, again.RootName(),
                                                       QStringLiteral("software\\tarnwick\\PLINKORA VAVERAV"),
                                                       QStringLiteral("HÖHE"));
    if (!back || back->Text() != QStringLiteral("a\"b\\c\nd"))
        abort();
    return 0;
}
