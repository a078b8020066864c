// The tiled picture panel and its brightness routine, checked on the pixels it produces.

#include "shell/ImgRoutines.h"
#include "shell/PicPanel.h"

#include <QTest>

using namespace plk;

namespace {

// Every pixel of the tile differs from every other, so a wrong shift cannot go unseen.
QImage UniqueTile(int w, int h)
{
    QImage tile(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            tile.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 16 + 7));
    return tile;
}

QImage Gray(int w, int h, int value)
{
    QImage img(w, h, QImage::Format_RGB888);
    img.fill(QColor(value, value, value));
    return img;
}

bool AllPixels(const QImage &img, QRgb rgb)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) | 0xFF000000u) != (rgb | 0xFF000000u))
                return false;
    return true;
}

} // namespace

class TestPicPanel : public QObject {
    Q_OBJECT
private slots:
    void brightness_data();
    void brightness();
    void brightnessInPlace();
    void tilingOffsets_data();
    void tilingOffsets();
    void neighboursJoinSeamlessly();
    void nestedPanelContinuesOuterGrid();
    void noTileShowsEmptyPicture();
    void resize_data();
    void resize();
    void changesWaitForRetile();
    void events();
};

void TestPicPanel::brightness_data()
{
    QTest::addColumn<int>("amount");
    QTest::addColumn<int>("in");
    QTest::addColumn<int>("out");
    QTest::newRow("-80 of 50 floors at 0") << -80 << 50 << 0;
    QTest::newRow("-80 of 200") << -80 << 200 << 120;
    QTest::newRow("+80 of 200 caps at 255") << 80 << 200 << 255;
    QTest::newRow("+80 of 50") << 80 << 50 << 130;
    QTest::newRow("+1 of 254") << 1 << 254 << 255;
    QTest::newRow("+1 of 255 stays") << 1 << 255 << 255;
    QTest::newRow("-1 of 0 stays") << -1 << 0 << 0;
    QTest::newRow("-1 of 1") << -1 << 1 << 0;
    QTest::newRow("+255 of 0") << 255 << 0 << 255;
    QTest::newRow("-255 of 255") << -255 << 255 << 0;
    QTest::newRow("0 keeps 77") << 0 << 77 << 77;
}

void TestPicPanel::brightness()
{
    QFETCH(int, amount);
    QFETCH(int, in);
    QFETCH(int, out);

    // An odd width leaves padding at the end of each row; it must not shift the pixels.
    const QImage source = Gray(5, 3, in);
    QImage target = source;
    AdjustBrightness(target, source, amount);
    QCOMPARE(target.size(), source.size());
    QVERIFY(AllPixels(target, qRgb(out, out, out)));
    QVERIFY(AllPixels(source, qRgb(in, in, in))); // the source is left alone

    // The panel applies the same change to its tile before tiling.
    QWidget parent;
    parent.resize(30, 30);
    TPicPanel panel(&parent);
    panel.SetBrightness(amount);
    panel.SetTileBitmap(&source);
    panel.setGeometry(0, 0, 12, 7);
    parent.show();
    panel.Retile();
    QVERIFY(AllPixels(panel.PanelPicture(), qRgb(out, out, out)));
}

void TestPicPanel::brightnessInPlace()
{
    // Each colour byte goes through the table on its own; target and source are one picture.
    QImage img(3, 2, QImage::Format_RGB888);
    img.fill(QColor(10, 100, 250));
    AdjustBrightness(img, img, 20);
    QVERIFY(AllPixels(img, qRgb(30, 120, 255)));

    // A 32-bit source still gives a 24-bit result of the same picture.
    QImage wide(4, 4, QImage::Format_RGB32);
    wide.fill(qRgb(60, 70, 80));
    QImage target;
    AdjustBrightness(target, wide, -60);
    QCOMPARE(target.format(), QImage::Format_RGB888);
    QVERIFY(AllPixels(target, qRgb(0, 10, 20)));
}

void TestPicPanel::tilingOffsets_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QPoint>("offset");
    QTest::newRow("at the origin") << QPoint(0, 0) << QPoint(0, 0);
    QTest::newRow("inside the parent") << QPoint(13, 4) << QPoint(0, 0);
    QTest::newRow("beyond one tile") << QPoint(31, 23) << QPoint(0, 0);
    QTest::newRow("offsets only") << QPoint(0, 0) << QPoint(5, 9);
    QTest::newRow("position and offsets") << QPoint(8, 3) << QPoint(20, 11);
}

void TestPicPanel::tilingOffsets()
{
    QFETCH(QPoint, pos);
    QFETCH(QPoint, offset);

    const QImage tile = UniqueTile(11, 7);
    QWidget parent;
    parent.resize(120, 100);
    TPicPanel panel(&parent);
    panel.SetTileBitmap(&tile);
    panel.SetOffsetX(offset.x());
    panel.SetOffsetY(offset.y());
    panel.setGeometry(QRect(pos, QSize(40, 30)));
    parent.show();
    panel.Retile();

    // The grid's origin lies at (-OffsetX, -OffsetY) of the parent.
    const QImage pic = panel.PanelPicture();
    QCOMPARE(pic.size(), QSize(40, 30));
    for (int y = 0; y < pic.height(); ++y)
        for (int x = 0; x < pic.width(); ++x) {
            const int tx = (x + pos.x() + offset.x()) % tile.width();
            const int ty = (y + pos.y() + offset.y()) % tile.height();
            if (pic.pixel(x, y) != tile.pixel(tx, ty))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        }

    // What is painted is that picture.
    QCOMPARE(panel.grab().toImage().convertToFormat(QImage::Format_RGB32), pic.convertToFormat(QImage::Format_RGB32));
}

void TestPicPanel::neighboursJoinSeamlessly()
{
    const QImage tile = UniqueTile(256, 16);
    QWidget parent;
    parent.resize(300, 40);
    TPicPanel left(&parent), right(&parent);
    QWidget reference;
    reference.resize(300, 40);
    TPicPanel whole(&reference);
    for (TPicPanel *p : {&left, &right, &whole})
        p->SetTileBitmap(&tile);
    left.setGeometry(0, 0, 40, 40);
    right.setGeometry(40, 0, 260, 40);
    whole.setGeometry(0, 0, 300, 40);
    parent.show();
    reference.show();

    // The second panel starts with tile column 40, continuing the first.
    for (int y = 0; y < 40; ++y)
        QCOMPARE(right.PanelPicture().pixel(0, y), tile.pixel(40, y % 16));
    // Beyond the tile's width the pattern starts over.
    QCOMPARE(right.PanelPicture().pixel(216, 3), tile.pixel(0, 3));

    // Side by side, the two look exactly like one panel across both.
    const QImage joined = parent.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(joined, whole.PanelPicture().convertToFormat(QImage::Format_RGB32));
}

void TestPicPanel::nestedPanelContinuesOuterGrid()
{
    const QImage tile = UniqueTile(9, 13);
    QWidget window;
    window.resize(100, 80);
    TPicPanel outer(&window);
    outer.SetTileBitmap(&tile);
    outer.setGeometry(17, 5, 70, 60);
    TPicPanel inner(&outer);
    inner.SetTileBitmap(&tile);
    inner.SetOffsetX(outer.x());
    inner.SetOffsetY(outer.y());
    inner.setGeometry(6, 10, 30, 25);
    window.show();

    const QImage alone = outer.PanelPicture().convertToFormat(QImage::Format_RGB32);
    const QImage withInner = outer.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(withInner, alone);
    QCOMPARE(inner.PanelPicture().pixel(0, 0), tile.pixel((17 + 6) % 9, (5 + 10) % 13));
}

void TestPicPanel::noTileShowsEmptyPicture()
{
    QWidget parent;
    parent.resize(50, 50);
    TPicPanel panel(&parent);
    QPalette pal = panel.palette();
    pal.setColor(QPalette::Window, Qt::darkGreen);
    panel.setPalette(pal);
    panel.setGeometry(3, 4, 20, 10);
    parent.show();
    panel.Retile(); // without a tile: nothing to do

    QCOMPARE(panel.PanelPicture().size(), QSize(20, 10));
    QVERIFY(AllPixels(panel.PanelPicture(), qRgb(255, 255, 255)));
    // The empty picture hides the panel's own face.
    QVERIFY(AllPixels(panel.grab().toImage(), qRgb(255, 255, 255)));
}

void TestPicPanel::resize_data()
{
    QTest::addColumn<bool>("autoRetile");
    QTest::newRow("retiles at once") << true;
    QTest::newRow("without AutoRetile") << false;
}

void TestPicPanel::resize()
{
    QFETCH(bool, autoRetile);

    const QImage tile = UniqueTile(6, 6);
    QWidget parent;
    parent.resize(100, 100);
    TPicPanel panel(&parent);
    panel.SetTileBitmap(&tile);
    panel.setGeometry(0, 0, 10, 10);
    parent.show();
    panel.AutoRetile = autoRetile;
    panel.Retile();

    panel.resize(25, 20);
    const QImage pic = panel.PanelPicture();
    QCOMPARE(pic.size(), QSize(25, 20));
    // The part the panel had before keeps its pattern either way.
    QCOMPARE(pic.pixel(7, 8), tile.pixel(1, 2));
    // The new part is tiled only when the panel retiles itself.
    const QRgb grown = pic.pixel(22, 15) | 0xFF000000u;
    if (autoRetile)
        QCOMPARE(grown, tile.pixel(4, 3));
    else
        QCOMPARE(grown, qRgb(255, 255, 255));
}

void TestPicPanel::changesWaitForRetile()
{
    const QImage tile = Gray(4, 4, 100);
    const QImage other = Gray(4, 4, 30);
    QWidget parent;
    parent.resize(40, 40);
    TPicPanel panel(&parent);
    panel.SetTileBitmap(&tile);
    panel.setGeometry(0, 0, 16, 16);
    parent.show();
    QVERIFY(AllPixels(panel.PanelPicture(), qRgb(100, 100, 100)));

    panel.SetBrightness(50);
    panel.SetTileBitmap(&other);
    panel.move(3, 3); // moving is no resize
    QVERIFY(AllPixels(panel.PanelPicture(), qRgb(100, 100, 100)));
    QVERIFY(AllPixels(panel.grab().toImage(), qRgb(100, 100, 100)));

    panel.Retile();
    QVERIFY(AllPixels(panel.PanelPicture(), qRgb(80, 80, 80)));
    QVERIFY(AllPixels(panel.grab().toImage(), qRgb(80, 80, 80)));
}

void TestPicPanel::events()
{
    const QImage tile = UniqueTile(5, 5);
    QWidget parent;
    parent.resize(60, 60);
    TPicPanel panel(&parent);
    panel.SetTileBitmap(&tile);
    panel.setGeometry(0, 0, 10, 10);
    parent.show();

    // Its own resize event comes after the picture has been resized and retiled.
    QSize seenSize;
    QRgb seenPixel = 0;
    TObject *resizeSender = nullptr;
    panel.OnResize = [&](TObject *sender) {
        resizeSender = sender;
        seenSize = panel.PanelPicture().size();
        seenPixel = panel.PanelPicture().pixel(seenSize.width() - 1, seenSize.height() - 1);
    };
    panel.resize(33, 21);
    QCOMPARE(resizeSender, static_cast<TObject *>(&panel));
    QCOMPARE(seenSize, QSize(33, 21));
    QCOMPARE(seenPixel, tile.pixel(32 % 5, 20 % 5));

    TObject *paintSender = nullptr;
    panel.OnPaint = [&](TObject *sender) { paintSender = sender; };
    panel.grab();
    QCOMPARE(paintSender, static_cast<TObject *>(&panel));

    int doubleClicks = 0;
    TObject *clickSender = nullptr;
    panel.OnDblClick = [&](TObject *sender) { ++doubleClicks; clickSender = sender; };
    QTest::mouseDClick(&panel, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(doubleClicks, 1);
    QCOMPARE(clickSender, static_cast<TObject *>(&panel));
}

QTEST_MAIN(TestPicPanel)
#include "tst_picpanel.moc"
