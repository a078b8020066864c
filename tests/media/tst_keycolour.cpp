// The key colour made transparent: the one routine behind tiles, buttons, the help pictures and
// the designer's previews.

#include "media/KeyColour.h"

#include <QtTest>

using namespace plk;

class TestKeyColour : public QObject {
    Q_OBJECT

private slots:
    // A pixel of the key colour goes whatever alpha the picture gives it; a colour one step off
    // the key stays as it is, so does a picture's own transparency elsewhere.
    void keyPixelsBecomeTransparent_data()
    {
        QTest::addColumn<QImage::Format>("format");
        QTest::addColumn<QRgb>("key");
        QTest::addColumn<QRgb>("pixel");
        QTest::addColumn<QRgb>("expected");

        QTest::newRow("magenta, 32-bit") << QImage::Format_RGB32 << TransparentRgb << 0xFFFF00FFu << 0u;
        QTest::newRow("magenta, 24-bit") << QImage::Format_RGB888 << TransparentRgb << 0xFFFF00FFu << 0u;
        QTest::newRow("magenta with alpha") << QImage::Format_ARGB32 << TransparentRgb << 0x80FF00FFu << 0u;
        QTest::newRow("almost magenta") << QImage::Format_RGB32 << TransparentRgb << 0xFFFE00FFu << 0xFFFE00FFu;
        QTest::newRow("black") << QImage::Format_RGB32 << TransparentRgb << 0xFF000000u << 0xFF000000u;
        QTest::newRow("own key") << QImage::Format_RGB32 << QRgb(0xFF00FF00u) << 0xFF00FF00u << 0u;
        QTest::newRow("own key given without alpha") << QImage::Format_RGB32 << QRgb(0x0000FF00u) << 0xFF00FF00u << 0u;
        QTest::newRow("magenta under another key") << QImage::Format_RGB32 << QRgb(0xFF00FF00u) << 0xFFFF00FFu
                                                   << 0xFFFF00FFu;
    }

    void keyPixelsBecomeTransparent()
    {
        QFETCH(QImage::Format, format);
        QFETCH(QRgb, key);
        QFETCH(QRgb, pixel);
        QFETCH(QRgb, expected);

        QImage picture(3, 2, QImage::Format_ARGB32);
        picture.fill(0xFF102030u);
        picture.setPixel(1, 1, pixel);
        picture = picture.convertToFormat(format);
        const QImage out = WithoutKeyColour(picture, key);
        QCOMPARE(out.size(), picture.size());
        QCOMPARE(out.format(), QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(out.pixel(1, 1), expected);
        QCOMPARE(out.pixel(0, 0), 0xFF102030u);
    }

    void nullPictureStaysNull() { QVERIFY(WithoutKeyColour(QImage()).isNull()); }
};

QTEST_GUILESS_MAIN(TestKeyColour)
#include "tst_keycolour.moc"
