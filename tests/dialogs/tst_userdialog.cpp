/*
 * Checks the player name dialog in three ways: its drawn layout and texts, its behaviour under
 * real key events, and its part in entering a score. Tests that only inspect it build a TfrmUser
 * and read its widgets directly. Tests that run it modally first queue an action with WhenModal
 * and then make the blocking call, because nothing after that call runs until the dialog has
 * closed. Language tests register a small module of texts in memory, hand its handle to the dialog
 * and unregister it at the end.
 */
#include "dialogs/UserName.h"

#include "gametype/ScoreList.h"
#include "platform/Resources.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace plk;

namespace {

// A language held in memory: it serves texts by number and has neither bitmaps nor data.
class TTextModule final : public TResourceModule {
public:
    explicit TTextModule(QHash<int, QString> texts) : FTexts(std::move(texts)) {}
    // A number not in the table gives an empty string, which is what rankInTheLanguage uses to
    // stand for a text the language lacks.
    QString Text(int id) const override { return FTexts.value(id); }
    QByteArray Bitmap(const QString &) const override { return {}; }
    QByteArray Data(const QString &) const override { return {}; }

private:
    QHash<int, QString> FTexts;
};

// Entry i is the text numbered 500 + i, and the whole list is compared with ShownTexts, so the
// order here and there must stay the same.
const QStringList kEnglish = {
    "Player",
    "Your &name",
    "Name or alias for the score list.",
    "Your mail address or a comment (Attention: This information will be published to the internet when "
    "using the web score list!)",
    "&OK",
    "Save this name.",
    "&Cancel",
    "Discart name and use default.",
};
// Serves twice, as the content of the test language and as the expected result, so it needs the
// same eight places as the English list.
const QStringList kGerman = {
    "Spieler", "Dein &Name", "Name im Punkteliste.", "Deine Mail-Adresse", "&OK", "Speichern.", "&Abbrechen",
    "Verwerfen.",
};

// Title, labels, buttons and tooltips in the order of their text numbers 500 to 507.
QStringList ShownTexts(const TfrmUser &d)
{
    return {d.windowTitle(),       d.lblName->text(),    d.editName->toolTip(),  d.lblMail->text(),
            d.bttOK->text(),       d.bttOK->toolTip(),   d.bttCancel->text(),    d.bttCancel->toolTip()};
}

// Acts on the modal dialog once it is up. A dialog the action leaves open is closed with a
// result of its own, so a key that failed to close it shows as a wrong result instead of a hang.
constexpr int kLeftOpen = 42;
// Call this before the blocking call. The zero timer cannot fire until an event loop runs, which
// is then the dialog's own, so the action finds it already up. Whatever the action captures by
// reference must still exist at that moment.
void WhenModal(std::function<void(TfrmUser &)> action)
{
    QTimer::singleShot(0, qApp, [action = std::move(action)] {
        // The cast gives null both when no modal widget is up and when the modal widget is of
        // another type.
        auto *d = qobject_cast<TfrmUser *>(QApplication::activeModalWidget());
        if (!d)
            return; // Ask never got as far as showing it; the caller's checks fail
        action(*d);
        // Closing a dialog hides it, so one still visible was not closed by the action. The value
        // 42 differs from Accepted (1) and Rejected (0), so the callers can tell.
        if (d->isVisible())
            d->done(kLeftOpen);
    });
}

} // namespace

class TestUserDialog : public QObject {
    Q_OBJECT

private slots:
    void layout_data();
    void layout();
    void settings();
    void texts();
    void typingLimit_data();
    void typingLimit();
    void closingKeys_data();
    void closingKeys();
    void addScoreThroughDialog_data();
    void addScoreThroughDialog();
    void rankLine_data();
    void rankLine();
    void rankInTheLanguage();
};

void TestUserDialog::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    // Positions are relative to the parent named in the column before, so those inside panelMain
    // do not include its own offset of 8, 8.
    QTest::addColumn<QRect>("geometry");
    // Where the mail notice needs more than its two lines: 1 moves down by the extra height,
    // 2 grows by it.
    QTest::addColumn<int>("follows");

    // The panel holds the notice and so grows with it, while the buttons below the panel only
    // move. With 13 pixels extra, the panel's height goes from 121 to 134 and the buttons' top
    // from 136 to 149.
    QTest::newRow("panelMain") << "panelMain" << "frmUser" << QRect(8, 8, 313, 121) << 2;
    QTest::newRow("lblName") << "lblName" << "panelMain" << QRect(8, 8, 297, 13) << 0;
    QTest::newRow("editName") << "editName" << "panelMain" << QRect(8, 24, 297, 21) << 0;
    QTest::newRow("lblMail") << "lblMail" << "panelMain" << QRect(8, 56, 297, 33) << 2;
    QTest::newRow("editMail") << "editMail" << "panelMain" << QRect(8, 88, 297, 21) << 1;
    QTest::newRow("bttOK") << "bttOK" << "frmUser" << QRect(160, 136, 75, 25) << 1;
    QTest::newRow("bttCancel") << "bttCancel" << "frmUser" << QRect(248, 136, 75, 25) << 1;
}

void TestUserDialog::layout()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(int, follows);

    TfrmUser d;
    auto *w = d.findChild<QWidget *>(name);
    QVERIFY(w);
    QCOMPARE(w->parentWidget()->objectName(), parent);
    // The whole notice shows, and whatever is below it makes room.
    const int extra = d.lblMail->height() - 33;
    QVERIFY(extra >= 0);
    // The height the wrapped text needs at the label's present width must not exceed the height it
    // has, or the last line would be cut off.
    QVERIFY(d.lblMail->heightForWidth(d.lblMail->width()) <= d.lblMail->height());
    if (follows == 1)
        geometry.translate(0, extra);
    else if (follows == 2)
        geometry.setHeight(geometry.height() + extra);
    QCOMPARE(w->geometry(), geometry);
}

void TestUserDialog::settings()
{
    TfrmUser d;
    QCOMPARE(d.objectName(), QStringLiteral("frmUser"));
    QCOMPARE(d.pos(), QPoint(201, 114));
    const int extra = d.lblMail->height() - 33;
    // Equal minimum and maximum sizes keep the user from resizing the dialog; the extra height of
    // the notice belongs to both.
    QCOMPARE(d.minimumSize(), QSize(328, 169 + extra));
    QCOMPARE(d.maximumSize(), QSize(328, 169 + extra));
    QCOMPARE(d.font().family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(d.font().pointSize(), 8);
    QCOMPARE(d.editName->maxLength(), 30);
    QCOMPARE(d.editMail->maxLength(), 50);
    // The buddy is the field that gets the focus when the label's & shortcut is pressed.
    QCOMPARE(d.lblName->buddy(), d.editName);
    QCOMPARE(d.lblMail->buddy(), d.editMail);
    QVERIFY(d.lblMail->wordWrap());
    QVERIFY(d.bttOK->isDefault());
    QVERIFY(!d.bttCancel->isDefault());
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(d.focusWidget(), d.editName);
    // Tab from the name must reach the mail field next, which checks the tab order and not just
    // the first focus.
    QTest::keyClick(d.editName, Qt::Key_Tab);
    QCOMPARE(d.focusWidget(), d.editMail);
    const Qt::WindowFlags flags = d.windowFlags();
    // With this hint Qt gives the title bar only the parts that are asked for. The next check
    // masks several flags at once, so a single one of them being set fails it.
    QVERIFY(flags & Qt::CustomizeWindowHint);
    QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint)));
}

void TestUserDialog::texts()
{
    TfrmUser d;
    QCOMPARE(ShownTexts(d), kEnglish);

    QHash<int, QString> german;
    for (int i = 0; i < kGerman.size(); ++i)
        german.insert(500 + i, kGerman[i]);
    // The handle stays registered until UnregisterModule below, so the dialog is switched back to
    // ProgramModule before the language goes away.
    const TModuleHandle language = RegisterModule(std::make_shared<TTextModule>(german));
    d.Retranslate(language);
    QCOMPARE(ShownTexts(d), kGerman);
    // Going back to English shows that Retranslate replaces texts already set, not just those of a
    // fresh dialog.
    d.Retranslate(ProgramModule);
    QCOMPARE(ShownTexts(d), kEnglish);
    UnregisterModule(language);
}

void TestUserDialog::typingLimit_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("typed");
    QTest::addColumn<int>("kept");

    QTest::newRow("name: a 31st character is refused") << "editName" << 31 << 30;
    QTest::newRow("mail takes 50") << "editMail" << 50 << 50;
    QTest::newRow("mail: a 51st character is refused") << "editMail" << 51 << 50;
}

void TestUserDialog::typingLimit()
{
    QFETCH(QString, field);
    QFETCH(int, typed);
    QFETCH(int, kept);

    TfrmUser d;
    auto *edit = d.findChild<QLineEdit *>(field);
    QVERIFY(edit);
    // Sends one key event per character, so the limit is met the way a user meets it: after 30
    // letters the 31st leaves the text as it was.
    QTest::keyClicks(edit, QString(typed, QLatin1Char('a')));
    QCOMPARE(edit->text(), QString(kept, QLatin1Char('a')));
}

void TestUserDialog::closingKeys_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("Enter in the name field") << "editName" << int(Qt::Key_Return) << true;
    QTest::newRow("Enter in the mail field") << "editMail" << int(Qt::Key_Return) << true;
    // Qt reports the keypad's Enter as Key_Enter and the main one as Key_Return, so each needs a
    // row.
    QTest::newRow("keypad Enter") << "editName" << int(Qt::Key_Enter) << true;
    QTest::newRow("Esc in the name field") << "editName" << int(Qt::Key_Escape) << false;
    QTest::newRow("Esc in the mail field") << "editMail" << int(Qt::Key_Escape) << false;
}

void TestUserDialog::closingKeys()
{
    QFETCH(QString, field);
    QFETCH(int, key);
    QFETCH(bool, accepted);

    TfrmUser d;
    QString shownName;
    QString shownMail;
    QWidget *focus = nullptr;
    // Queued now, run inside Ask below. The locals captured by reference are still alive then, and
    // their values are checked only after Ask has returned.
    WhenModal([&](TfrmUser &modal) {
        shownName = modal.editName->text();
        shownMail = modal.editMail->text();
        focus = modal.focusWidget();
        // The name shown is selected, so typing replaces it.
        QTest::keyClicks(modal.editName, QStringLiteral("Zed"));
        // Unlike the name, the mail text is not selected, so the character is added at its end.
        QTest::keyClicks(modal.editMail, QStringLiteral("!"));
        QTest::keyClick(modal.findChild<QLineEdit *>(field), Qt::Key(key));
    });
    QString name = QStringLiteral("Ann");
    QString mail = QStringLiteral("ann@example.org");
    // Both strings go in as the texts to show and come back as the answer: changed when the dialog
    // is accepted, untouched when it is cancelled.
    const bool ok = d.Ask(name, mail);

    QCOMPARE(shownName, QStringLiteral("Ann"));
    QCOMPARE(shownMail, QStringLiteral("ann@example.org"));
    QCOMPARE(focus, d.editName);
    // If the key failed to close the dialog, the result is kLeftOpen and matches neither value.
    QCOMPARE(d.result(), accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(ok, accepted);
    QCOMPARE(name, accepted ? QStringLiteral("Zed") : QStringLiteral("Ann"));
    QCOMPARE(mail, accepted ? QStringLiteral("ann@example.org!") : QStringLiteral("ann@example.org"));
}

void TestUserDialog::addScoreThroughDialog_data()
{
    QTest::addColumn<QString>("userName");
    QTest::addColumn<bool>("clear");   // empties the name field first
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("stored");

    // What was typed is dropped, but the score is still entered under the name the dialog showed
    // at first.
    QTest::newRow("Esc keeps the name shown") << "Ann" << false << "Zed" << int(Qt::Key_Escape) << "Ann";
    // An empty user name is shown as the anonymous one, and Esc then stores that shown name, not
    // an empty string.
    QTest::newRow("Esc keeps the anonymous name shown")
        << QString() << false << "Zed" << int(Qt::Key_Escape) << "[Anonymous]";
    // The first letter replaces the selected "Ann", and the field's limit of 30 refuses the last
    // one.
    QTest::newRow("31 characters typed, 30 stored")
        << "Ann" << false << QString(31, QLatin1Char('q')) << int(Qt::Key_Return) << QString(30, QLatin1Char('q'));
    QTest::newRow("a cleared name is stored as anonymous")
        << "Ann" << true << QString() << int(Qt::Key_Return) << "[Anonymous]";
}

void TestUserDialog::addScoreThroughDialog()
{
    QFETCH(QString, userName);
    QFETCH(bool, clear);
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(QString, stored);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    std::unique_ptr<TfrmUser> dialog;
    QString mail;
    TScoreHost context;
    context.Rows = 12;
    context.Columns = 8;
    // The context holds pointers to these locals, so AddScore can write the answer back into
    // userName, as checked at the end.
    context.UserName = &userName;
    context.UserMail = &mail;
    // The rows that expect "[Anonymous]" depend on this text reading exactly so.
    context.AnonymousName = LoadText(ProgramModule, 605);
    context.ScoreFile = dir.filePath(QStringLiteral("game.pks"));
    // The dialog is created only when it is asked for, so its existence afterwards proves that
    // AddScore went through it. The unique_ptr keeps it alive so that its result can still be
    // read.
    context.AskPlayer = TfrmUser::MakeAskPlayer([&] {
        if (!dialog)
            dialog = std::make_unique<TfrmUser>();
        return dialog.get();
    });
    context.Now = [] { return 45000.0; };

    WhenModal([&](TfrmUser &modal) {
        // The name is selected when the dialog opens, so one Backspace empties the whole field.
        if (clear)
            QTest::keyClick(modal.editName, Qt::Key_Backspace);
        QTest::keyClicks(modal.editName, typed);
        QTest::keyClick(modal.editName, Qt::Key(key));
    });
    TScoreList list;
    ClearScores(list, 12, 8, 0);
    // The list has just been cleared, so the new score must take the first place, index 0.
    QCOMPARE(AddScore(list, context, 250, 3, 60, 40, true), 0);
    QVERIFY(dialog);
    QVERIFY(dialog->result() != kLeftOpen);
    QCOMPARE(list.Entries[0].Player, stored);
    QCOMPARE(userName, stored);
}

void TestUserDialog::rankLine_data()
{
    QTest::addColumn<int>("rank");
    QTest::addColumn<QString>("text");
    QTest::newRow("no word on it: the form as drawn") << -1 << QString();
    QTest::newRow("first") << 1 << "Rank 1 in the score list";
    QTest::newRow("tenth") << 10 << "Rank 10 in the score list";
    QTest::newRow("below the ten best") << 0 << "Not among the ten best this time.";
}

void TestUserDialog::rankLine()
{
    QFETCH(int, rank);
    QFETCH(QString, text);
    TfrmUser d;
    // The measures are taken before SetRank, as the reference for both the shift and the way back.
    const QSize plain = d.size();
    const QRect panel = d.panelMain->geometry();
    const QPoint ok = d.bttOK->pos();
    const QPoint cancel = d.bttCancel->pos();
    d.SetRank(rank, ProgramModule);
    QCOMPARE(d.Rank(), rank);
    // The dialog is never shown here, so isVisible() would be false in any case. isVisibleTo()
    // tells whether the label would appear along with the dialog.
    QCOMPARE(d.lblRank->isVisibleTo(&d), rank >= 0);
    if (rank >= 0) {
        QCOMPARE(d.lblRank->text(), text);
        // Above the fields, whole, and everything below it moved down by the room it takes.
        const int shift = d.panelMain->y() - panel.y();
        // bottom() of a QRect is its last row of pixels, so being strictly less than the panel's
        // top means that the two do not overlap.
        QVERIFY(d.lblRank->geometry().bottom() < d.panelMain->y());
        QVERIFY(d.lblRank->heightForWidth(d.lblRank->width()) <= d.lblRank->height());
        QCOMPARE(d.panelMain->geometry(), panel.translated(0, shift));
        QCOMPARE(d.bttOK->pos(), ok + QPoint(0, shift));
        QCOMPARE(d.bttCancel->pos(), cancel + QPoint(0, shift));
        // The height grows by the same shift and the width stays. If the panel moved from 8 to 29,
        // all the checks here would expect 21.
        QCOMPARE(d.size(), plain + QSize(0, shift));
        QVERIFY(d.lblRank->font().bold());
    }
    // Without a rank the dialog is as drawn again.
    d.SetRank(-1, ProgramModule);
    // For the row with rank -1 this is a second call with the same value, which must not move
    // anything either.
    QVERIFY(!d.lblRank->isVisibleTo(&d));
    QCOMPARE(d.size(), plain);
    QCOMPARE(d.panelMain->geometry(), panel);
    QCOMPARE(d.bttOK->pos(), ok);
}

void TestUserDialog::rankInTheLanguage()
{
    TfrmUser d;
    // Only text 862 exists in this language, and its %s stands where the rank goes: 3 gives "Platz
    // 3 in der Punkteliste".
    const TModuleHandle german = RegisterModule(std::make_shared<TTextModule>(
        QHash<int, QString>{{862, QStringLiteral("Platz %s in der Punkteliste")}}));
    d.SetRank(3, german);
    QCOMPARE(d.lblRank->text(), QStringLiteral("Platz 3 in der Punkteliste"));
    // A language file made before the text existed: English rather than a blank.
    d.SetRank(0, german);
    QCOMPARE(d.lblRank->text(), QStringLiteral("Not among the ten best this time."));
    // Retranslating keeps the rank and says it in the new language.
    d.SetRank(4, ProgramModule);
    // No rank is passed here, so the dialog has to remember the 4 from SetRank for the new text.
    d.Retranslate(german);
    QCOMPARE(d.lblRank->text(), QStringLiteral("Platz 4 in der Punkteliste"));
    UnregisterModule(german);
}

QTEST_MAIN(TestUserDialog)
#include "tst_userdialog.moc"
