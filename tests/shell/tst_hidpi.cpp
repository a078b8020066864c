// On a screen with two device pixels to a pixel (run with QT_SCALE_FACTOR=2): our own pictures
// are drawn from their 2x twins, pictures of game files are scaled smoothly, and the window keeps
// its size in pixels.

#include "MainFixture.h"
#include "dialogs/About.h"
#include "engine/Spielfeld.h"
#include "engine/Stein.h"
#include "gametype/GameType.h"
#include "media/ImageList.h"
#include "scores/Scores.h"
#include "shell/BackTiles.h"
#include "shell/BoardWidget.h"
#include "shell/Main.h"
#include "shell/MainForm.h"
#include "shell/PicPanel.h"

#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <map>
#include <memory>

using namespace plk;
using plk::test::SaveSetting;

namespace {

// What the screen shows of a picture, and the two pictures it might have been drawn from: the
// 2x twin, and the designed picture scaled up.
struct TShown {
    QImage Shown;
    QImage Twin2x;
    QImage Coarse;
};

// A bitmap of ours with its magenta surround transparent.
QImage Keyed(const QImage &picture)
{
    QImage keyed = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = keyed.pixel(0, keyed.height() - 1);
    for (int y = 0; y < keyed.height(); ++y)
        for (int x = 0; x < keyed.width(); ++x)
            if (keyed.pixel(x, y) == key)
                keyed.setPixel(x, y, 0);
    return keyed;
}

QImage Bitmap(const QString &name)
{
    return QImage(QStringLiteral(":/plk/bitmaps/") + name + QStringLiteral(".bmp"));
}

QImage Twice(const QImage &picture)
{
    return picture.scaled(picture.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The mean difference between what is shown and a picture: per colour channel where the picture
// is opaque, and, where what is shown has transparent parts itself (an icon), per alpha value
// elsewhere. -1 when the sizes differ.
double Difference(const QImage &shown, const QImage &picture)
{
    if (shown.size() != picture.size() || picture.isNull())
        return -1;
    const QImage a = shown.convertToFormat(QImage::Format_ARGB32);
    const QImage b = picture.convertToFormat(QImage::Format_ARGB32);
    bool transparent = false;
    for (int y = 0; y < a.height() && !transparent; ++y)
        for (int x = 0; x < a.width() && !transparent; ++x)
            transparent = qAlpha(a.pixel(x, y)) != 255;
    double sum = 0;
    qint64 n = 0;
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (qAlpha(q) == 255) {
                sum += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q));
                n += 3;
            } else if (transparent) {
                sum += qAbs(qAlpha(p) - qAlpha(q));
                n += 1;
            }
        }
    }
    return n ? sum / double(n) : -1;
}

// A widget's own painting, without its children, at the screen's resolution.
QImage OwnPainting(QWidget *widget, const QRect &part)
{
    const qreal ratio = widget->devicePixelRatioF();
    QImage image(part.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(part), QWidget::DrawWindowBackground);
    return image;
}

QImage IconPicture(const QIcon &icon, int side)
{
    return icon.pixmap(QSize(side, side), 2.0).toImage();
}

} // namespace

class TestHiDpi : public plk::test::TWindowTest {
    Q_OBJECT

private:
    // The shown and the possible pictures of each kind of picture of ours.
    static std::map<QString, std::function<TShown(TfrmMain &)>> Pictures()
    {
        return {
            {QStringLiteral("button glyph"),
             [](TfrmMain &w) {
                 const QImage fine = Bitmap(QStringLiteral("ICONEW@2x")), coarse = Bitmap(QStringLiteral("ICONEW"));
                 return TShown{IconPicture(w.bttNew->icon(), 22), Keyed(fine.copy(0, 0, 44, 44)), Twice(Keyed(coarse.copy(0, 0, 22, 22)))};
             }},
            {QStringLiteral("board tile"),
             [](TfrmMain &w) {
                 const TStein *tile = w.Spielfeld()->FirstChild();
                 const QImage shown = w.BoardWidget()->grab(QRect(tile->Left(), tile->Top(), 25, 25)).toImage();
                 // The built-in game's colours are our balls in order.
                 const QString ball = QStringLiteral("BALL%1").arg(tile->MyType() + 1);
                 if (Bitmap(ball).convertToFormat(QImage::Format_RGB32) != w.CurrentGameType()->BallsList().GetImage(tile->MyType()).convertToFormat(QImage::Format_RGB32))
                     return TShown{};
                 return TShown{shown, Keyed(Bitmap(ball + QStringLiteral("@2x"))), Twice(Keyed(Bitmap(ball)))};
             }},
            {QStringLiteral("title panel"),
             [](TfrmMain &w) {
                 // The first tile at brightness 0, its grid starting at the window's corner.
                 const QImage fine = TBackTiles::LoadJPEGResource(QStringLiteral("TILEBACK1@2x"));
                 const QImage coarse = TBackTiles::LoadJPEGResource(QStringLiteral("TILEBACK1"));
                 const QRect part(0, 0, 200, w.panelTop->height());
                 return TShown{OwnPainting(w.panelTop, part), fine.copy(QRect(part.topLeft(), part.size() * 2)),
                               Twice(coarse.copy(part))};
             }},
            {QStringLiteral("program icon"),
             [](TfrmMain &) {
                 return TShown{IconPicture(ProgramIcon(QStringLiteral("Mainicon")), 16), QImage(QStringLiteral(":/plk/icons/Mainicon-16@2x.png")),
                               Twice(QImage(QStringLiteral(":/plk/icons/Mainicon-16.png")))};
             }},
            {QStringLiteral("score window arrow"),
             [](TfrmMain &w) {
                 const QString arrow = w.CreateScoreWindow()->BigWindow() ? QStringLiteral("SWITCHDOWN") : QStringLiteral("SWITCHLEFT");
                 return TShown{IconPicture(w.CreateScoreWindow()->bttSwitchState->icon(), 12), Keyed(Bitmap(arrow + QStringLiteral("@2x"))),
                               Twice(Keyed(Bitmap(arrow)))};
             }},
            {QStringLiteral("about logo"),
             [](TfrmMain &w) {
                 TShown shown;
                 const auto modal = plk::test::WhenModal<TfrmAbout>([&](TfrmAbout &d) {
                     // Drawn one pixel in from the paint box's corner.
                     shown.Shown = d.paintLogo->grab(QRect(1, 1, 265, 145)).toImage();
                     d.bttClose->click();
                 });
                 if (!plk::test::Activate(w))
                     return TShown{};
                 QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier);
                 shown.Twin2x = TfrmAbout::LoadJPEGResource(QStringLiteral("PROGLOGO@2x"));
                 shown.Coarse = Twice(TfrmAbout::LoadJPEGResource(QStringLiteral("PROGLOGO")));
                 return shown;
             }},
        };
    }

private slots:
    void initTestCase()
    {
        QVERIFY(plk::test::UsePrivateHome(FHome));
        QVERIFY2(qApp->devicePixelRatio() == 2, "run with QT_SCALE_FACTOR=2");
    }

    void init()
    {
        FSave = plk::test::SeededSaveFolder();
        QVERIFY(FSave->isValid());
        SaveSetting(QStringLiteral("Kleines Fenster verwenden"), false);
    }

    void ourPicturesAreDrawnFromTheirTwins_data()
    {
        QTest::addColumn<QString>("picture");
        for (const auto &[name, shown] : Pictures())
            QTest::newRow(qPrintable(name)) << name;
    }

    void ourPicturesAreDrawnFromTheirTwins()
    {
        QFETCH(QString, picture);
        TfrmMain w(Hooks());
        // The window keeps its size in pixels; the screen shows each with two.
        QCOMPARE(w.size(), QSize(261, 385));
        QCOMPARE(w.devicePixelRatioF(), 2.0);
        const TShown shown = Pictures()[picture](w);
        QVERIFY(!shown.Shown.isNull());
        const double fine = Difference(shown.Shown, shown.Twin2x);
        const double coarse = Difference(shown.Shown, shown.Coarse);
        const QByteArray figures = QStringLiteral("2x twin: %1, designed scaled up: %2").arg(fine).arg(coarse).toUtf8();
        QVERIFY2(fine >= 0 && fine < 0.1, figures.constData());
        // The check tells the twin from the designed picture scaled up.
        QVERIFY2(coarse > 0.5, figures.constData());
    }

    // A game file's tiles have no twins: they are scaled smoothly, so that the 2 x 2 device
    // pixels of a picture pixel inside a tile are not all alike.
    void gamePicturesAreScaledSmoothly()
    {
        QVERIFY(QFile::copy(QStringLiteral(PLK_SHIPPED_GAMES "/ZovozUvid.plk"), SavePath() + QStringLiteral("ZovozUvid.plk")));
        SaveSetting(QStringLiteral("Letzter Spieltyp"), QStringLiteral("ZovozUvid"), QStringLiteral("Games"));
        TfrmMain w(Hooks());
        QCOMPARE(w.CurrentGameName(), QStringLiteral("ZovozUvid"));
        const QImage board = w.BoardWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(board.size(), QSize(w.Spielfeld()->Width(), w.Spielfeld()->Height()) * 2);
        int blocks = 0, blended = 0;
        for (TStein *t = w.Spielfeld()->FirstChild(); t; t = TSpielfeld::NextChild(t)) {
            const QImage picture = w.CurrentGameType()->BallsList().GetImage(t->MyType()).convertToFormat(QImage::Format_RGB32);
            if (!t->Visible() || picture.isNull())
                continue;
            // Picture pixels away from the transparent surround, where only the picture shows.
            const auto inside = [&picture](int x, int y) {
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if ((picture.pixel(x + dx, y + dy) & 0xFFFFFFu) == 0xFF00FFu)
                            return false;
                return true;
            };
            for (int y = 1; y + 1 < qMin(picture.height(), t->Height()); ++y) {
                for (int x = 1; x + 1 < qMin(picture.width(), t->Width()); ++x) {
                    if (!inside(x, y))
                        continue;
                    const int bx = 2 * (t->Left() + x), by = 2 * (t->Top() + y);
                    const QRgb p = board.pixel(bx, by);
                    ++blocks;
                    if (board.pixel(bx + 1, by) != p || board.pixel(bx, by + 1) != p || board.pixel(bx + 1, by + 1) != p)
                        ++blended;
                }
            }
        }
        QVERIFY(blocks > 0);
        QVERIFY2(blended * 2 > blocks, qPrintable(QStringLiteral("%1 of %2 blocks blended").arg(blended).arg(blocks)));
    }
};

QTEST_MAIN(TestHiDpi)
#include "tst_hidpi.moc"
