// Arbitrary bytes as a compiled help file, and as the pieces the help window reads out of one.
// The file goes the way the game takes it: CHMLIB in a child process, whose crashes, hunger and
// dawdling must cost only the file. Beyond not crashing or hanging here: what comes back stays
// within the limits, names only files it holds, and a contents tree keeps to its bounds.
//
// CHMLIB's huge requests happen in the child, where the address-space limit refuses them. Run
// with ASAN_OPTIONS=allocator_may_return_null=1 and a high -malloc_limit_mb (say 100000), or the
// sanitizer and libFuzzer report those refusals from inside the child as if the fuzzer had failed
// (and write a crash file for each, while the fuzzer itself goes on).

#include "help/ChmArchive.h"
#include "help/Sitemap.h"

#include <QtGlobal>

#include <cstdint>
#include <cstdlib>

using namespace plk;

namespace {

void Quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

void CheckTree(const std::vector<TSitemapEntry> &entries, const TSitemapLimits &limits, int depth, int &count)
{
    if (!entries.empty() && depth > limits.MaxDepth)
        abort();
    for (const TSitemapEntry &e : entries) {
        if (++count > limits.MaxEntries || e.Name.isEmpty() || e.Name.size() > limits.MaxText || e.Local.size() > limits.MaxText)
            abort();
        CheckTree(e.Children, limits, depth + 1, count);
    }
}

void CheckArchive(const TChmArchive &archive, const TChmLimits &limits)
{
    if (archive.Count() > limits.MaxObjects)
        abort();
    qint64 total = 0;
    for (const QString &path : archive.Paths()) {
        if (TChmArchive::NormalPath(path) != path)
            abort();
        const qint64 size = archive.File(path).size();
        if (size > limits.MaxObjectBytes)
            abort();
        total += size;
    }
    if (total > limits.MaxTotalBytes)
        abort();
    for (const QString &named : {archive.ContentsFile, archive.DefaultTopic})
        if (!named.isEmpty() && !archive.Contains(named))
            abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qInstallMessageHandler(Quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TChmLimits limits;
    limits.MaxObjectBytes = 1 << 20;
    limits.MaxTotalBytes = 4 << 20;
    limits.MaxObjects = 500;
    limits.TimeoutMs = 5000;

    // The whole file, as F1 reads it.
    TChmArchive archive;
    if (ReadChmImage(bytes, archive, nullptr, limits))
        CheckArchive(archive, limits);

    // The same bytes as the child's records, as "#SYSTEM", and as a contents file.
    TChmArchive decoded;
    if (DecodeChmRecords(bytes, decoded, limits))
        CheckArchive(decoded, limits);
    TChmArchive named;
    named.Add(QStringLiteral("/index.htm"), "x");
    named.Add(QStringLiteral("/toc.hhc"), "x");
    ApplyChmSystem(bytes, named);
    CheckArchive(named, limits);

    TSitemapLimits tree;
    tree.MaxEntries = 300;
    tree.MaxDepth = 12;
    tree.MaxText = 200;
    int count = 0;
    CheckTree(ParseSitemap(DecodeHelpText(bytes), tree), tree, 1, count);
    return 0;
}
