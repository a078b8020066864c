/*
 * Tests how TLangSupport::ProcStrings, given a form's name, writes the current language's texts
 * into that form's captions, hints and list columns. Small forms are built with the object names
 * the translation looks for, and their captions and tooltips start from one marker text, so an
 * untouched property can be told from an emptied one. Each test translates by name, then reads the
 * result back through Shown, through Snapshot or from the widgets themselves. Expected English
 * comes from the text file, while expected German is written out in the test rows. The forms and
 * the TLangSupport instance are rebuilt around each test, and the language is set back to the
 * built-in one because it outlives the instance.
 */
#include "i18n/LangSupp.h"
#include "platform/Resources.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <map>
#include <memory>
#include <type_traits>

using namespace plk;

namespace {

// What every caption and tooltip of the stand-in forms starts out as, so that a text that was
// never set cannot pass for an empty one.
const QString kStale = QStringLiteral("stale");

// A German language file that lacks most texts, among them 3, 21, 22 and 30.
const QString kGerman = QStringLiteral("deutsch-x86_64");

// The program's English texts, read from the table the build compiles into it.
QHash<int, QString> EnglishTable()
{
    // PLK_TEXTS must expand to a string literal, since it is joined to the file name at compile
    // time. A file that cannot be opened gives an empty table, which initTestCase turns into a
    // failure.
    QFile file(QStringLiteral(PLK_TEXTS "/en.txt"));
    return file.open(QIODevice::ReadOnly) ? ParseTextTable(file.readAll()) : QHash<int, QString>();
}

// The score list's column captions, texts 424 to 430.
QStringList ScoreColumns(const QHash<int, QString> &english)
{
    // Position follows the text number: column 0 holds text 424, column 1 text 425, column 3 text
    // 427 and column 6 text 430, seven in all. A number the table lacks gives an empty entry, so
    // later captions do not move up.
    QStringList captions;
    for (int text = 424; text <= 430; ++text)
        captions.append(english.value(text));
    return captions;
}

// These names must match the keys that init puts into FForms. backToEnglish hands Form(name)
// straight to Snapshot, which dereferences it, so a name without a form would crash.
const QStringList kFormNames = {
    QStringLiteral("frmMain"), QStringLiteral("frmCfg"), QStringLiteral("frmScores"),
    QStringLiteral("frmUser"), QStringLiteral("frmAbout"),
};

// Creates a named widget that starts out stale. The parent owns the result; with a null parent the
// caller must hand it to an owner, as MakeCfg does with its tab pages.
template <typename T>
T *Make(QWidget *parent, const char *name)
{
    auto *widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setToolTip(kStale);
    // The check has to be made at compile time, because Make is also used for types such as
    // QWidget and QTreeWidget that have no setText. A QLineEdit gets only the stale tooltip, and
    // its content stays empty.
    if constexpr (std::is_base_of_v<QLabel, T> || std::is_base_of_v<QAbstractButton, T>)
        widget->setText(kStale);
    return widget;
}

// Takes ownership and gives it back, so a maker can pass in a QWidget or a QDialog and go on with
// one pointer type. QWidget's virtual destructor makes deletion through the base pointer correct.
std::unique_ptr<QWidget> MakeForm(std::unique_ptr<QWidget> form, const char *name)
{
    form->setObjectName(QLatin1String(name));
    form->setWindowTitle(kStale);
    return form;
}

std::unique_ptr<QWidget> MakeMain()
{
    auto form = MakeForm(std::make_unique<QWidget>(), "frmMain");
    for (const char *name : {"actNewGame", "actUndo", "actRestart", "actSaveGame", "actLoadGame", "actShowScores",
                             "actUpdateGameList", "actSelectGame", "actConfig", "actAbout", "actHelp", "acQuit", "acHide",
                             "acCreateLink", "actLangSearch"}) {
        // The form is the action's parent, which both frees it and lets findChild reach it by
        // name. addAction alone would not change the owner.
        auto *action = new QAction(kStale, form.get());
        action->setObjectName(QLatin1String(name));
        action->setToolTip(kStale);
        action->setStatusTip(kStale);
        form->addAction(action);
    }
    // Deeper down than the actions, as on the real window.
    auto *panelBottom = Make<QWidget>(form.get(), "panelBottom");
    Make<QLabel>(panelBottom, "lblPoints");
    auto *bttHelp = Make<QToolButton>(panelBottom, "bttHelp");
    // Binding copies the action's tooltip to the button and keeps it in step with later changes,
    // so the button shows text 22 once actHelp has it. The actions must exist by now, or findChild
    // would return null.
    bttHelp->setDefaultAction(form->findChild<QAction *>(QStringLiteral("actHelp")));
    return form;
}

// The owned dialog, when given, comes first so that a plain search meets its components first.
std::unique_ptr<QWidget> MakeCfg(std::unique_ptr<QWidget> *ownedForm = nullptr)
{
    auto form = MakeForm(std::make_unique<QDialog>(), "frmCfg");
    // Passing Qt::Dialog keeps the adopted form a window of its own; the one-argument setParent
    // would turn it into an embedded child. From here the new parent deletes it, so the caller
    // must release its own pointer, as ownedFormKeepsItsComponents does.
    if (ownedForm)
        (*ownedForm)->setParent(form.get(), Qt::Dialog);
    auto *pcMain = Make<QTabWidget>(form.get(), "pcMain");
    // The pages are made without a parent because addTab takes them over. It places them in a
    // container inside the tab widget, which is why TabsOf has to climb more than one level.
    auto *tsMain = Make<QWidget>(nullptr, "tsMain");
    auto *tsLang = Make<QWidget>(nullptr, "tsLang");
    pcMain->addTab(tsMain, kStale);
    pcMain->addTab(tsLang, kStale);
    Make<QCheckBox>(tsMain, "chkSmallWin");
    Make<QCheckBox>(tsMain, "chkPlaySounds");
    Make<QCheckBox>(tsMain, "chkShowTooltips");
    Make<QPushButton>(tsMain, "bttSelectPath");
    Make<QLabel>(tsMain, "lblPath");
    Make<QLabel>(tsLang, "lblListTit");
    Make<QLabel>(tsLang, "lblTranslTit");
    auto *panelButtons = Make<QWidget>(form.get(), "panelButtons");
    Make<QPushButton>(panelButtons, "bttOK");
    Make<QPushButton>(panelButtons, "bttCancel");
    return form;
}

// Starts the tree with three top-level rows, each with one child, and nine columns. That is two
// columns more than the seven captions, so the translation has to drop columns and rows and not
// just rename the headers.
void FillTree(QTreeWidget *list)
{
    list->setColumnCount(9);
    list->setHeaderLabels(QStringList(9, kStale));
    for (int i = 0; i < 3; ++i) {
        auto *item = new QTreeWidgetItem(list, QStringList(9, kStale));
        new QTreeWidgetItem(item, QStringList(9, kStale));
    }
}

// The table counterpart of FillTree: nine columns and four rows, all filled, so that surplus
// columns and old rows would show up after a translation.
void FillTable(QTableWidget *list)
{
    list->setColumnCount(9);
    list->setHorizontalHeaderLabels(QStringList(9, kStale));
    list->setRowCount(4);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 9; ++column)
            list->setItem(row, column, new QTableWidgetItem(kStale));
}

// Either kind of list bears the name listScores, so ProcStrings has to cope with both.
// scoreColumns runs once for each.
std::unique_ptr<QWidget> MakeScores(bool table = false)
{
    auto form = MakeForm(std::make_unique<QWidget>(), "frmScores");
    Make<QPushButton>(form.get(), "bttSendResults");
    Make<QToolButton>(form.get(), "bttSwitchState");
    for (const char *name : {"lblTit1", "lblTit2", "lblTit3", "lblTit4"})
        Make<QLabel>(form.get(), name);
    if (table)
        FillTable(Make<QTableWidget>(form.get(), "listScores"));
    else
        FillTree(Make<QTreeWidget>(form.get(), "listScores"));
    return form;
}

std::unique_ptr<QWidget> MakeUser()
{
    auto form = MakeForm(std::make_unique<QDialog>(), "frmUser");
    auto *panelMain = Make<QWidget>(form.get(), "panelMain");
    Make<QLabel>(panelMain, "lblName");
    Make<QLineEdit>(panelMain, "editName");
    Make<QLabel>(panelMain, "lblMail");
    Make<QPushButton>(form.get(), "bttOK");
    Make<QPushButton>(form.get(), "bttCancel");
    return form;
}

std::unique_ptr<QWidget> MakeAbout()
{
    auto form = MakeForm(std::make_unique<QDialog>(), "frmAbout");
    for (const char *name : {"lblCopyright", "lblHomepage", "lblEditorInfo", "lblEditorLink", "lblDedication"})
        Make<QLabel>(form.get(), name);
    Make<QPushButton>(form.get(), "bttClose");
    return form;
}

// Finds the tab widget that has this widget as a page, or null. The indexOf test matters:
// chkSmallWin also has pcMain among its ancestors, but it is no page, so indexOf gives -1 and the
// search goes on up.
QTabWidget *TabsOf(QWidget *page)
{
    for (QWidget *owner = page->parentWidget(); owner; owner = owner->parentWidget())
        if (auto *tabs = qobject_cast<QTabWidget *>(owner); tabs && tabs->indexOf(page) >= 0)
            return tabs;
    return nullptr;
}

// What the player sees of a component: "caption" or "hint"; an action's hint must be its tooltip
// and its status tip alike.
QString Shown(QWidget *form, const QString &component, const QString &property)
{
    QObject *object = component.isEmpty() ? form : form->findChild<QObject *>(component);
    // A missing component gives a text that names it, so the comparison fails with a readable
    // message instead of a null access.
    if (!object)
        return QStringLiteral("<no %1>").arg(component);
    auto *action = qobject_cast<QAction *>(object);
    auto *widget = qobject_cast<QWidget *>(object);
    if (property == QLatin1String("hint")) {
        // When the two hints differ, both are returned with a slash between them, for example "new
        // hint/stale" if only the tooltip was set. That matches no expected text, so a half-set
        // hint fails.
        if (action)
            return action->toolTip() == action->statusTip() ? action->toolTip()
                                                             : action->toolTip() + u'/' + action->statusTip();
        return widget->toolTip();
    }
    if (object == form)
        return form->windowTitle();
    if (action)
        return action->text();
    // A page's caption lives in the tab bar and not in the page, so this is asked before the
    // widget's own type. For tsLang it returns the text of the second tab.
    if (QTabWidget *tabs = TabsOf(widget))
        return tabs->tabText(tabs->indexOf(widget));
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text();
    return QStringLiteral("<no caption>");
}

// Everything of a form a translation could change, one line per component, sorted.
QStringList Snapshot(const QWidget *form)
{
    // findChildren lists descendants only, so the form's own title and tooltip need a line of
    // their own.
    QStringList lines{form->windowTitle() + u'|' + form->toolTip()};
    const QList<QObject *> objects = form->findChildren<QObject *>();
    for (const QObject *object : objects) {
        QStringList line{object->objectName()};
        if (auto *action = qobject_cast<const QAction *>(object))
            line << action->text() << action->toolTip() << action->statusTip();
        auto *widget = qobject_cast<const QWidget *>(object);
        // Actions and other plain objects end here, since the properties read below exist only on
        // widgets.
        if (!widget) {
            lines.append(line.join(u'|'));
            continue;
        }
        line << widget->windowTitle() << widget->toolTip();
        if (auto *label = qobject_cast<const QLabel *>(widget))
            line << label->text();
        if (auto *button = qobject_cast<const QAbstractButton *>(widget))
            line << button->text();
        if (auto *tabs = qobject_cast<const QTabWidget *>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                line << tabs->tabText(i);
        // Only the number of top-level rows and the header captions are recorded. Clearing the
        // list from three rows to none changes the line, but a change of cell text alone does not.
        if (auto *tree = qobject_cast<const QTreeWidget *>(widget)) {
            line << QString::number(tree->topLevelItemCount());
            for (int i = 0; i < tree->columnCount(); ++i)
                line << tree->headerItem()->text(i);
        }
        if (auto *table = qobject_cast<const QTableWidget *>(widget)) {
            line << QString::number(table->rowCount());
            for (int i = 0; i < table->columnCount(); ++i)
                line << (table->horizontalHeaderItem(i) ? table->horizontalHeaderItem(i)->text() : QString());
        }
        lines.append(line.join(u'|'));
    }
    // Qt may reorder the list views' own inner widgets; only the contents matter.
    lines.sort();
    return lines;
}

QStringList ColumnCaptions(QWidget *list)
{
    QStringList captions;
    if (auto *tree = qobject_cast<QTreeWidget *>(list)) {
        for (int i = 0; i < tree->columnCount(); ++i)
            captions.append(tree->headerItem()->text(i));
    } else if (auto *table = qobject_cast<QTableWidget *>(list)) {
        for (int i = 0; i < table->columnCount(); ++i)
            captions.append(table->horizontalHeaderItem(i) ? table->horizontalHeaderItem(i)->text() : QStringLiteral("<none>"));
    }
    return captions;
}

// The list must be a tree or a table: whatever is not a tree is taken for a table without a null
// check. HeaderOf relies on the same rule.
int RowCount(QWidget *list)
{
    if (auto *tree = qobject_cast<QTreeWidget *>(list))
        return tree->topLevelItemCount();
    return qobject_cast<QTableWidget *>(list)->rowCount();
}

QHeaderView *HeaderOf(QWidget *list)
{
    if (auto *tree = qobject_cast<QTreeWidget *>(list))
        return tree->header();
    return qobject_cast<QTableWidget *>(list)->horizontalHeader();
}

// Appends one top-level row to either kind of list, which then owns the new items.
void AddRow(QWidget *list, const QStringList &texts)
{
    if (auto *tree = qobject_cast<QTreeWidget *>(list)) {
        new QTreeWidgetItem(tree, texts);
        return;
    }
    auto *table = qobject_cast<QTableWidget *>(list);
    const int row = table->rowCount();
    // The row has to exist before setItem can place anything in it. In an empty table row is 0, so
    // the count becomes 1 and the cells go into row 0.
    table->setRowCount(row + 1);
    for (int column = 0; column < texts.size(); ++column)
        table->setItem(row, column, new QTableWidgetItem(texts.at(column)));
}

} // namespace

// The stand-in forms are never shown: the score window, too, is created hidden and translated so.
class TstProcStrings : public QObject {
    Q_OBJECT

private slots:
    // QTestLib calls initTestCase once, but init and cleanup around each test function and, for
    // tests with data, around each row. A row therefore never sees forms that an earlier row has
    // translated.
    void initTestCase();
    void init();
    void cleanup();

    void englishTexts_data();
    void englishTexts();
    void onlyTheNamedFormChanges_data();
    void onlyTheNamedFormChanges();
    void scoreColumns_data();
    void scoreColumns();
    void formThatIsNotOpen();
    void ownedFormKeepsItsComponents();
    void missingTextGivesEmpty_data();
    void missingTextGivesEmpty();
    void backToEnglish();

private:
    // Returns null for a name that is not in FForms. The pointer stays owned by the map and dies
    // when the entry is erased or replaced.
    QWidget *Form(const QString &name) const;
    void UseLanguage(const QString &name);

    // Filled once in initTestCase and only read afterwards, so all tests share it.
    QHash<int, QString> FEnglish;
    std::unique_ptr<TLangSupport> FLang;
    // Owns the forms, keyed by object name. std::map accepts the move-only unique_ptr values,
    // which Qt's copying containers do not.
    std::map<QString, std::unique_ptr<QWidget>> FForms;
};

void TstProcStrings::initTestCase()
{
    FEnglish = EnglishTable();
    // An unreadable file leaves the table empty, and every expected text would then be empty too.
    // Failing here stops the run before the tests start.
    QVERIFY2(FEnglish.size() > 100, PLK_TEXTS "/en.txt");
}

void TstProcStrings::init()
{
    TLangHost env;
    // TLangSupport gets its language files from the folder named by PLK_LANGFILES, so the test
    // reads the German file there.
    env.LibraryFolders = [] { return QStringList{QStringLiteral(PLK_LANGFILES)}; };
    FLang = std::make_unique<TLangSupport>(nullptr, env);
    // The very first test has no earlier cleanup to rely on, so the language is set here as well.
    FLang->setLanguage(BuiltinLanguageName);
    FForms[QStringLiteral("frmMain")] = MakeMain();
    FForms[QStringLiteral("frmCfg")] = MakeCfg();
    FForms[QStringLiteral("frmScores")] = MakeScores();
    FForms[QStringLiteral("frmUser")] = MakeUser();
    FForms[QStringLiteral("frmAbout")] = MakeAbout();
}

void TstProcStrings::cleanup()
{
    FForms.clear();
    // The language is the program's, not the instance's; the next test starts from English.
    FLang->setLanguage(BuiltinLanguageName);
    FLang.reset();
}

QWidget *TstProcStrings::Form(const QString &name) const
{
    const auto it = FForms.find(name);
    return it == FForms.end() ? nullptr : it->second.get();
}

void TstProcStrings::UseLanguage(const QString &name)
{
    FLang->setLanguage(name);
    // Text 1 is known to be in the German file. If the file was not picked up, this marks the test
    // as failed by itself, so the cause is not left to be guessed from wrong captions later on.
    if (name == kGerman)
        QCOMPARE(FLang->LoadStr(1), QStringLiteral("Neu"));
}

void TstProcStrings::englishTexts_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("component"); // empty: the form itself
    QTest::addColumn<QString>("property");
    QTest::addColumn<int>("text");

    // Which English text each component shows, by its number in the text table.
    struct TRow {
        const char *Form, *Component, *Property;
        int Text; // 0: no text, the component keeps what it had
    };
    const TRow rows[] = {
        {"frmMain", "actNewGame", "caption", 1},
        {"frmMain", "actNewGame", "hint", 2},
        {"frmMain", "actUndo", "caption", 3},
        {"frmMain", "actUndo", "hint", 4},
        {"frmMain", "actRestart", "caption", 5},
        {"frmMain", "actRestart", "hint", 6},
        {"frmMain", "actSaveGame", "caption", 7},
        {"frmMain", "actSaveGame", "hint", 8},
        {"frmMain", "actLoadGame", "caption", 9},
        {"frmMain", "actLoadGame", "hint", 10},
        {"frmMain", "actShowScores", "caption", 11},
        {"frmMain", "actShowScores", "hint", 12},
        {"frmMain", "actUpdateGameList", "caption", 13},
        {"frmMain", "actUpdateGameList", "hint", 14},
        {"frmMain", "actSelectGame", "caption", 15},
        {"frmMain", "actSelectGame", "hint", 16},
        {"frmMain", "actConfig", "caption", 17},
        {"frmMain", "actConfig", "hint", 18},
        {"frmMain", "actAbout", "caption", 19},
        {"frmMain", "actAbout", "hint", 20},
        {"frmMain", "actHelp", "caption", 21},
        {"frmMain", "actHelp", "hint", 22},
        {"frmMain", "acQuit", "caption", 23},
        {"frmMain", "acQuit", "hint", 24},
        {"frmMain", "acHide", "caption", 25},
        {"frmMain", "acHide", "hint", 26},
        {"frmMain", "acCreateLink", "caption", 27},
        {"frmMain", "acCreateLink", "hint", 28},
        {"frmMain", "actLangSearch", "caption", 30},
        {"frmMain", "actLangSearch", "hint", 31},
        {"frmMain", "lblPoints", "caption", 29},
        // A button bound to an action takes the action's hint as its tooltip.
        {"frmMain", "bttHelp", "hint", 22},
        {"frmCfg", "", "caption", 200},
        {"frmCfg", "tsMain", "caption", 201},
        {"frmCfg", "chkSmallWin", "caption", 202},
        {"frmCfg", "chkSmallWin", "hint", 203},
        {"frmCfg", "chkPlaySounds", "caption", 204},
        {"frmCfg", "chkPlaySounds", "hint", 205},
        {"frmCfg", "chkShowTooltips", "caption", 206},
        {"frmCfg", "chkShowTooltips", "hint", 207},
        {"frmCfg", "bttSelectPath", "caption", 208},
        {"frmCfg", "bttSelectPath", "hint", 209},
        {"frmCfg", "lblPath", "hint", 209},
        {"frmCfg", "lblPath", "caption", 0},
        {"frmCfg", "bttOK", "caption", 210},
        {"frmCfg", "bttOK", "hint", 211},
        {"frmCfg", "bttCancel", "caption", 212},
        {"frmCfg", "bttCancel", "hint", 213},
        {"frmCfg", "tsLang", "caption", 250},
        {"frmCfg", "lblListTit", "caption", 251},
        {"frmCfg", "lblTranslTit", "caption", 252},
        {"frmScores", "", "caption", 400},
        {"frmScores", "bttSendResults", "caption", 401},
        {"frmScores", "bttSendResults", "hint", 402},
        // Text 403 belongs to no component: the switch button keeps what it had.
        {"frmScores", "bttSwitchState", "caption", 0},
        {"frmScores", "bttSwitchState", "hint", 404},
        {"frmScores", "lblTit1", "caption", 420},
        {"frmScores", "lblTit2", "caption", 421},
        {"frmScores", "lblTit3", "caption", 422},
        {"frmScores", "lblTit4", "caption", 423},
        {"frmUser", "", "caption", 500},
        {"frmUser", "lblName", "caption", 501},
        {"frmUser", "editName", "hint", 502},
        {"frmUser", "lblMail", "caption", 503},
        {"frmUser", "bttOK", "caption", 504},
        {"frmUser", "bttOK", "hint", 505},
        {"frmUser", "bttCancel", "caption", 506},
        {"frmUser", "bttCancel", "hint", 507},
        {"frmAbout", "", "caption", 800},
        {"frmAbout", "lblCopyright", "caption", 801},
        {"frmAbout", "lblHomepage", "caption", 812},
        {"frmAbout", "lblEditorInfo", "caption", 815},
        {"frmAbout", "lblEditorLink", "caption", 816},
        {"frmAbout", "lblDedication", "caption", 820},
        {"frmAbout", "bttClose", "caption", 810},
        {"frmAbout", "bttClose", "hint", 811},
    };
    // Each row is named after what it checks, such as "frmMain actUndo hint". An empty component
    // is written as "form", giving "frmCfg form caption".
    for (const TRow &row : rows)
        QTest::addRow("%s %s %s", row.Form, *row.Component ? row.Component : "form", row.Property)
            << QString::fromLatin1(row.Form) << QString::fromLatin1(row.Component) << QString::fromLatin1(row.Property)
            << row.Text;
}

void TstProcStrings::englishTexts()
{
    QFETCH(QString, form);
    QFETCH(QString, component);
    QFETCH(QString, property);
    QFETCH(int, text);
    // A number missing from the table would yield an empty expected text, and an emptied caption
    // would then pass. Rows with text 0 are exempt because they expect the stale marker.
    QVERIFY2(text == 0 || !FEnglish.value(text).isEmpty(), qPrintable(QString::number(text)));

    FLang->ProcStrings(form);
    QCOMPARE(Shown(Form(form), component, property), text == 0 ? kStale : FEnglish.value(text));
}

void TstProcStrings::onlyTheNamedFormChanges_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("changed"); // the form expected to change; empty for none

    for (const QString &form : kFormNames)
        QTest::addRow("%s", qPrintable(form)) << form << form;
    // The names from here on must match no form, so nothing at all may change. The letter case and
    // trailing space rows show that the comparison is exact.
    QTest::newRow("letter case") << QStringLiteral("FRMMAIN") << QString();
    QTest::newRow("trailing space") << QStringLiteral("frmCfg ") << QString();
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("another window of ours") << QStringLiteral("frmPopupText") << QString();
    QTest::newRow("a component") << QStringLiteral("lblPoints") << QString();
}

void TstProcStrings::onlyTheNamedFormChanges()
{
    QFETCH(QString, name);
    QFETCH(QString, changed);

    // A window of that name outside the tables is no form of ours.
    auto popup = MakeForm(std::make_unique<QWidget>(), "frmPopupText");
    Make<QLabel>(popup.get(), "lblPoints");
    FForms[QStringLiteral("frmPopupText")] = std::move(popup);

    std::map<QString, QStringList> before;
    // Snapshots are taken of all six forms, the popup included, because a change in a form that
    // was not named is just what the test looks for.
    for (const auto &[formName, form] : FForms)
        before[formName] = Snapshot(form.get());
    FLang->ProcStrings(name);
    for (const auto &[formName, form] : FForms) {
        // With an empty expected name no key is equal, so every form goes through the comparison
        // below and must be unchanged.
        if (formName == changed)
            QVERIFY2(Snapshot(form.get()) != before[formName], qPrintable(formName));
        else
            QCOMPARE(Snapshot(form.get()), before[formName]);
    }
}

void TstProcStrings::scoreColumns_data()
{
    QTest::addColumn<bool>("table");
    QTest::newRow("tree") << false;
    QTest::newRow("table") << true;
}

void TstProcStrings::scoreColumns()
{
    QFETCH(bool, table);
    // Replaces the form that init made; the old one is destroyed by the assignment, so only one
    // frmScores is left for ProcStrings to find.
    FForms[QStringLiteral("frmScores")] = MakeScores(table);
    QWidget *form = Form(QStringLiteral("frmScores"));
    auto *list = form->findChild<QWidget *>(QStringLiteral("listScores"));

    const QStringList english = ScoreColumns(FEnglish);
    FLang->ProcStrings(QStringLiteral("frmScores"));
    // The list started with nine columns, so equality with seven captions also proves that the two
    // surplus columns are gone.
    QCOMPARE(ColumnCaptions(list), english);
    QCOMPARE(RowCount(list), 0);

    // Rows filled in between and a second translation, as after a change of language.
    AddRow(list, QStringList(7, kStale));
    UseLanguage(kGerman);
    FLang->ProcStrings(QStringLiteral("frmScores"));
    // The German file lacks texts 424 to 430. The seven columns must stay, each with an empty
    // caption, and the row added above must be gone.
    QCOMPARE(ColumnCaptions(list), QStringList(7, QString()));
    QCOMPARE(RowCount(list), 0);
    UseLanguage(BuiltinLanguageName);
    FLang->ProcStrings(QStringLiteral("frmScores"));
    QCOMPARE(ColumnCaptions(list), english);
    QCOMPARE(RowCount(list), 0);

    // The player and date columns follow their entries; the others keep the width of their captions.
    form->resize(1600, 400);
    // The form has no layout, so the list is sized by hand. It gets the full width to leave room
    // for the columns.
    list->setGeometry(0, 0, 1600, 400);
    // This is the one test that shows its form, because the section sizes are measured on a
    // visible header.
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QHeaderView *header = HeaderOf(list);
    QList<int> captionWidths;
    for (int i = 0; i < 7; ++i) {
        captionWidths.append(header->sectionSize(i));
        QVERIFY2(captionWidths.at(i) >= header->fontMetrics().horizontalAdvance(english.at(i)),
                 qPrintable(english.at(i)));
    }
    // Every column gets the wide entry, not just the two that should grow. A column that wrongly
    // followed its entries would therefore differ from the width noted above.
    const QString wide(40, u'W');
    AddRow(list, QStringList(7, wide));
    // The view may adjust its columns only when events are processed, so the check is repeated
    // until it holds or times out. Indexes 1 and 3 are the columns of texts 425 and 427.
    QTRY_VERIFY(header->sectionSize(1) >= list->fontMetrics().horizontalAdvance(wide));
    QTRY_VERIFY(header->sectionSize(3) >= list->fontMetrics().horizontalAdvance(wide));
    for (int i = 0; i < 7; ++i)
        if (i != 1 && i != 3)
            QCOMPARE(header->sectionSize(i), captionWidths.at(i));
}

void TstProcStrings::formThatIsNotOpen()
{
    // The player dialog is gone; a widget inside the main window that bears its name is no form.
    FForms.erase(QStringLiteral("frmUser"));
    QWidget *main = Form(QStringLiteral("frmMain"));
    auto *inner = Make<QWidget>(main, "frmUser");
    Make<QLabel>(inner, "lblName");
    Make<QPushButton>(inner, "bttOK");
    // Taken after the inner widget was added, so its label and button are part of the comparison
    // and a translated lblName would show.
    const QStringList before = Snapshot(main);

    FLang->ProcStrings(QStringLiteral("frmUser"));
    QCOMPARE(Snapshot(main), before);
}

void TstProcStrings::ownedFormKeepsItsComponents()
{
    // Both forms from init go first, so that the pair built below is the only frmUser and the only
    // frmCfg around.
    FForms.erase(QStringLiteral("frmUser"));
    FForms.erase(QStringLiteral("frmCfg"));
    std::unique_ptr<QWidget> user = MakeUser();
    // FForms holds no frmUser entry in this test, so Form would return null for it. This plain
    // pointer stays valid as long as the configuration dialog lives.
    QWidget *owned = user.get();
    FForms[QStringLiteral("frmCfg")] = MakeCfg(&user);
    user.release(); // the configuration dialog owns it now
    QWidget *cfg = Form(QStringLiteral("frmCfg"));
    // The search goes through panelButtons, which only the configuration dialog has. Asking cfg
    // for bttOK directly would return the player dialog's button, as the check below confirms.
    auto *cfgOK = cfg->findChild<QWidget *>(QStringLiteral("panelButtons"))->findChild<QPushButton *>(QStringLiteral("bttOK"));
    auto *userOK = owned->findChild<QPushButton *>(QStringLiteral("bttOK"));
    QCOMPARE(cfg->findChild<QPushButton *>(QStringLiteral("bttOK")), userOK); // what a plain search meets first

    // The two OK buttons take different texts (210 and 504), so each tells which form it heard.
    const QString cfgText = FEnglish.value(210), userText = FEnglish.value(504), userTitle = FEnglish.value(500);
    // If the two texts were equal, the comparisons below could not tell which form was translated.
    QVERIFY(cfgText != userText);
    FLang->ProcStrings(QStringLiteral("frmCfg"));
    QCOMPARE(cfgOK->text(), cfgText);
    QCOMPARE(userOK->text(), kStale);
    QCOMPARE(owned->windowTitle(), kStale);

    // The second call goes the other way: the owned dialog must be found by its name although it
    // has a parent, and the configuration dialog's button must keep text 210.
    FLang->ProcStrings(QStringLiteral("frmUser"));
    QCOMPARE(userOK->text(), userText);
    QCOMPARE(cfgOK->text(), cfgText);
    QCOMPARE(owned->windowTitle(), userTitle);
}

void TstProcStrings::missingTextGivesEmpty_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("component");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("expected");

    // The plain literals in these rows are stored as QString and read as UTF-8, so this source
    // file must stay saved in that encoding for the umlauts and the euro sign to match.
    QTest::newRow("text there") << "frmMain" << "actNewGame" << "caption" << "Neu";
    QTest::newRow("hint there") << "frmMain" << "actNewGame" << "hint" << "Ein neues Spiel beginnen.";
    QTest::newRow("no 21") << "frmMain" << "actHelp" << "caption" << "";
    // QAction falls back to its caption when its tooltip is empty. This row can expect an empty
    // hint only because text 21 is missing as well as text 22.
    QTest::newRow("no 22") << "frmMain" << "actHelp" << "hint" << "";
    QTest::newRow("no 22 on the button") << "frmMain" << "bttHelp" << "hint" << "";
    // The two rows for actLangSearch show that each text is looked up by itself: the missing
    // caption does not keep the hint from being set.
    QTest::newRow("no 30, but 31") << "frmMain" << "actLangSearch" << "caption" << "";
    QTest::newRow("31") << "frmMain" << "actLangSearch" << "hint"
                        << "Die passende Sprache gemäß Ihrer Systemsprache laden.";
    QTest::newRow("label") << "frmMain" << "lblPoints" << "caption" << "Punkte: 5 €";
    QTest::newRow("form title") << "frmCfg" << "" << "caption" << "";
    QTest::newRow("tab") << "frmCfg" << "tsLang" << "caption" << "";
    QTest::newRow("check box hint") << "frmCfg" << "chkPlaySounds" << "hint" << "";
    QTest::newRow("label hint") << "frmCfg" << "lblPath" << "hint" << "";
    // No text is assigned to this caption, so it keeps the marker. A missing text would have
    // emptied it instead, as in the rows around it.
    QTest::newRow("no 403") << "frmScores" << "bttSwitchState" << "caption" << "stale";
    QTest::newRow("button") << "frmUser" << "bttCancel" << "caption" << "";
    QTest::newRow("edit hint") << "frmUser" << "editName" << "hint" << "";
    QTest::newRow("about label") << "frmAbout" << "lblDedication" << "caption" << "";
}

void TstProcStrings::missingTextGivesEmpty()
{
    QFETCH(QString, form);
    QFETCH(QString, component);
    QFETCH(QString, property);
    QFETCH(QString, expected);

    UseLanguage(kGerman);
    FLang->ProcStrings(form);
    QCOMPARE(Shown(Form(form), component, property), expected);
}

void TstProcStrings::backToEnglish()
{
    // The reference is taken after a first English pass and not from the fresh forms, since that
    // pass already empties the score list and replaces the stale texts.
    std::map<QString, QStringList> english;
    for (const QString &name : kFormNames) {
        FLang->ProcStrings(name);
        english[name] = Snapshot(Form(name));
    }

    UseLanguage(kGerman);
    for (const QString &name : kFormNames)
        FLang->ProcStrings(name);
    // Makes sure the German pass had an effect; otherwise the comparisons below would pass without
    // anything having been switched back.
    QVERIFY(Snapshot(Form(QStringLiteral("frmMain"))) != english[QStringLiteral("frmMain")]);

    UseLanguage(BuiltinLanguageName);
    for (const QString &name : kFormNames) {
        FLang->ProcStrings(name);
        QCOMPARE(Snapshot(Form(name)), english[name]);
    }
}

// Supplies main() with the application object that the widgets need before any of them is created.
// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(TstProcStrings)
#include "tst_procstrings.moc"
