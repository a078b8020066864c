// Times the settings store on a hive of 200 values (strings, integers and booleans in the root
// key and four sections, as the game's own settings look): 10,000 reads of values spread over
// the hive and 1,000 writes of changing values. Every operation reads the file anew, so this is
// the cost the game pays per access. Prints the median of each in microseconds on one line; the
// hive goes to a temporary folder (or to the folder given as the first argument, to measure
// another file system).

#include "system/SysInfo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace plk;

namespace {

constexpr int kValues = 200;
constexpr int kReads = 10000;
constexpr int kWrites = 1000;

const QString kSections[] = {QString(), QStringLiteral("Games"), QStringLiteral("Scores"),
                             QStringLiteral("Fotos\\Urlaub"), QStringLiteral("Divu Dudivove")};

QString Section(int i) { return kSections[i % 5]; }
QString Name(int i) { return QStringLiteral("Wert Nummer %1 (Höhe)").arg(i); }

double MedianUs(std::vector<qint64> &ns)
{
    std::nth_element(ns.begin(), ns.begin() + ns.size() / 2, ns.end());
    return double(ns[ns.size() / 2]) / 1000.0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) + QStringLiteral("/settings-bench-XXXXXX")
                               : QString());
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    TSysComp comp;
    comp.SetProgRoot(kPlinkoraProgRoot);
    for (int i = 0; i < kValues; ++i) {
        switch (i % 3) {
        case 0: comp.SaveRegStr(Section(i), Name(i), QStringLiteral("Zovoz \"Uvid\" C:\\Spiele\\%1").arg(i)); break;
        case 1: comp.SaveRegInt(Section(i), Name(i), i * 1000); break;
        case 2: comp.SaveRegBool(Section(i), Name(i), i % 2); break;
        }
    }

    std::vector<qint64> reads;
    reads.reserve(kReads);
    QElapsedTimer clock;
    qint64 sink = 0;
    for (int r = 0; r < kReads; ++r) {
        const int i = (r * 7919) % kValues;
        clock.start();
        switch (i % 3) {
        case 0: sink += comp.ReadRegStr(Section(i), Name(i), QString()).size(); break;
        case 1: sink += comp.ReadRegInt(Section(i), Name(i), 0); break;
        case 2: sink += comp.ReadRegBool(Section(i), Name(i), false); break;
        }
        reads.push_back(clock.nsecsElapsed());
    }

    std::vector<qint64> writes;
    writes.reserve(kWrites);
    for (int w = 0; w < kWrites; ++w) {
        const int i = (w * 31) % kValues;
        clock.start();
        comp.SaveRegInt(Section(i), Name(i), w);
        writes.push_back(clock.nsecsElapsed());
    }

    std::fprintf(stderr, "checksum %lld, hive of %lld bytes\n", static_cast<long long>(sink),
                 static_cast<long long>(QFileInfo(comp.UserHive().FileName()).size()));
    std::printf("read_us=%.1f write_us=%.1f\n", MedianUs(reads), MedianUs(writes));
    return 0;
}
