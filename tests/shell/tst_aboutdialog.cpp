// The about box, opened from the main window: its layout, logo and version, Enter and Esc, the
// two links to pages of the help book, the addresses it refuses to open, and its texts and web
// links (with a browser that cannot open them) after a change of language.

#include "MainFixture.h"
#include "dialogs/About.h"
#include "help/HelpWindow.h"
#include "i18n/LangSupp.h"
#include "platform/Resources.h"
#include "shell/Main.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace plk;

namespace {

const QString kGerman = QStringLiteral("Deutsch");

// The version as our program's version information gives it: always four numbers.
QString FileVersion()
{
    QStringList parts = QStringLiteral(PLK_PROJECT_VERSION).split(u'.');
    while (parts.size() < 4)
        parts << QStringLiteral("0");
    return parts.join(u'.');
}

} // namespace

class TestAboutDialog : public plk::test::TWindowTest {
    Q_OBJECT

private:
    QTemporaryDir FLanguages;
    bool FOpens = true;
    QStringList FOpened;
    QStringList FErrors;

    TMainHost Hooks()
    {
        TMainHost h = plk::test::QuietHooks(&FAnswer, &FAsked);
        h.ShowError = [this](const QString &m) { FErrors << m; };
        h.OpenAddress = [this](const QString &address) {
            FOpened << address;
            return FOpens;
        };
        return h;
    }

    // Opens the box with Ctrl+A and runs action in it; false when it did not come up.
    static bool InAbout(TfrmMain &w, std::function<void(TfrmAbout &)> action)
    {
        return plk::test::WithCtrlKey<TfrmAbout>(w, Qt::Key_A, std::move(action));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(plk::test::UsePrivateHome(FHome));
        QVERIFY(FLanguages.isValid());
#ifdef PLK_TEST_LANGFILE
        QVERIFY(QFile::copy(QStringLiteral(PLK_TEST_LANGFILE), FLanguages.filePath(kGerman + QStringLiteral(".dll"))));
#endif
        QVERIFY(QDir::setCurrent(FLanguages.path()));
    }

    void init()
    {
        FSave = std::make_unique<QTemporaryDir>();
        QVERIFY(FSave->isValid());
        FOpens = true;
        FOpened.clear();
        FErrors.clear();
        plk::test::SeedMainWindowSettings(FSave->path());
        plk::test::ResetLanguage();
    }

    void cleanup() { plk::test::ResetLanguage(); }

    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("geometry");
        // Where the note on the game designer needs more than its two lines: 1 moves down by the
        // extra height, 2 grows by it.
        QTest::addColumn<int>("follows");
        QTest::newRow("panelMain") << "panelMain" << "frmAbout" << QRect(8, 8, 273, 273) << 2;
        QTest::newRow("paintLogo") << "paintLogo" << "panelMain" << QRect(0, 0, 265, 145) << 0;
        QTest::newRow("lblCopyright") << "lblCopyright" << "panelMain" << QRect(2, 152, 265, 13) << 0;
        QTest::newRow("lblHomepage") << "lblHomepage" << "panelMain" << QRect(2, 168, 265, 13) << 0;
        QTest::newRow("lblEditorInfo") << "lblEditorInfo" << "panelMain" << QRect(2, 192, 265, 28) << 2;
        QTest::newRow("lblEditorLink") << "lblEditorLink" << "panelMain" << QRect(2, 220, 265, 13) << 1;
        QTest::newRow("lblDedication") << "lblDedication" << "panelMain" << QRect(2, 240, 265, 13) << 1;
        QTest::newRow("lblVers") << "lblVers" << "panelMain" << QRect(176, 258, 89, 13) << 1;
        QTest::newRow("bttClose") << "bttClose" << "frmAbout" << QRect(208, 288, 75, 25) << 1;
    }

    void layout()
    {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, geometry);
        QFETCH(int, follows);
        TfrmMain w(Hooks());
        QVERIFY(w.actAbout->isEnabled());
        QVERIFY(w.bttAbout->isEnabled());
        QVERIFY(InAbout(w, [&](TfrmAbout &d) {
            auto *control = d.findChild<QWidget *>(name);
            QVERIFY(control);
            QCOMPARE(control->parentWidget()->objectName(), parent);
            // The whole note shows, and whatever is below it makes room.
            const int extra = d.lblEditorInfo->height() - 28;
            QVERIFY(extra >= 0);
            QVERIFY(d.lblEditorInfo->heightForWidth(d.lblEditorInfo->width()) <= d.lblEditorInfo->height());
            if (follows == 1)
                geometry.translate(0, extra);
            else if (follows == 2)
                geometry.setHeight(geometry.height() + extra);
            QCOMPARE(control->geometry(), geometry);
            QCOMPARE(d.size(), QSize(288, 320 + extra));
            QCOMPARE(d.minimumSize(), d.maximumSize());
            QCOMPARE(d.font().family(), QStringLiteral("Liberation Sans"));
            QCOMPARE(d.font().pixelSize(), 11);
            QVERIFY(d.windowFlags() & Qt::CustomizeWindowHint);
            QVERIFY(!(d.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint)));
            QVERIFY(d.lblEditorInfo->wordWrap());
            QVERIFY(d.lblVers->alignment() & Qt::AlignRight);
            for (QLabel *link : {d.lblHomepage, d.lblEditorLink}) {
                QCOMPARE(link->palette().color(QPalette::WindowText), QColor(Qt::blue));
                QVERIFY(link->font().underline());
                QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
            }
            d.bttClose->click();
        }));
    }

    // The texts of the built-in language, the version of our own program and the logo, in a box
    // that is made once and shown again.
    void contents()
    {
        TfrmMain w(Hooks());
        QVERIFY(!w.AboutDialog());
        QStringList texts;
        QImage logo, painted;
        QVERIFY(InAbout(w, [&](TfrmAbout &d) {
            texts << d.windowTitle() << d.lblCopyright->text() << d.lblHomepage->text() << d.lblEditorInfo->text()
                  << d.lblEditorLink->text() << d.lblDedication->text() << d.lblVers->text() << d.bttClose->text()
                  << d.bttClose->toolTip();
            logo = d.Logo();
            painted = d.paintLogo->grab().toImage();
            d.bttClose->click();
        }));
        QCOMPARE(texts, QStringList({"About", "© The Plinkora developers, made at home", "Plinkora's home page in the help book",
                                     "Along with Plinkora divo razududuro, there comes the Divu Dudivove. It helps you "
                                     "creating your own Plinkora game files:",
                                     "Check out the Plinkora Divu Dudivove!", "For everyone who likes a tidy board.",
                                     "Vers. " + FileVersion(), "Close", "Close this window."}));
        QCOMPARE(FileVersion().count(u'.'), 3);
        // The logo is drawn one pixel in from the paint box's corner.
        QCOMPARE(logo.size(), QSize(265, 145));
        QCOMPARE(painted.size(), QSize(265, 145));
        for (const QPoint &p : {QPoint(0, 0), QPoint(100, 70), QPoint(263, 143), QPoint(20, 130)})
            QCOMPARE(painted.pixelColor(p + QPoint(1, 1)).rgb(), logo.pixelColor(p).rgb());
        TfrmAbout *first = w.AboutDialog();
        QVERIFY(first);
        QVERIFY(InAbout(w, [](TfrmAbout &d) { d.bttClose->click(); }));
        QCOMPARE(w.AboutDialog(), first);
    }

    // Enter and Esc both close the box with the cancel result; the close button has the focus.
    void closingKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Esc") << int(Qt::Key_Escape);
    }

    void closingKeys()
    {
        QFETCH(int, key);
        TfrmMain w(Hooks());
        QWidget *focus = nullptr;
        int result = -1;
        QVERIFY(InAbout(w, [&](TfrmAbout &d) {
            focus = d.focusWidget();
            QTest::keyClick(focus ? focus : &d, Qt::Key(key));
            result = d.result();
        }));
        QCOMPARE(focus, static_cast<QWidget *>(w.AboutDialog()->bttClose));
        QCOMPARE(result, int(QDialog::Rejected));
        QVERIFY(!w.AboutDialog()->isVisible());
    }

    // The game's own texts name pages of the help book: a click closes the box and shows the
    // page in the help window, no browser needed. Only the left button clicks.
    void links_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("page"); // shown in the help window; empty for none

        QTest::newRow("home page") << "lblHomepage" << int(Qt::LeftButton) << "index.html";
        QTest::newRow("game designer") << "lblEditorLink" << int(Qt::LeftButton) << "designer.html";
        QTest::newRow("right button") << "lblHomepage" << int(Qt::RightButton) << "";
    }

    void links()
    {
        QFETCH(QString, link);
        QFETCH(int, button);
        QFETCH(QString, page);
        TfrmMain w(Hooks());
        bool stillOpen = false;
        QVERIFY(InAbout(w, [&](TfrmAbout &d) {
            auto *label = d.findChild<QLabel *>(link);
            QVERIFY(label);
            QTest::mouseClick(label, Qt::MouseButton(button), {}, QPoint(5, 5));
            stillOpen = d.isVisible();
            if (stillOpen)
                d.bttClose->click();
        }));
        QCOMPARE(stillOpen, page.isEmpty());
        QVERIFY(FOpened.isEmpty());
        QVERIFY(FErrors.isEmpty());
        TfrmHelp *help = w.HelpWindow();
        if (page.isEmpty()) {
            QVERIFY(!help || !help->isVisible());
        } else {
            QVERIFY(help && help->isVisible());
            QCOMPARE(help->Browser()->source().fileName(), page);
        }
    }

    void helpPages_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("page");
        QTest::newRow("designer") << "designer.html" << true;
        QTest::newRow("index") << "index.html" << true;
        QTest::newRow("into a folder") << "../designer.html" << false;
        QTest::newRow("absolute") << "/etc/designer.html" << false;
        QTest::newRow("web address") << "https://www.plinkora.example/designer.html" << false;
        QTest::newRow("other kind") << "designer.txt" << false;
        QTest::newRow("empty") << "" << false;
    }

    void helpPages()
    {
        QFETCH(QString, address);
        QFETCH(bool, page);
        QCOMPARE(TfrmAbout::IsHelpPage(address), page);
    }

    // The addresses come from language files: only web pages are opened, never a program or file.
    void webAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("web");
        QTest::newRow("https") << "https://www.plinkora.example/" << true;
        QTest::newRow("http with a path") << "http://www.plinkora.example/a/b?c=d" << true;
        QTest::newRow("scheme in capitals") << "HTTPS://WWW.PLINKORA.EXAMPLE/" << true;
        QTest::newRow("no scheme") << "www.plinkora.example" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("a program") << "/usr/bin/xterm" << false;
        QTest::newRow("another scheme") << "ftp://www.plinkora.example/" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("no host") << "https:///etc/passwd" << false;
        QTest::newRow("blank inside") << "https://www.plinkora example/" << false;
        QTest::newRow("empty") << "" << false;
    }

    void webAddresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, web);
        QCOMPARE(TfrmAbout::IsWebAddress(address), web);
    }

    // After a change of language the box shows the new texts and opens the new addresses.
    void newLanguage()
    {
#ifndef PLK_TEST_LANGFILE
        QSKIP("No language file: the Windows resource tools (binutils-mingw-w64) are missing");
#endif
        FOpens = false;
        TfrmMain w(Hooks());
        QVERIFY(InAbout(w, [](TfrmAbout &d) { d.bttClose->click(); }));
        TLangSupport().setLanguage(kGerman);
        w.TranslateForms();
        QStringList texts;
        bool fits = false;
        QVERIFY(InAbout(w, [&](TfrmAbout &d) {
            texts << d.windowTitle() << d.lblHomepage->text() << d.lblVers->text() << d.bttClose->text();
            fits = d.lblEditorInfo->heightForWidth(d.lblEditorInfo->width()) <= d.lblEditorInfo->height();
            QTest::mouseClick(d.lblHomepage, Qt::LeftButton, {}, QPoint(5, 5));
            d.bttClose->click();
        }));
        QCOMPARE(texts, QStringList({QStringLiteral("Über Plinkora"), "www.plinkora.example/de", "Vers. " + FileVersion(),
                                     QStringLiteral("Schließen")}));
        QVERIFY(fits);
        QCOMPARE(FOpened, QStringList{"https://www.plinkora.example/de/"});
        QCOMPARE(FErrors, QStringList{QStringLiteral("Der Verweis ließ sich nicht öffnen: https://www.plinkora.example/de/\".")});
    }
};

QTEST_MAIN(TestAboutDialog)
#include "tst_aboutdialog.moc"
