// Which text goes to which component of which form, and how a form takes them on.

#include "i18n/LangSupp.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QWidget>

#include <span>

namespace plk {

namespace {

enum class TFormProperty {
    Caption,
    Hint,
    // A column of a list, added in table order; sized to its widest entry or to its caption.
    ColumnFitContents,
    ColumnFitCaption,
};

struct TFormString {
    int Text;
    // Object name of the component; nullptr for the form itself.
    const char *Component;
    TFormProperty Property;
};

using enum TFormProperty;

constexpr TFormString kMainStrings[] = {
    {1, "actNewGame", Caption},
    {2, "actNewGame", Hint},
    {3, "actUndo", Caption},
    {4, "actUndo", Hint},
    {5, "actRestart", Caption},
    {6, "actRestart", Hint},
    {7, "actSaveGame", Caption},
    {8, "actSaveGame", Hint},
    {9, "actLoadGame", Caption},
    {10, "actLoadGame", Hint},
    {11, "actShowScores", Caption},
    {12, "actShowScores", Hint},
    {13, "actUpdateGameList", Caption},
    {14, "actUpdateGameList", Hint},
    {15, "actSelectGame", Caption},
    {16, "actSelectGame", Hint},
    {17, "actConfig", Caption},
    {18, "actConfig", Hint},
    {19, "actAbout", Caption},
    {20, "actAbout", Hint},
    {21, "actHelp", Caption},
    {22, "actHelp", Hint},
    {23, "acQuit", Caption},
    {24, "acQuit", Hint},
    {25, "acHide", Caption},
    {26, "acHide", Hint},
    {27, "acCreateLink", Caption},
    {28, "acCreateLink", Hint},
    {30, "actLangSearch", Caption},
    {31, "actLangSearch", Hint},
    {29, "lblPoints", Caption},
};

constexpr TFormString kCfgStrings[] = {
    {200, nullptr, Caption},
    {201, "tsMain", Caption},
    {202, "chkSmallWin", Caption},
    {203, "chkSmallWin", Hint},
    {204, "chkPlaySounds", Caption},
    {205, "chkPlaySounds", Hint},
    {206, "chkShowTooltips", Caption},
    {207, "chkShowTooltips", Hint},
    {850, "chkPauseHidden", Caption},
    {851, "chkPauseHidden", Hint},
    {208, "bttSelectPath", Caption},
    {209, "bttSelectPath", Hint},
    {209, "lblPath", Hint},
    {210, "bttOK", Caption},
    {211, "bttOK", Hint},
    {212, "bttCancel", Caption},
    {213, "bttCancel", Hint},
    {250, "tsLang", Caption},
    {251, "lblListTit", Caption},
    {252, "lblTranslTit", Caption},
};

// Text 403 ("Switch") belongs to no component: the switch button shows a glyph only. The date
// column fits its entries as the player column does: a time of day or a date is wider than the
// caption "Date" and would run over the next column.
constexpr TFormString kScoresStrings[] = {
    {400, nullptr, Caption},
    {401, "bttSendResults", Caption},
    {402, "bttSendResults", Hint},
    {404, "bttSwitchState", Hint},
    {420, "lblTit1", Caption},
    {421, "lblTit2", Caption},
    {422, "lblTit3", Caption},
    {423, "lblTit4", Caption},
    {424, "listScores", ColumnFitCaption},
    {425, "listScores", ColumnFitContents},
    {426, "listScores", ColumnFitCaption},
    {427, "listScores", ColumnFitContents},
    {428, "listScores", ColumnFitCaption},
    {429, "listScores", ColumnFitCaption},
    {430, "listScores", ColumnFitCaption},
};

constexpr TFormString kUserStrings[] = {
    {500, nullptr, Caption},
    {501, "lblName", Caption},
    {502, "editName", Hint},
    {503, "lblMail", Caption},
    {504, "bttOK", Caption},
    {505, "bttOK", Hint},
    {506, "bttCancel", Caption},
    {507, "bttCancel", Hint},
};

constexpr TFormString kAboutStrings[] = {
    {800, nullptr, Caption},
    {801, "lblCopyright", Caption},
    {812, "lblHomepage", Caption},
    {815, "lblEditorInfo", Caption},
    {816, "lblEditorLink", Caption},
    {820, "lblDedication", Caption},
    {810, "bttClose", Caption},
    {811, "bttClose", Hint},
};

struct TFormTable {
    const char *Form;
    std::span<const TFormString> Strings;
};

constexpr TFormTable kForms[] = {
    {"frmMain", kMainStrings},
    {"frmCfg", kCfgStrings},
    {"frmScores", kScoresStrings},
    {"frmUser", kUserStrings},
    {"frmAbout", kAboutStrings},
};

const TFormTable *TableOf(const QString &formName)
{
    for (const TFormTable &table : kForms)
        if (formName == QLatin1String(table.Form))
            return &table;
    return nullptr;
}

bool IsForm(const QWidget *widget)
{
    return widget->isWindow() && TableOf(widget->objectName());
}

// The form a component belongs to: the nearest form among its owners.
const QWidget *FormOf(const QObject *component)
{
    for (const QObject *owner = component->parent(); owner; owner = owner->parent()) {
        const auto *widget = qobject_cast<const QWidget *>(owner);
        if (widget && IsForm(widget))
            return widget;
    }
    return nullptr;
}

// A form may own another form (a dialog made with it as parent); the other form keeps its own
// components, some of which share names with ours (bttOK, bttCancel).
QObject *FindComponent(QWidget *form, const QString &name)
{
    const QList<QObject *> found = form->findChildren<QObject *>(name, Qt::FindChildrenRecursively);
    for (QObject *object : found) {
        const auto *widget = qobject_cast<const QWidget *>(object);
        if (widget && IsForm(widget))
            continue;
        if (FormOf(object) == form)
            return object;
    }
    return nullptr;
}

// A page of a tab widget shows its caption on its tab.
bool SetTabCaption(const QWidget *form, QWidget *page, const QString &text)
{
    for (QWidget *owner = page->parentWidget(); owner && owner != form; owner = owner->parentWidget()) {
        if (auto *tabs = qobject_cast<QTabWidget *>(owner)) {
            const int index = tabs->indexOf(page);
            if (index >= 0) {
                tabs->setTabText(index, text);
                return true;
            }
        }
    }
    return false;
}

void SetCaption(QWidget *form, QObject *component, const QString &text)
{
    if (component == form) {
        form->setWindowTitle(text);
        return;
    }
    // The action hands its caption on to the controls and menu entries bound to it.
    if (auto *action = qobject_cast<QAction *>(component)) {
        action->setText(text);
        return;
    }
    auto *widget = qobject_cast<QWidget *>(component);
    if (!widget || SetTabCaption(form, widget, text))
        return;
    if (auto *label = qobject_cast<QLabel *>(widget))
        label->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(widget))
        button->setText(text);
    else if (auto *group = qobject_cast<QGroupBox *>(widget))
        group->setTitle(text);
}

void SetHint(QObject *component, const QString &text)
{
    // An action with an empty tooltip shows its caption instead; that is Qt's own way and stays.
    if (auto *action = qobject_cast<QAction *>(component)) {
        action->setToolTip(text);
        action->setStatusTip(text);
    } else if (auto *widget = qobject_cast<QWidget *>(component)) {
        widget->setToolTip(text);
    }
}

struct TColumn {
    QString Caption;
    bool FitContents;
};

// Empties the list and gives it exactly these columns: a list translated twice must not end up
// with its old columns still there, nor with rows that belong to headings in another language.
void ReplaceColumns(QObject *component, const QList<TColumn> &columns)
{
    QStringList captions;
    for (const TColumn &column : columns)
        captions.append(column.Caption);

    QHeaderView *header = nullptr;
    if (auto *tree = qobject_cast<QTreeWidget *>(component)) {
        tree->clear();
        tree->setColumnCount(0);
        tree->setHeaderLabels(captions);
        header = tree->header();
    } else if (auto *table = qobject_cast<QTableWidget *>(component)) {
        table->setRowCount(0);
        table->setColumnCount(0);
        table->setColumnCount(int(captions.size()));
        table->setHorizontalHeaderLabels(captions);
        header = table->horizontalHeader();
    } else {
        return;
    }

    // A stretched last column would not fit its caption.
    header->setStretchLastSection(false);
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).FitContents) {
            header->setSectionResizeMode(i, QHeaderView::ResizeToContents);
        } else {
            // Sized once to the caption; the rows filled in later leave it so.
            header->setSectionResizeMode(i, QHeaderView::Interactive);
            header->resizeSection(i, header->sectionSizeHint(i));
        }
    }
}

QWidget *OpenForm(const QString &formName)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        if (window->objectName() == formName)
            return window;
    return nullptr;
}

} // namespace

void TLangSupport::ProcStrings(const QString &formName) const
{
    const TFormTable *table = TableOf(formName);
    if (!table)
        return;
    QWidget *form = OpenForm(formName);
    if (!form)
        return;

    // A form's columns all belong to one list and are built together, after its other rows.
    QObject *list = nullptr;
    QList<TColumn> columns;
    for (const TFormString &row : table->Strings) {
        QObject *component = row.Component ? FindComponent(form, QLatin1String(row.Component)) : form;
        if (!component)
            continue;
        const QString text = LoadStr(row.Text);
        switch (row.Property) {
        case Caption:
            SetCaption(form, component, text);
            break;
        case Hint:
            SetHint(component, text);
            break;
        case ColumnFitContents:
        case ColumnFitCaption:
            list = component;
            columns.append({text, row.Property == ColumnFitContents});
            break;
        }
    }
    if (list)
        ReplaceColumns(list, columns);
}

} // namespace plk
