// The game types we ship (packed from resources/games by the build), read the way the game reads
// them from its save folder.
// Any damage there would silently give the built-in game instead, so nobody would notice.

#include "gametype/GameType.h"
#include "gametype/GameTypeCheck.h"
#include "gametype/GameTypeFile.h"
#include "media/Sound.h"

#include <QFile>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <bit>

using namespace plk;

namespace {

constexpr QRgb kMagenta = 0xFFFF00FF;
// Long enough for any machine to start an audio device, short enough not to hang a broken run.
constexpr int kSoundWaitMs = 20000;

bool IsKey(QRgb c)
{
    return (c & 0xFFFFFF) == (kMagenta & 0xFFFFFF);
}

} // namespace

class TstShippedGames : public QObject {
    Q_OBJECT

private slots:
    void everyGameIsReadWhole_data();
    void everyGameIsReadWhole();
    void zovozUvidIsReadWhole();
};

void TstShippedGames::everyGameIsReadWhole_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("colours");
    QTest::addColumn<int>("tile");
    QTest::addColumn<int>("actionTypes");
    QTest::newRow("ZovozUvid") << "ZovozUvid" << 10 << 14 << 5 << 24 << 0x7F;
    // A quick game on a small board.
    QTest::newRow("Flinkfix") << "Flinkfix" << 8 << 6 << 3 << 36 << 0;
    // A large board with every action tile.
    QTest::newRow("Weitfeld") << "Weitfeld" << 30 << 20 << 6 << 18 << 0x7F;
    // Shapes as well as colours, for colour-blind players.
    QTest::newRow("Klarform") << "Klarform" << 12 << 10 << 6 << 30 << 0;
}

void TstShippedGames::everyGameIsReadWhole()
{
    QFETCH(QString, name);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, colours);
    QFETCH(int, tile);
    QFETCH(int, actionTypes);
    const QString file = QStringLiteral(PLK_SHIPPED_GAMES "/") + name + QLatin1String(".plk");

    // The designer's checks find nothing to object to.
    TGameTypeFile doc;
    QString error;
    QVERIFY2(LoadGameTypeFile(file, doc, &error), qPrintable(error));
    for (const TGameTypeProblem &p : CheckGameType(doc))
        QFAIL(qPrintable(p.Message));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QFile::copy(file, dir.filePath(name + QLatin1String(".plk"))));
    TGameType g(nullptr, name, dir.path() + QLatin1Char('/'));
    QCOMPARE(g.GameName(), name);
    QCOMPARE(g.NrColumnsOrig(), columns);
    QCOMPARE(g.NrRowsOrig(), rows);
    QCOMPARE(g.NrOfColors(), colours);
    QCOMPARE(g.Steinbreite(), tile);
    QCOMPARE(g.Steinhoehe(), tile);
    const TActionTiles actions = g.GetActionTiles();
    QCOMPARE(actions.ActionTilesEnabled, actionTypes != 0);
    QCOMPARE(int(actions.ActionTypes), actionTypes);

    // One picture per tile kind, each a shape on the key colour, no two alike.
    const int kinds = colours + std::popcount(unsigned(actionTypes));
    const TImageList &tiles = g.BallsList();
    QCOMPARE(tiles.Count(), kinds);
    QSet<QByteArray> seen;
    for (int i = 0; i < kinds; ++i) {
        const QImage t = tiles.GetImage(i);
        QVERIFY2(IsKey(t.pixel(0, 0)) && !IsKey(t.pixel(t.width() / 2, t.height() / 2)),
                 qPrintable(QStringLiteral("tile %1").arg(i)));
        seen.insert(QByteArray(reinterpret_cast<const char *>(t.constBits()), t.sizeInBytes()));
    }
    QCOMPARE(seen.size(), kinds);
    if (!g.Background().isNull())
        QCOMPARE(g.Background().size(), QSize(columns * tile, rows * tile));
    else
        QVERIFY(g.BgColor() != clNone);
}

void TstShippedGames::zovozUvidIsReadWhole()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString name = QStringLiteral("ZovozUvid");
    QVERIFY(QFile::copy(QStringLiteral(PLK_SHIPPED_GAMES "/ZovozUvid.plk"), dir.filePath(name + QLatin1String(".plk"))));

    ShutdownSound();
    qputenv("SDL_AUDIODRIVER", "dummy");
    const auto cleanup = qScopeGuard([] {
        ShutdownSound();
        qunsetenv("SDL_AUDIODRIVER");
    });

    TGameType g(nullptr, name, dir.path() + QLatin1Char('/'));
    // The built-in game would answer "default" and leave the file's own sizes unset.
    QCOMPARE(g.GameName(), name);
    QCOMPARE(g.NrColumnsOrig(), 10);
    QCOMPARE(g.NrRowsOrig(), 14);
    QCOMPARE(g.NrOfColors(), 5);
    QCOMPARE(g.Steinbreite(), 24);
    QCOMPARE(g.Steinhoehe(), 24);
    QVERIFY(g.WebScoreURL().isEmpty());

    // All seven action types may turn up, now and then.
    const TActionTiles actions = g.GetActionTiles();
    QVERIFY(actions.ActionTilesEnabled);
    QCOMPARE(actions.ActionTypes, quint8(0x7F));
    QVERIFY(actions.ActionTileChance > 1);
    const int kinds = g.NrOfColors() + std::popcount(unsigned(actions.ActionTypes));

    // Its tile pictures and the designer's checks: everyGameIsReadWhole.

    // A removal sequence per tile kind, action tiles included, so no removal shows an empty frame.
    const TRemovalAnimation removal = g.GetRemovalAnimation();
    QVERIFY(removal.AnimateRemoval);
    QVERIFY(removal.AnimationPerColor);
    QVERIFY(removal.AnimationFrames > 0);
    QCOMPARE(removal.Animations->Count(), kinds * removal.AnimationFrames);
    QCOMPARE(removal.Animations->Width(), g.Steinbreite());

    // The background fills the board and shows between the stones.
    QCOMPARE(g.DrawType(), dtShowBack);
    QCOMPARE(g.Background().size(), QSize(g.Columns() * g.Steinbreite(), g.Rows() * g.Steinhoehe()));
    QVERIFY(g.BgColor() != clNone);

    for (int slot = 0; slot < GameSoundCount; ++slot) {
        QVERIFY2(!g.SoundData(slot).isEmpty(), qPrintable(QStringLiteral("slot %1").arg(slot)));
        g.PlaySound(slot);
        QCOMPARE(WaitForSound(kSoundWaitMs), TSoundOutcome::Playing);
    }
}

QTEST_GUILESS_MAIN(TstShippedGames)
#include "tst_shippedgames.moc"
