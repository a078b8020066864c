// The game types we ship (packed from resources/games by the build), read the way the game reads
// them from its save folder.
// Any damage there would silently give the built-in game instead, so nobody would notice.

#include "gametype/GameType.h"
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
    void zovozUvidIsReadWhole();
};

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

    // A tile-sized picture for every colour and action type; each a shape with the key colour
    // around it, and no two alike.
    const TImageList &tiles = g.BallsList();
    QCOMPARE(tiles.Width(), g.Steinbreite());
    QCOMPARE(tiles.Height(), g.Steinhoehe());
    QCOMPARE(tiles.Count(), kinds);
    QSet<QByteArray> seen;
    for (int i = 0; i < kinds; ++i) {
        const QImage tile = tiles.GetImage(i);
        QVERIFY2(IsKey(tile.pixel(0, 0)) && !IsKey(tile.pixel(tile.width() / 2, tile.height() / 2)),
                 qPrintable(QStringLiteral("tile %1").arg(i)));
        seen.insert(QByteArray(reinterpret_cast<const char *>(tile.constBits()), tile.sizeInBytes()));
    }
    QCOMPARE(seen.size(), kinds);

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
