// The configuration dialog, opened from the main window: its layout, OK and Cancel for every
// setting, the rules for the save folder, the page it reopens on, the language list, and a change
// of language that reaches every text of every open window and goes back to English again.

#include "MainFixture.h"
#include "dialogs/About.h"
#include "dialogs/Config.h"
#include "dialogs/UserName.h"
#include "engine/Stein.h"
#include "gametype/GameType.h"
#include "i18n/LangSupp.h"
#include "shell/BoardWidget.h"
#include "shell/FirstStart.h"
#include "shell/Main.h"
#include "shell/PicPanel.h"
#include "shell/StoneStat.h"
#include "system/SysInfo.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace plk;
using plk::test::WhenModal;

namespace {

const QString kGerman = QStringLiteral("Deutsch");
const QString kBroken = QStringLiteral("Kaputt");

TSysComp &Settings()
{
    static TSysComp sys;
    sys.SetProgRoot(kPlinkoraProgRoot);
    return sys;
}

// A value that is not there reads as this.
constexpr int kMissing = -12345;

int IntSetting(const QString &name)
{
    return Settings().ReadRegInt(QString(), name, kMissing);
}

QString StrSetting(const QString &name)
{
    return Settings().ReadRegStr(QString(), name, QStringLiteral("<missing>"));
}

QStringList MenuCaptions(const TfrmMain &w)
{
    QStringList captions;
    for (QAction *a : w.GameItems())
        captions << a->text();
    captions.sort();
    return captions;
}

bool Touch(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::WriteOnly);
}

// Closes the dialog the way the player would: "ok", "enter", "cancel", "esc" or "close box".
void CloseDialog(TfrmCfg &d, const QString &how)
{
    QWidget *focus = d.focusWidget() ? d.focusWidget() : &d;
    if (how == QLatin1String("ok"))
        d.bttOK->click();
    else if (how == QLatin1String("enter"))
        QTest::keyClick(focus, Qt::Key_Return);
    else if (how == QLatin1String("cancel"))
        d.bttCancel->click();
    else if (how == QLatin1String("esc"))
        QTest::keyClick(focus, Qt::Key_Escape);
    else
        d.close();
}

bool Accepts(const QString &how)
{
    return how == QLatin1String("ok") || how == QLatin1String("enter");
}

void ClickLanguage(TfrmCfg &d, const QString &name)
{
    d.pcMain->setCurrentWidget(d.tsLang);
    const QList<QListWidgetItem *> items = d.listLangs->findItems(name, Qt::MatchExactly);
    if (items.isEmpty())
        return;
    QTest::mouseClick(d.listLangs->viewport(), Qt::LeftButton, {}, d.listLangs->visualItemRect(items.first()).center());
}

// The window a component is shown in: the nearest window among its owners. Windows of their own
// that the main window owns (dialogs, the popup message, the game menu) keep their texts apart.
const QObject *WindowOf(const QObject *o)
{
    for (const QObject *owner = o->parent(); owner; owner = owner->parent()) {
        const auto *w = qobject_cast<const QWidget *>(owner);
        if (w && w->isWindow())
            return w;
    }
    return nullptr;
}

// Every text of a form that a language gives it, by form, component and property: the title,
// captions, tab captions and tooltips of its controls, captions and tooltips of its actions. What
// no language gives is left out: the window title of the main window, the save folder, the
// translator, the version.
QMap<QString, QString> LanguageTexts(QWidget *form)
{
    // The outline's key (H) has no button and no menu item, so no words of its own.
    static const QStringList notTranslated = {"frmMain/title", "frmCfg/lblPath/caption", "frmCfg/lblTranslator/caption",
                                              "frmAbout/lblVers/caption", "frmMain/actShowGroup/caption",
                                              "frmMain/actShowGroup/hint"};
    QMap<QString, QString> texts;
    const QString prefix = form->objectName() + u'/';
    texts.insert(prefix + QStringLiteral("title"), form->windowTitle());
    for (QObject *o : form->findChildren<QObject *>()) {
        if (o->objectName().isEmpty() || o->objectName().startsWith(QLatin1String("qt_")) || WindowOf(o) != form)
            continue;
        const QString name = prefix + o->objectName() + u'/';
        if (auto *action = qobject_cast<QAction *>(o)) {
            texts.insert(name + QStringLiteral("caption"), action->text());
            texts.insert(name + QStringLiteral("hint"), action->toolTip());
            continue;
        }
        auto *widget = qobject_cast<QWidget *>(o);
        if (!widget)
            continue;
        if (!widget->toolTip().isEmpty())
            texts.insert(name + QStringLiteral("hint"), widget->toolTip());
        if (auto *label = qobject_cast<QLabel *>(widget))
            texts.insert(name + QStringLiteral("caption"), label->text());
        else if (auto *button = qobject_cast<QAbstractButton *>(widget); button && !button->text().isEmpty())
            texts.insert(name + QStringLiteral("caption"), button->text());
        if (auto *tabs = qobject_cast<QTabWidget *>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                texts.insert(name + QStringLiteral("tab%1").arg(i), tabs->tabText(i));
    }
    for (const QString &key : notTranslated)
        texts.remove(key);
    return texts;
}

} // namespace

class TestConfigDialog : public plk::test::TWindowTest {
    Q_OBJECT

private:
    // The current folder, where a program start finds its language files.
    QTemporaryDir FLanguages;
    std::unique_ptr<QTemporaryDir> FOther;
    QStringList FErrors;
    QString FPicked;
    QStringList FPrompts;


    TMainHost Hooks()
    {
        TMainHost h = plk::test::QuietHooks(&FAnswer, &FAsked);
        h.ShiftHeld = [] { return false; };
        h.ShowError = [this](const QString &m) { FErrors << m; };
        h.BrowseFolder = [this](const QString &prompt) {
            FPrompts << prompt;
            return FPicked;
        };
        h.OpenAddress = [](const QString &) { return true; };
        return h;
    }

    // Opens the dialog with Ctrl+C and runs action in it; false when it did not come up.
    static bool InConfig(TfrmMain &w, std::function<void(TfrmCfg &)> action)
    {
        return plk::test::WithCtrlKey<TfrmCfg>(w, Qt::Key_C, std::move(action));
    }

    static bool HaveLanguageFile()
    {
#ifdef PLK_TEST_LANGFILE
        return true;
#else
        return false;
#endif
    }

private slots:
    void initTestCase()
    {
        QVERIFY(plk::test::UsePrivateHome(FHome));
        QVERIFY(FLanguages.isValid());
#ifdef PLK_TEST_LANGFILE
        QVERIFY(QFile::copy(QStringLiteral(PLK_TEST_LANGFILE), FLanguages.filePath(kGerman + QStringLiteral(".dll"))));
#endif
        // Listed, but no language file inside.
        QFile broken(FLanguages.filePath(kBroken + QStringLiteral(".dll")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("MZ, but nothing more");
        broken.close();
        QVERIFY(QDir::setCurrent(FLanguages.path()));
    }

    void init()
    {
        FSave = std::make_unique<QTemporaryDir>();
        FOther = std::make_unique<QTemporaryDir>();
        QVERIFY(FSave->isValid());
        QVERIFY(FOther->isValid());
        FAnswer = true;
        FAsked = 0;
        FErrors.clear();
        FPicked.clear();
        FPrompts.clear();
        plk::test::SeedMainWindowSettings(FSave->path());
        Settings().SaveRegBool(QString(), QStringLiteral("Tooltip zeigen"), true);
        plk::test::ResetLanguage();
    }

    void cleanup() { plk::test::ResetLanguage(); }

    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("pcMain") << "pcMain" << "frmCfg" << QRect(8, 8, 289, 161);
        QTest::newRow("chkSmallWin") << "chkSmallWin" << "tsMain" << QRect(8, 8, 265, 17);
        QTest::newRow("chkPlaySounds") << "chkPlaySounds" << "tsMain" << QRect(8, 24, 265, 17);
        QTest::newRow("chkShowTooltips") << "chkShowTooltips" << "tsMain" << QRect(8, 40, 257, 17);
        QTest::newRow("lblPath") << "lblPath" << "tsMain" << QRect(8, 64, 265, 13);
        QTest::newRow("bttSelectPath") << "bttSelectPath" << "tsMain" << QRect(8, 80, 75, 25);
        QTest::newRow("lblListTit") << "lblListTit" << "tsLang" << QRect(8, 8, 209, 13);
        QTest::newRow("listLangs") << "listLangs" << "tsLang" << QRect(8, 24, 121, 105);
        QTest::newRow("lblTranslTit") << "lblTranslTit" << "tsLang" << QRect(136, 96, 137, 13);
        QTest::newRow("lblTranslator") << "lblTranslator" << "tsLang" << QRect(136, 112, 145, 13);
        QTest::newRow("bttOK") << "bttOK" << "frmCfg" << QRect(144, 176, 75, 25);
        QTest::newRow("bttCancel") << "bttCancel" << "frmCfg" << QRect(224, 176, 75, 25);
    }

    void layout()
    {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, geometry);
        TfrmMain w(Hooks());
        QVERIFY(!w.CfgDialog());
        QVERIFY(InConfig(w, [&](TfrmCfg &d) {
            auto *control = d.findChild<QWidget *>(name);
            QVERIFY(control);
            QCOMPARE(control->parentWidget()->objectName(), parent);
            QCOMPARE(control->geometry(), geometry);
            QCOMPARE(d.size(), QSize(309, 210));
            QCOMPARE(d.minimumSize(), d.maximumSize());
            QCOMPARE(d.pos(), QPoint(388, 126));
            QCOMPARE(d.font().family(), QStringLiteral("Liberation Sans"));
            QCOMPARE(d.font().pointSize(), 8);
            QVERIFY(d.windowFlags() & Qt::WindowCloseButtonHint);
            QVERIFY(!(d.windowFlags() & (Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint)));
            QVERIFY(d.bttOK->isDefault());
            QVERIFY(d.lblListTit->font().bold());
            QVERIFY(d.lblTranslTit->font().bold());
            QCOMPARE(d.pcMain->currentWidget(), d.tsMain);
            QCOMPARE(d.pcMain->tabText(0), QStringLiteral("Main"));
            QCOMPARE(d.pcMain->tabText(1), QStringLiteral("Language"));
            QCOMPARE(d.windowTitle(), QStringLiteral("Configuration"));
            d.bttCancel->click();
        }));
        QVERIFY(w.CfgDialog());
    }

    // Each of the three options: OK (button or Enter) stores it and the main window applies it;
    // Cancel, Esc and the close box leave everything as it was. The tile statistics are made
    // anew whatever the answer.
    void options_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("how");
        for (const char *option : {"small window", "sounds", "tooltips"})
            for (const char *how : {"ok", "enter", "cancel", "esc", "close box"})
                QTest::addRow("%s, %s", option, how) << QString::fromLatin1(option) << QString::fromLatin1(how);
    }

    void options()
    {
        QFETCH(QString, option);
        QFETCH(QString, how);
        // Seeded: small window, no sounds, tooltips.
        TfrmMain w(Hooks());
        QVERIFY(w.UseSmallWindow());
        QVERIFY(!w.CurrentGameType()->PlaySounds());
        QVERIFY(w.ShowTooltips());
        QPointer<TStoneStat> stat = w.StoneStat();
        QVERIFY(stat);
        QPointer<TSpielfeld> board = w.Spielfeld();
        int result = -1;
        bool shown[3] = {};
        QVERIFY(InConfig(w, [&](TfrmCfg &d) {
            shown[0] = d.chkSmallWin->isChecked();
            shown[1] = d.chkPlaySounds->isChecked();
            shown[2] = d.chkShowTooltips->isChecked();
            QCheckBox *box = option == QLatin1String("small window") ? d.chkSmallWin
                : option == QLatin1String("sounds")                  ? d.chkPlaySounds
                                                                     : d.chkShowTooltips;
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
            CloseDialog(d, how);
            result = d.result();
        }));
        QCOMPARE(shown[0], true);
        QCOMPARE(shown[1], false);
        QCOMPARE(shown[2], true);
        const bool ok = Accepts(how);
        QCOMPARE(result, ok ? int(QDialog::Accepted) : int(QDialog::Rejected));
        const bool small = !(ok && option == QLatin1String("small window"));
        const bool sounds = ok && option == QLatin1String("sounds");
        const bool tooltips = !(ok && option == QLatin1String("tooltips"));

        QCOMPARE(w.UseSmallWindow(), small);
        QCOMPARE(w.panelTop->isVisible(), !small);
        // The points and tiles left show in both modes.
        QVERIFY(w.panelBottom->isVisible());
        QCOMPARE(w.CurrentGameType()->PlaySounds(), sounds);
        QCOMPARE(w.ShowTooltips(), tooltips);
        QCOMPARE(w.bttNew->toolTip(), tooltips ? QStringLiteral("Start a new game.") : QString());
        // OK stores all three, as they stand; a cancelled dialog stores nothing.
        QCOMPARE(IntSetting(QStringLiteral("Kleines Fenster verwenden")), int(small));
        QCOMPARE(IntSetting(QStringLiteral("Klänge abspielen")), int(sounds));
        QCOMPARE(IntSetting(QStringLiteral("Tooltip zeigen")), int(tooltips));
        // The game goes on; its tile statistics are made anew in the bottom panel.
        QCOMPARE(w.Spielfeld(), board.data());
        QVERIFY(stat.isNull());
        QVERIFY(w.StoneStat());
        QCOMPARE(w.StoneStat()->parentWidget(), static_cast<QWidget *>(w.panelBottom));
        QCOMPARE(w.panelBottom->findChildren<TStoneStat *>().size(), 1);
        QVERIFY(FErrors.isEmpty());
        QVERIFY(FPrompts.isEmpty());
    }

    // A new game asked for from outside while the dialog is open waits until it has closed: the
    // settings reach the game they were shown for, and the new game starts with them.
    void newGameWaitsForTheDialog()
    {
        TfrmMain w(Hooks());
        QPointer<TSpielfeld> board = w.Spielfeld();
        bool keptMeanwhile = false, waiting = false;
        QVERIFY(InConfig(w, [&](TfrmCfg &d) {
            // As the remote command NEWGAME does.
            w.actNewGameExecute(nullptr);
            keptMeanwhile = w.Spielfeld() == board;
            waiting = w.RequestPending();
            d.chkPlaySounds->click();
            d.bttOK->click();
        }));
        QVERIFY(keptMeanwhile);
        QVERIFY(waiting);
        QTRY_VERIFY(board.isNull());
        QVERIFY(w.CurrentGameType()->PlaySounds());
        QCOMPARE(IntSetting(QStringLiteral("Klänge abspielen")), 1);
        QVERIFY(w.StoneStat());
        QCOMPARE(w.panelBottom->findChildren<TStoneStat *>().size(), 1);
    }

    // OK without touching anything: the three options are stored again, the save folder and the
    // language are left alone.
    void okUntouched()
    {
        Settings().RemoveValue(QString(), QStringLiteral("Tooltip zeigen"));
        Settings().RemoveValue(QString(), QStringLiteral("Klänge abspielen"));
        TfrmMain w(Hooks());
        QVERIFY(InConfig(w, [](TfrmCfg &d) { d.bttOK->click(); }));
        QCOMPARE(IntSetting(QStringLiteral("Kleines Fenster verwenden")), 1);
        QCOMPARE(IntSetting(QStringLiteral("Klänge abspielen")), 1);
        QCOMPARE(IntSetting(QStringLiteral("Tooltip zeigen")), 1);
        QCOMPARE(StrSetting(QStringLiteral("Savepath")), FSave->path());
        QCOMPARE(StrSetting(QStringLiteral("Programmsprache")), QStringLiteral("<missing>"));
        QCOMPARE(w.SavePath(), SavePath());
        QCOMPARE(w.actNewGame->text(), QStringLiteral("New"));
        QVERIFY(w.CurrentGameType()->PlaySounds());
    }

    // The folder picker's answer is shown; OK takes it only when it names an existing folder
    // other than the one in use. The program then works with it ending in a separator, the
    // setting keeps it as shown, and the game list comes from it at once. The warning about
    // moving the game files comes every time, also after a cancelled choice.
    void saveFolder_data()
    {
        QTest::addColumn<QString>("picked"); // <other>: another folder, <save>: the one in use
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("stored"); // the setting afterwards

        QTest::newRow("another folder") << "<other>" << true << true << "<other>";
        QTest::newRow("another folder with a separator") << "<other>/" << true << true << "<other>/";
        QTest::newRow("another folder, then Cancel") << "<other>" << false << false << "<save>";
        QTest::newRow("the folder in use, as the picker gives it") << "<save>" << true << true << "<save>";
        QTest::newRow("the folder in use, as shown") << "<save>/" << true << false << "<save>";
        QTest::newRow("a folder that does not exist") << "<other>/gone" << true << false << "<save>";
        QTest::newRow("a file") << "<other>/x.plk" << true << false << "<save>";
        QTest::newRow("picker cancelled") << "" << true << false << "<save>";
    }

    void saveFolder()
    {
        QFETCH(QString, picked);
        QFETCH(bool, ok);
        QFETCH(bool, taken);
        QFETCH(QString, stored);
        auto expand = [this](QString s) {
            return s.replace(QLatin1String("<other>"), FOther->path()).replace(QLatin1String("<save>"), FSave->path());
        };
        picked = expand(picked);
        stored = expand(stored);
        QVERIFY(Touch(FOther->filePath(QStringLiteral("x.plk"))));
        QVERIFY(Touch(FOther->filePath(QStringLiteral("Neu.dll"))));
        TfrmMain w(Hooks());
        // Arrives while the program runs: the list is read again whatever the dialog's result.
        QVERIFY(Touch(SavePath() + QStringLiteral("late.plk")));
        FPicked = picked;
        QString shown, warning;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        QVERIFY(InConfig(w, [&](TfrmCfg &d) {
            QCOMPARE(d.lblPath->text(), SavePath());
            const auto warningBox = WhenModal<QMessageBox>([&](QMessageBox &box) {
                warning = box.text();
                icon = box.icon();
                buttons = box.standardButtons();
                box.button(QMessageBox::Ok)->click();
            });
            d.bttSelectPath->click();
            shown = d.lblPath->text();
            d.findChild<QPushButton *>(ok ? QStringLiteral("bttOK") : QStringLiteral("bttCancel"))->click();
        }));
        QCOMPARE(FPrompts, QStringList{LoadText(ProgramModule, 220)});
        QCOMPARE(shown, picked);
        QCOMPARE(warning, LoadText(ProgramModule, 221));
        QCOMPARE(icon, QMessageBox::Warning);
        QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

        const QString folder = taken ? picked : FSave->path();
        QCOMPARE(w.SavePath(), folder.endsWith(u'/') ? folder : folder + u'/');
        QCOMPARE(StrSetting(QStringLiteral("Savepath")), stored);
        const bool moved = taken && picked.startsWith(FOther->path());
        QCOMPARE(MenuCaptions(w), moved ? QStringList({"default", "x"}) : QStringList({"default", "late"}));
        // The language files of the next start are looked for in the new folder.
        TLangSupport next;
        QCOMPARE(next.LangList().contains(QStringLiteral("Neu")), moved);
        // The next game's files come from there too; the running one keeps its score file.
        QCOMPARE(w.CurrentGameType()->ScoreFileName(), SavePath() + QStringLiteral("default.pks"));
        w.actNewGame->trigger();
        QCOMPARE(w.CurrentGameType()->ScoreFileName(), w.SavePath() + QStringLiteral("default.pks"));
        QVERIFY(FErrors.isEmpty());
    }

    // The dialog opens on its first page the first time, later on the page it was closed on,
    // whatever closed it.
    void pageMemory()
    {
        TfrmMain w(Hooks());
        QWidget *page = nullptr;
        QVERIFY(InConfig(w, [&](TfrmCfg &d) {
            page = d.pcMain->currentWidget();
            d.pcMain->setCurrentWidget(d.tsLang);
            QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, Qt::Key_Escape);
        }));
        QCOMPARE(page, static_cast<QWidget *>(w.CfgDialog()->tsMain));
        QVERIFY(InConfig(w, [&](TfrmCfg &d) {
            page = d.pcMain->currentWidget();
            d.pcMain->setCurrentWidget(d.tsMain);
            d.bttOK->click();
        }));
        QCOMPARE(page, static_cast<QWidget *>(w.CfgDialog()->tsLang));
        QVERIFY(InConfig(w, [&](TfrmCfg &d) {
            page = d.pcMain->currentWidget();
            d.close();
        }));
        QCOMPARE(page, static_cast<QWidget *>(w.CfgDialog()->tsMain));
    }

    // "English" and the language files of the current folder, none selected; selecting one shows
    // its translator, which stays shown when the dialog opens again.
    void languageList_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("translator");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("language"); // stored afterwards; <missing> when not there
        QTest::addColumn<QString>("newGame");  // text 1 afterwards

        QTest::newRow("English, OK") << "English" << "Aldren Vossberg" << "ok" << "" << "New";
        QTest::newRow("German, OK") << kGerman << QStringLiteral("Grete Übersetzerin") << "ok" << kGerman << "Neu";
        QTest::newRow("German, Cancel") << kGerman << QStringLiteral("Grete Übersetzerin") << "cancel" << "<missing>" << "New";
        QTest::newRow("German, Esc") << kGerman << QStringLiteral("Grete Übersetzerin") << "esc" << "<missing>" << "New";
        // The file cannot be read: no translator, and the built-in texts when chosen.
        QTest::newRow("broken file, OK") << kBroken << "Could not get translator name." << "ok" << kBroken << "New";
    }

    void languageList()
    {
        QFETCH(QString, line);
        QFETCH(QString, translator);
        QFETCH(QString, how);
        QFETCH(QString, language);
        QFETCH(QString, newGame);
        if (!HaveLanguageFile())
            QSKIP("No language file: the Windows resource tools (binutils-mingw-w64) are missing");
        TfrmMain w(Hooks());
        QStringList lines;
        bool selected = true;
        QString shown;
        QVERIFY(InConfig(w, [&](TfrmCfg &d) {
            for (int i = 0; i < d.listLangs->count(); ++i)
                lines << d.listLangs->item(i)->text();
            selected = !d.listLangs->selectedItems().isEmpty();
            ClickLanguage(d, line);
            shown = d.lblTranslator->text();
            CloseDialog(d, how);
        }));
        QCOMPARE(lines, QStringList({"English", kGerman, kBroken}));
        QVERIFY(!selected);
        QCOMPARE(shown, translator);
        QCOMPARE(StrSetting(QStringLiteral("Programmsprache")), language);
        QCOMPARE(w.actNewGame->text(), newGame);
        QVERIFY(InConfig(w, [&](TfrmCfg &d) {
            selected = !d.listLangs->selectedItems().isEmpty();
            shown = d.lblTranslator->text();
            d.bttOK->click();
        }));
        QVERIFY(!selected);
        QCOMPARE(shown, translator);
        // OK with no line selected leaves the language as it was.
        QCOMPARE(StrSetting(QStringLiteral("Programmsprache")), language);
        QCOMPARE(w.actNewGame->text(), newGame);
    }

    // Ctrl+L finds the language of the desktop and keeps it; settings that cannot be written
    // then cost only the keeping.
    void languageSearchWithoutWritableSettings()
    {
        if (!HaveLanguageFile())
            QSKIP("No language file: the Windows resource tools (binutils-mingw-w64) are missing");
        TLangHost env;
        env.SystemLanguage = [] { return quint16(0x0407); };
        TLangSupport lang(nullptr, env);
        TSysComp sys;
        sys.SetProgRoot(kPlinkoraProgRoot);
        const QString hive = TSysComp::UserHiveFileName();
        QFile::remove(hive);
        QVERIFY(QDir().mkpath(hive));
        const QString found = SearchLanguage(sys, lang);
        QVERIFY(QDir().rmdir(hive));
        QCOMPARE(found, kGerman);
    }

    // A language chosen in the dialog reaches every text of every open window at once, and
    // English brings every one of them back.
    void languageReachesEveryWindow()
    {
        if (!HaveLanguageFile())
            QSKIP("No language file: the Windows resource tools (binutils-mingw-w64) are missing");
        TMainHost hooks = Hooks();
        // One colour: the first click clears the board, and the real player dialog asks for the name.
        hooks.AskPlayer = nullptr;
        hooks.BoardCreated = [](TSpielfeld *b) {
            plk::test::QuickBoard(b);
            b->SetNrOfColors(1);
            b->SetActionTiles(TActionTiles());
        };
        TfrmMain w(hooks);
        // The points would replace their caption within a second.
        w.timerPoints.stop();
        TStein *tile = w.Spielfeld()->FirstChild();
        QVERIFY(tile);
        const auto player = WhenModal<TfrmUser>([](TfrmUser &d) { d.bttOK->click(); });
        QTest::mouseClick(w.BoardWidget(), Qt::LeftButton, {}, QPoint(tile->Left() + 5, tile->Top() + 5));
        QCOMPARE(w.GameStatus(), QStringLiteral("GameWon"));
        QVERIFY(w.UserDialog());
        {
            const auto about = WhenModal<TfrmAbout>([](TfrmAbout &d) { d.bttClose->click(); });
            w.actAbout->trigger();
        }
        QVERIFY(w.AboutDialog());
        QVERIFY(InConfig(w, [](TfrmCfg &d) { d.bttCancel->click(); }));
        // The points label shows its caption again, as after any translation.
        w.TranslateForms();

        // The score window joins this list when it is part of the main window.
        const QList<QWidget *> windows = {&w, w.CfgDialog(), w.AboutDialog(), w.UserDialog()};
        QMap<QString, QString> english;
        for (QWidget *window : windows)
            english.insert(LanguageTexts(window));
        QVERIFY(english.contains(QStringLiteral("frmMain/lblPoints/caption")));
        QVERIFY(english.contains(QStringLiteral("frmMain/bttNew/hint")));
        QVERIFY(english.contains(QStringLiteral("frmCfg/pcMain/tab1")));
        QVERIFY(english.contains(QStringLiteral("frmAbout/lblDedication/caption")));
        QVERIFY(english.contains(QStringLiteral("frmUser/editName/hint")));

        QVERIFY(InConfig(w, [](TfrmCfg &d) {
            ClickLanguage(d, kGerman);
            d.bttOK->click();
        }));
        QMap<QString, QString> german;
        for (QWidget *window : windows)
            german.insert(LanguageTexts(window));
        QCOMPARE(german.keys(), english.keys());
        for (auto it = english.cbegin(); it != english.cend(); ++it)
            QVERIFY2(!german.value(it.key()).isEmpty() && german.value(it.key()) != it.value(),
                     qPrintable(it.key() + QStringLiteral(": ") + german.value(it.key())));
        QCOMPARE(w.bttNew->toolTip(), QStringLiteral("Ein neues Spiel beginnen."));
        QCOMPARE(w.CfgDialog()->listLangs->item(0)->text(), QStringLiteral("English"));

        QVERIFY(InConfig(w, [](TfrmCfg &d) {
            ClickLanguage(d, QStringLiteral("English"));
            d.bttOK->click();
        }));
        QMap<QString, QString> back;
        for (QWidget *window : windows)
            back.insert(LanguageTexts(window));
        QCOMPARE(back, english);
        QCOMPARE(StrSetting(QStringLiteral("Programmsprache")), QString());
    }
};

QTEST_MAIN(TestConfigDialog)
#include "tst_configdialog.moc"
