// The remaining-tiles strip: its counts on hand-laid boards and what it draws over its panel.

#include "../engine/BoardFixture.h"

#include "gametype/GameType.h"
#include "shell/PicPanel.h"
#include "shell/StoneStat.h"

#include <QDir>
#include <QTest>

using namespace plk;
using plktest::MakeBoard;

namespace {

// Lays out small boards by hand, puts a remaining-tiles strip on a tiled panel and checks both the
// counts and the pixels. Layout() makes the board, TScene holds the panel, the pictures and the
// strip, and Show() joins them. Strip() then grabs what is seen, while PanelAt() tells what the
// bare panel has at a place. The panel's picture differs from pixel to pixel and has no white, so
// a shifted background shows up and white can be taken for a written figure.
constexpr int Tile = 10;
// In panel coordinates: strip pixel (x, y) lies over panel pixel (30 + x, 10 + y).
const QRect StripRect(30, 10, 200, 24);
// The index is the colour number. There are three entries, so a scene can have at most three
// pictures.
const QRgb Colours[] = {qRgb(220, 0, 0), qRgb(0, 200, 0), qRgb(0, 0, 210)};

// A panel picture whose pixels tell their place, and never white.
QImage PlaceTile()
{
    QImage tile(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < tile.height(); ++y)
        for (int x = 0; x < tile.width(); ++x)
            tile.setPixel(x, y, qRgb(x * 3, y * 4, 90));
    return tile;
}

// Boards as the engine tests draw them; lower-case 'a'..'e' are bombs that carry colour 0..4 as
// their type, so only their being action tiles keeps them out of the counts.
std::unique_ptr<TSpielfeld> Layout(const QStringList &rows, int colours)
{
    // The bombs' places are first left empty for MakeBoard and then filled one by one. 'b' becomes
    // a bomb of type 1.
    QStringList plain = rows;
    for (QString &r : plain)
        for (QChar &c : r)
            if (c >= 'a' && c <= 'e')
                c = '.';
    auto board = MakeBoard(plain, colours, Tile);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            if (rows[r][c] >= 'a' && rows[r][c] <= 'e') {
                TActionInfo info;
                info.IsAction = true;
                info.ActionType = atBomb;
                board->PlaceStone(c, r, rows[r][c].unicode() - 'a', info);
            }
    board->EndLayout();
    return board;
}

void Click(TSpielfeld &b, int col, int row)
{
    // Goes straight to the board without a widget, aiming at the middle of the tile: column 2, row
    // 1 is (25, 15).
    b.MouseDown(Qt::LeftButton, QPoint(col * Tile + Tile / 2, row * Tile + Tile / 2));
}

bool HasWhite(const QImage &img, const QRect &area)
{
    // bottom() and right() are the last pixels inside the area, hence <=. The mask drops the alpha
    // byte before comparing.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF)
                return true;
    return false;
}

// Where colour i's count is written within the strip.
QRect FigureArea(int i)
{
    // Each colour takes 40 pixels, starting at 10, with its figure 22 further in. Colour 2 is
    // written at x 112 to 129.
    return QRect(10 + 40 * i + 22, 2, 18, 20);
}

// The main window's bottom panel in small: a tiled panel with the strip inside.
struct TScene {
    // The order of the members matters, as they are destroyed from the last to the first: the
    // strip goes before its panel and the panel before the window, so no Qt parent deletes a
    // member that it does not own. The picture comes first because the panel is given its address.
    QImage tile = PlaceTile();
    QWidget window;
    TPicPanel panel{&window};
    TGameType gameType{nullptr, QStringLiteral("[New]"), QDir::tempPath() + QLatin1Char('/')};
    std::unique_ptr<TStoneStat> stat;

    // With fewer pictures than the board has colours, the last colours have none. Each picture
    // gets a 3 by 3 corner in the transparent colour.
    explicit TScene(int pictures = 3)
    {
        gameType.BallsList().SetSize(Tile, Tile);
        for (int i = 0; i < pictures; ++i) {
            QImage pic(Tile, Tile, QImage::Format_RGB32);
            pic.fill(Colours[i]);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 3; ++x)
                    pic.setPixel(x, y, TransparentRgb);
            gameType.BallsList().Add(pic);
        }
        window.resize(260, 50);
        panel.setGeometry(0, 0, 260, 50);
        panel.SetTileBitmap(&tile);
    }
    void Show(TSpielfeld *board, bool withGameType = true)
    {
        stat = std::make_unique<TStoneStat>(&panel, board, withGameType ? &gameType : nullptr);
        stat->setGeometry(StripRect);
        window.show();
    }
    // Grabs the panel and not the strip, so places where the strip draws nothing show the panel.
    // The fixed format lets images and pixels be compared directly.
    QImage Strip() { return panel.grab(StripRect).toImage().convertToFormat(QImage::Format_RGB32); }
    QRgb PanelAt(int x, int y) const { return panel.PanelPicture().pixel(x, y); }
};

} // namespace

class TestStoneStat : public QObject {
    Q_OBJECT
private slots:
    void counts_data();
    void counts();
    void countsFollowMoves();
    void pictures_data();
    void pictures();
    void background();
    void refreshBackground();
    void nothingWithoutBoardOrGame_data();
    void nothingWithoutBoardOrGame();
    void doubleClick();
};

void TestStoneStat::counts_data()
{
    QTest::addColumn<QStringList>("board");
    QTest::addColumn<int>("colours");
    QTest::addColumn<QList<int>>("expected");
    QTest::addColumn<int>("stonesLeft");
    QTest::newRow("plain") << QStringList{"0011", "0122"} << 3 << QList<int>{3, 3, 2} << 8;
    QTest::newRow("a colour with none left shows 0") << QStringList{"0022", "0022"} << 3 << QList<int>{4, 0, 4} << 8;
    // Five coloured tiles and three action tiles: StonesLeft() counts all 8, the strip's counts
    // add up to 5.
    QTest::newRow("action tiles count for no colour") << QStringList{"0B1$", "01S2"} << 3 << QList<int>{2, 2, 1} << 8;
    QTest::newRow("even when their type is a colour") << QStringList{"0a1b", "01c2"} << 3 << QList<int>{2, 2, 1} << 8;
    QTest::newRow("more colours than on the board") << QStringList{"01", "10"} << 4 << QList<int>{2, 2, 0, 0} << 4;
}

void TestStoneStat::counts()
{
    QFETCH(QStringList, board);
    QFETCH(int, colours);
    QFETCH(QList<int>, expected);
    QFETCH(int, stonesLeft);

    // Declared before the scene, so the board outlives the strip that was given a pointer to it.
    auto b = Layout(board, colours);
    TScene scene;
    scene.Show(b.get());
    QCOMPARE(b->StonesLeft(), stonesLeft);
    const std::vector<int> counts = scene.stat->Counts();
    QCOMPARE(QList<int>(counts.begin(), counts.end()), expected);

    // Every colour gets its figure, in white.
    const QImage strip = scene.Strip();
    // A colour with no tiles left is included: its 0 must be written too.
    for (int i = 0; i < colours; ++i)
        QVERIFY2(HasWhite(strip, FigureArea(i)), qPrintable(QString::number(i)));
}

void TestStoneStat::countsFollowMoves()
{
    auto b = Layout({"0011", "0122"}, 3);
    TScene scene;
    scene.Show(b.get());
    const QImage before = scene.Strip();

    Click(*b, 0, 0); // the three 0s
    scene.stat->DrawStats();
    QCOMPARE(scene.stat->Counts(), (std::vector<int>{0, 3, 2}));
    const QImage after = scene.Strip();
    QVERIFY(after.copy(FigureArea(0)) != before.copy(FigureArea(0)));
    QCOMPARE(after.copy(FigureArea(1)), before.copy(FigureArea(1)));
    QCOMPARE(after.copy(FigureArea(2)), before.copy(FigureArea(2)));

    // The figures depend on nothing but the counts.
    auto same = Layout({"...1", "2211"}, 3);
    TScene other;
    other.Show(same.get());
    QCOMPARE(other.stat->Counts(), scene.stat->Counts());
    QCOMPARE(other.Strip(), after);

    b->Undo();
    scene.stat->DrawStats();
    QCOMPARE(scene.stat->Counts(), (std::vector<int>{3, 3, 2}));
    // Identical to the first picture, so drawing again leaves no trace of the figures drawn in
    // between.
    QCOMPARE(scene.Strip(), before);
}

void TestStoneStat::pictures_data()
{
    QTest::addColumn<int>("pictures");
    QTest::newRow("a picture for every colour") << 3;
    QTest::newRow("the last colour's picture missing") << 2;
}

void TestStoneStat::pictures()
{
    QFETCH(int, pictures);

    auto b = Layout({"012", "012"}, 3);
    TScene scene(pictures);
    scene.Show(b.get());
    const QImage strip = scene.Strip();
    for (int i = 0; i < 3; ++i) {
        const int x = 10 + 40 * i;
        // Stretched to 20 by 19 from (x, 1); the magenta corner lets the background through.
        const QPoint solid[] = {{x + 10, 10}, {x + 19, 19}, {x + 19, 1}};
        // The first pixel right of the picture, the first one below it, and one inside the
        // transparent corner, which is stretched along with the rest.
        const QPoint outside[] = {{x + 20, 10}, {x + 10, 20}, {x + 1, 2}};
        for (QPoint p : solid) {
            // Without a picture the background is expected, which lies one pixel in: strip pixel
            // (100, 10) shows panel pixel (30 + 100 - 1, 10 + 10 - 1) = (129, 19).
            const QRgb want = i < pictures ? Colours[i] : scene.PanelAt(StripRect.x() + p.x() - 1, StripRect.y() + p.y() - 1);
            QCOMPARE(strip.pixel(p), want);
        }
        for (QPoint p : outside)
            QCOMPARE(strip.pixel(p), scene.PanelAt(StripRect.x() + p.x() - 1, StripRect.y() + p.y() - 1));
        // The count is written even without a picture.
        QVERIFY(HasWhite(strip, FigureArea(i)));
    }
}

void TestStoneStat::background()
{
    auto b = Layout({"01"}, 2);
    TScene scene;
    scene.Show(b.get());
    const QImage strip = scene.Strip();

    QCOMPARE(scene.stat->BackCache(), scene.panel.PanelPicture().copy(StripRect));
    // The copy lies one pixel in; the outer row and column show the panel itself.
    QCOMPARE(strip.pixel(0, 0), scene.PanelAt(StripRect.x(), StripRect.y()));
    QCOMPARE(strip.pixel(150, 0), scene.PanelAt(StripRect.x() + 150, StripRect.y()));
    QCOMPARE(strip.pixel(0, 15), scene.PanelAt(StripRect.x(), StripRect.y() + 15));
    for (QPoint p : {QPoint(1, 1), QPoint(150, 20), QPoint(199, 23), QPoint(5, 12)})
        QCOMPARE(strip.pixel(p), scene.PanelAt(StripRect.x() + p.x() - 1, StripRect.y() + p.y() - 1));
}

void TestStoneStat::refreshBackground()
{
    auto b = Layout({"01"}, 2);
    TScene scene;
    scene.Show(b.get());
    // Two colours end at x = 10 + 40 + 22 + 18 = 90, so this point shows nothing but background.
    const QPoint probe(150, 20);
    const QRgb old = scene.Strip().pixel(probe);

    QImage gray(8, 8, QImage::Format_RGB32);
    gray.fill(qRgb(40, 40, 40));
    scene.panel.SetTileBitmap(&gray);
    scene.panel.Retile();
    scene.stat->DrawStats();
    // DrawStats() goes on using the copy it has; RefreshBackground() has to be called once the
    // panel has been tiled anew.
    QCOMPARE(scene.Strip().pixel(probe), old); // still the old copy

    scene.stat->RefreshBackground();
    QCOMPARE(scene.Strip().pixel(probe), qRgb(40, 40, 40));
    QCOMPARE(scene.stat->BackCache(), scene.panel.PanelPicture().copy(StripRect));
}

void TestStoneStat::nothingWithoutBoardOrGame_data()
{
    QTest::addColumn<bool>("withBoard");
    QTest::addColumn<bool>("withGameType");
    QTest::newRow("no board") << false << true;
    QTest::newRow("no game type") << true << false;
}

void TestStoneStat::nothingWithoutBoardOrGame()
{
    QFETCH(bool, withBoard);
    QFETCH(bool, withGameType);

    auto b = Layout({"01"}, 2);
    TScene scene;
    scene.Show(withBoard ? b.get() : nullptr, withGameType);
    scene.stat->DrawStats();
    // No background is even copied, and the panel shows through unchanged.
    QVERIFY(scene.stat->BackCache().isNull());
    QCOMPARE(scene.Strip(), scene.panel.PanelPicture().copy(StripRect));
}

void TestStoneStat::doubleClick()
{
    auto b = Layout({"01"}, 2);
    TScene scene;
    scene.Show(b.get());
    TObject *sender = nullptr;
    bool panelClicked = false;
    scene.stat->OnDblClick = [&](TObject *s) { sender = s; };
    scene.panel.OnDblClick = [&](TObject *) { panelClicked = true; };
    QTest::mouseDClick(scene.stat.get(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
    QCOMPARE(sender, static_cast<TObject *>(scene.stat.get()));
    // Qt passes a mouse event that a widget ignores on to its parent, so this shows that the strip
    // kept the double click to itself.
    QVERIFY(!panelClicked);
}

QTEST_MAIN(TestStoneStat)
#include "tst_stonestat.moc"
