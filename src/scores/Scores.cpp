#include "scores/Scores.h"

#include "dialogs/MessageBox.h"
#include "engine/LocalTime.h"
#include "gametype/GameType.h"
#include "gametype/HintMarks.h"
#include "i18n/LangSupp.h"
#include "platform/Errors.h"
#include "platform/Resources.h"
#include "platform/TextNumbers.h"
#include "system/SysInfo.h"
#include "system/WebBrowser.h"
#include "system/WindowPlace.h"

#include <QBitmap>
#include <QCollator>
#include <QDateTime>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace plk {

namespace {

const QString kLeft = QStringLiteral("Score-Left");
const QString kTop = QStringLiteral("Score-Top");
const QString kBig = QStringLiteral("Grosses Score-Fenster");

// Day 0 of the game's date-time values, 30 December 1899, as a Julian day.
constexpr qint64 kDateTimeEpochJulianDay = 2415019;
// 1 January 0001 and 31 December 9999 as date-time values: anything outside is no date.
constexpr double kFirstDate = -693593;
constexpr double kLastDate = 2958466;

// The table is as wide as the window leaves room for; the publishing panel takes its width.
constexpr int kListWidth = 332;
// Every place and size is given in these units, never read back from the window: a zoomed
// window's own are larger.
constexpr int kListHeight = 200;
constexpr int kWebscoreHeight = 28;
constexpr int kEntriesShown = 10;
constexpr int kSpillRow = 10;

// A 12 × 12 arrow on magenta, which is drawn transparent; on screens that show a pixel with more
// than one, also the same arrow with twice the pixels.
QIcon SwitchIcon(const char *name)
{
    const QImage picture = LoadBitmapResource(ProgramModule, QLatin1String(name));
    if (picture.isNull())
        return QIcon();
    auto masked = [](const QImage &arrow) {
        QPixmap pm = QPixmap::fromImage(arrow);
        pm.setMask(QBitmap::fromImage(arrow.createMaskFromColor(qRgb(255, 0, 255), Qt::MaskInColor)));
        pm.setDevicePixelRatio(arrow.devicePixelRatio());
        return pm;
    };
    QIcon icon(masked(picture));
    if (qGuiApp->devicePixelRatio() > 1) {
        const QImage twin = LoadBitmapResource2x(ProgramModule, QLatin1String(name), picture.size());
        if (!twin.isNull())
            icon.addPixmap(masked(twin));
    }
    return icon;
}

// A date-time value as date and time of day; false when it is no date at all (a damaged file).
bool SplitDateTime(TDateTime value, QDate &date, QTime &time)
{
    if (!std::isfinite(value) || value < kFirstDate || value > kLastDate)
        return false;
    // Before day 0 the fraction still counts forward from midnight, as the days' sign does not.
    const double day = std::trunc(value);
    const double fraction = std::fabs(value - day);
    date = QDate::fromJulianDay(qint64(day) + kDateTimeEpochJulianDay);
    const qint64 ms = std::llround(fraction * 86400000.0);
    time = QTime::fromMSecsSinceStartOfDay(int(qBound(qint64(0), ms, qint64(86399999))));
    return date.isValid();
}

// The locale's long time format (hours, minutes, seconds) without the time zone Qt adds to it.
QString TimeOfDayFormat(const QLocale &locale)
{
    QString format;
    bool quoted = false;
    for (QChar c : locale.timeFormat(QLocale::LongFormat)) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        format += c;
    }
    return format.trimmed();
}

// Dates that are none sort as the oldest, so that the order stays a strict one.
double DateKey(TDateTime value)
{
    return std::isnan(value) ? -std::numeric_limits<double>::infinity() : value;
}

template <typename T> int Compare(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

// ---- The table ----------------------------------------------------------------------------

TScoreListView::TScoreListView(QWidget *parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setSectionsMovable(false);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
}

void TScoreListView::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QTreeWidgetItem *item = itemFromIndex(index);
    if (!item)
        return;
    const QRect row = option.rect;
    const bool selected = selectionModel() && selectionModel()->isSelected(index);
    painter->save();
    painter->fillRect(row, selected ? palette().brush(QPalette::Highlight) : palette().brush(QPalette::Base));
    // The mark follows the entry wherever sorting put its row; a selected row keeps its colour.
    const bool marked = MarkedEntry && TfrmScores::EntryOf(item) == MarkedEntry();
    painter->setPen(marked ? QColor(Qt::red) : QColor(Qt::black));
    painter->setFont(font());
    // Each cell starts 2 pixels into its column, the columns counted from the row's left edge.
    int x = header()->sectionViewportPosition(0) + 2;
    for (int k = 0; k < columnCount(); ++k) {
        const QRect cell(x, row.top(), row.right() - x + 1, row.height());
        if (cell.width() > 0)
            painter->drawText(cell, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, item->text(k));
        x += header()->sectionSize(k);
    }
    painter->restore();
}

// ---- The window ---------------------------------------------------------------------------

TfrmScores::TfrmScores(TScoresHost host, QWidget *parent)
    : QWidget(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::MSWindowsFixedSizeDialogHint),
      FHost(std::move(host))
{
    setObjectName(QStringLiteral("frmScores"));
    // Metric-compatible with the face the layout was drawn for, so the texts fit the fixed sizes.
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    BuildForm();
    // Its own window surface from the start, made the plain way: asking a child window of the
    // main window for its native handle first would make the main window's panels native too.
    create();
    FormCreate();
}

TfrmScores::~TfrmScores()
{
    // The request dies with the window; nothing of the publication may run any more.
    if (FRequest) {
        FRequest->disconnect(this);
        FRequest->Abort();
    }
    FormDestroy();
}

QString TfrmScores::Text(int id) const
{
    return LangText(FHost.LangSupport, id);
}

void TfrmScores::BuildForm()
{
    panelMain = new QFrame(this);
    panelMain->setObjectName(QStringLiteral("panelMain"));
    panelMain->setFrameStyle(QFrame::Panel | QFrame::Raised);

    // Titles first: a value label that grows to the left stays on top of them.
    auto makeLabel = [this](const char *name, bool value) {
        auto *label = new QLabel(panelMain);
        label->setObjectName(QLatin1String(name));
        if (value) {
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            label->setText(QStringLiteral("0"));
        }
        return label;
    };
    lblTit1 = makeLabel("lblTit1", false);
    lblTit2 = makeLabel("lblTit2", false);
    lblTit3 = makeLabel("lblTit3", false);
    lblTit4 = makeLabel("lblTit4", false);
    lbl1 = makeLabel("lbl1", true);
    lbl2 = makeLabel("lbl2", true);
    lbl3 = makeLabel("lbl3", true);
    lbl4 = makeLabel("lbl4", true);

    bttSwitchState = new QToolButton(this);
    bttSwitchState->setObjectName(QStringLiteral("bttSwitchState"));
    bttSwitchState->setFocusPolicy(Qt::NoFocus);
    bttSwitchState->setFixedSize(23, 22);
    bttSwitchState->setIconSize(QSize(12, 12));
    connect(bttSwitchState, &QToolButton::clicked, this, [this] { bttSwitchStateClick(); });

    panelList = new QWidget(this);
    panelList->setObjectName(QStringLiteral("panelList"));
    panelList->setGeometry(4, 43, kListWidth, kListHeight);
    auto *fill = new QVBoxLayout(panelList);
    fill->setContentsMargins(0, 0, 0, 0);
    listScores = new TScoreListView(panelList);
    listScores->setObjectName(QStringLiteral("listScores"));
    listScores->setFont(QFont(QStringLiteral("Liberation Sans"), 7));
    listScores->MarkedEntry = [this] { return FLastGameIndex; };
    fill->addWidget(listScores);
    connect(listScores->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { listScoresColumnClick(column); });

    panelWebscore = new QWidget(this);
    panelWebscore->setObjectName(QStringLiteral("panelWebscore"));
    panelWebscore->resize(kListWidth, kWebscoreHeight);
    panelWebscore->hide();
    bttSendResults = new QPushButton(panelWebscore);
    bttSendResults->setObjectName(QStringLiteral("bttSendResults"));
    bttSendResults->setGeometry(0, 1, 169, 25);
    connect(bttSendResults, &QPushButton::clicked, this, [this] { bttSendResultsClick(); });
}

void TfrmScores::FormCreate()
{
    FLastGameIndex = -1;
    if (FHost.SysComp) {
        FStoredPlace = TStoredPlace(QPoint(FHost.SysComp->ReadRegInt(QString(), kLeft, 300),
                                           FHost.SysComp->ReadRegInt(QString(), kTop, 10)));
        FBigWindow = FHost.SysComp->ReadRegBool(QString(), kBig, true);
    }
    // Places the window too, now that its size is known.
    ApplyWindowState();
    if (FHost.LangSupport)
        FHost.LangSupport->ProcStrings(objectName());
    FLastBonus = 0;
}

void TfrmScores::FormDestroy()
{
    if (!FHost.SysComp)
        return;
    const QPoint place = FStoredPlace.ToStore(this);
    try {
        FHost.SysComp->SaveRegInt(QString(), kLeft, place.x());
        FHost.SysComp->SaveRegInt(QString(), kTop, place.y());
        FHost.SysComp->SaveRegBool(QString(), kBig, FBigWindow);
    } catch (const EPlkError &) {
        // Nothing more can be done on the way out.
    }
}

void TfrmScores::KeepWindowOnScreen()
{
    // The place of the client area, as the main window keeps its own. A window on the screen
    // stays where it stands (where the player moved it, or beside the main window).
    if (isVisible())
        FStoredPlace.Keep(this);
    else
        FStoredPlace.Apply(this);
}

QSize TfrmScores::OuterSize() const
{
    return size() + FrameExtra;
}

void TfrmScores::PlaceValue(QLabel *label, const QRect &spot)
{
    const int needed = label->fontMetrics().horizontalAdvance(label->text()) + 1;
    const int width = qMax(spot.width(), needed);
    label->setGeometry(spot.right() + 1 - width, spot.y(), width, spot.height());
}

void TfrmScores::PlaceValues()
{
    QLabel *values[] = {lbl1, lbl2, lbl3, lbl4};
    for (int i = 0; i < 4; ++i)
        PlaceValue(values[i], FValueSpots[i]);
}

void TfrmScores::ApplyWindowState()
{
    panelList->setVisible(FBigWindow);
    bttSwitchState->setIcon(SwitchIcon(FBigWindow ? "SWITCHDOWN" : "SWITCHLEFT"));
    QSize outer;
    if (FBigWindow) {
        // The statistics in two columns of two, the table below them.
        panelMain->setGeometry(4, 4, 300, 36);
        bttSwitchState->move(310, 4);
        lblTit1->setGeometry(4, 4, 115, 13);
        lblTit2->setGeometry(4, 20, 115, 13);
        lblTit3->setGeometry(140, 4, 115, 13);
        lblTit4->setGeometry(140, 20, 115, 13);
        FValueSpots[0] = QRect(97, 4, 32, 13);
        FValueSpots[1] = QRect(97, 20, 32, 13);
        FValueSpots[2] = QRect(258, 4, 32, 13);
        FValueSpots[3] = QRect(258, 20, 32, 13);
        panelList->setGeometry(4, 43, kListWidth, kListHeight);
        panelWebscore->setGeometry(4, 36 + kListHeight + 12, kListWidth, kWebscoreHeight);
        outer = QSize(348, 275 + (FWebscoreVisible ? kWebscoreHeight : 0));
    } else {
        // The statistics in one column of four, no table.
        panelMain->setGeometry(4, 4, 170, 68);
        bttSwitchState->move(178, 4);
        lblTit1->setGeometry(4, 4, 115, 13);
        lblTit2->setGeometry(4, 20, 115, 13);
        lblTit3->setGeometry(4, 36, 115, 13);
        lblTit4->setGeometry(4, 52, 115, 13);
        FValueSpots[0] = QRect(130, 4, 32, 13);
        FValueSpots[1] = QRect(130, 20, 32, 13);
        FValueSpots[2] = QRect(130, 36, 32, 13);
        FValueSpots[3] = QRect(130, 52, 32, 13);
        panelList->setGeometry(4, 60, kListWidth, kListHeight);
        panelWebscore->setGeometry(4, 68 + 8, 200, kWebscoreHeight);
        outer = QSize(212, FWebscoreVisible ? 105 + kWebscoreHeight : 100);
    }
    PlaceValues();
    panelWebscore->setVisible(FWebscoreVisible);
    setFixedSize(outer - FrameExtra);
    // A larger window may reach over the screen's edge.
    KeepWindowOnScreen();
}

void TfrmScores::bttSwitchStateClick()
{
    FBigWindow = !FBigWindow;
    ApplyWindowState();
}

int TfrmScores::EntryOf(const QTreeWidgetItem *item)
{
    return item ? qBound(0, item->data(0, Qt::UserRole).toInt(), kSpillRow) : 0;
}

QString TfrmScores::DateCell(TDateTime value) const
{
    QDate date, today;
    QTime time, now;
    if (!SplitDateTime(value, date, time))
        return QString();
    const QLocale locale;
    const TDateTime clock = FHost.Now ? FHost.Now() : NowLocal();
    if (SplitDateTime(clock, today, now) && date == today)
        return locale.toString(time, TimeOfDayFormat(locale));
    return locale.toString(date, QLocale::ShortFormat);
}

void TfrmScores::UpdateScores(const TGameType *gameType, int lastIndex, int bonus)
{
    if (!gameType)
        return;
    TScoreList scores = gameType->Score();
    FShownColumns = gameType->NrColumnsOrig();
    FShownRows = gameType->NrRowsOrig();
    FShownColors = gameType->NrOfColors();

    FLastBonus = bonus;
    if (lastIndex != -2)
        FLastGameIndex = lastIndex >= 0 && lastIndex <= kSpillRow ? lastIndex : -1;
    lbl1->setText(QString::number(scores.GamesPlayed));

    const bool webscore = FHost.WebScoreURL && !FHost.WebScoreURL().isEmpty();
    if (webscore != FWebscoreVisible) {
        // The window's height depends on the panel.
        FWebscoreVisible = webscore;
        ApplyWindowState();
    }

    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const auto average = [&](qint32 sum) {
        return locale.toString(scores.GamesPlayed == 0 ? 0.0 : double(sum) / scores.GamesPlayed, 'f', 2);
    };
    lbl2->setText(average(scores.SumStonesLeft));
    lbl3->setText(average(scores.SumTime));
    lbl4->setText(QString::number(scores.GamesUnfinished));
    PlaceValues();

    listScores->clear();
    // The spill row is listed only right after the game that landed there.
    const int examined = lastIndex == kSpillRow ? kEntriesShown + 1 : kEntriesShown;
    QList<QTreeWidgetItem *> rows;
    // Games played with a hint carry a mark after the player's name; the marks are kept beside
    // the score file.
    const std::vector<THintMark> hints = ReadHintMarks(gameType->ScoreFileName());
    QString hintMark = Text(kTextHintMark);
    if (hintMark.isEmpty())
        hintMark = LoadText(ProgramModule, kTextHintMark); // a language file older than the mark
    for (int i = 0; i < examined; ++i) {
        const TScoreEntry &e = scores.Entries[size_t(i)];
        if (e.Points <= 0)
            continue;
        const QString player = HasHintMark(hints, e) ? e.Player + QLatin1Char(' ') + hintMark : e.Player;
        auto *row = new QTreeWidgetItem(QStringList{
            i == kSpillRow ? QStringLiteral("*") : QString::number(i + 1), player, QString::number(e.Points),
            DateCell(e.Date), QString::number(e.StonesLeft), QString::number(e.Time), QString::number(e.BestMove)});
        row->setData(0, Qt::UserRole, i);
        rows.append(row);
    }
    listScores->addTopLevelItems(rows);

    FShownScores = scores;
    listScores->viewport()->update();
}

int TfrmScores::listScoresCompare(const QTreeWidgetItem *item1, const QTreeWidgetItem *item2, int column) const
{
    const int i1 = EntryOf(item1), i2 = EntryOf(item2);
    const TScoreEntry &a = FShownScores.Entries[size_t(i1)];
    const TScoreEntry &b = FShownScores.Entries[size_t(i2)];
    switch (column) {
    case 0: return Compare(i1, i2);
    case 1: {
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        const int c = collator.compare(a.Player, b.Player);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case 2: return Compare(a.Points, b.Points);
    case 3: return Compare(DateKey(b.Date), DateKey(a.Date)); // newest first
    case 4: return Compare(a.StonesLeft, b.StonesLeft);
    case 5: return Compare(a.Time, b.Time);
    case 6: return Compare(b.BestMove, a.BestMove); // largest first
    default: return 0;
    }
}

void TfrmScores::listScoresColumnClick(int column)
{
    // Each column has its one direction: a second click gives the same order.
    QList<QTreeWidgetItem *> rows;
    while (listScores->topLevelItemCount() > 0)
        rows.append(listScores->takeTopLevelItem(0));
    std::stable_sort(rows.begin(), rows.end(), [this, column](const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
        return listScoresCompare(a, b, column) < 0;
    });
    listScores->addTopLevelItems(rows);
}

// ---- Publication --------------------------------------------------------------------------

void TfrmScores::ShowError(const QString &message)
{
    if (FHost.ShowError)
        FHost.ShowError(message);
    else
        ShowMessageBox(isVisible() ? this : parentWidget(), QMessageBox::Critical, QCoreApplication::applicationName(),
                       message);
}

void TfrmScores::bttSendResultsClick()
{
    // One press, one request: a press while one is under way adds nothing.
    if (Publishing())
        return;
    if (FLastGameIndex < 0) {
        ShowError(Text(kTextPublishPlayFirst));
        emit PublishDone();
        return;
    }
    FPublishing = true;
    bttSendResults->setEnabled(false);
    setCursor(Qt::WaitCursor);

    // Everything the request and the result page need is taken now: a game recorded while the
    // service answers does not mix into this publication.
    TPublication publication;
    publication.Entry = FShownScores.Entries[size_t(FLastGameIndex)];
    publication.Bonus = FLastBonus;
    publication.GameName = FHost.GameName ? FHost.GameName() : QString();
    publication.Columns = FShownColumns;
    publication.Rows = FShownRows;
    publication.Colors = FShownColors;
    FBase = FHost.WebScoreURL ? FHost.WebScoreURL() : QString();

    QString complaint;
    const QString record = ScoreRecord(publication, &complaint);
    if (!complaint.isEmpty()) {
        if (FHost.ShowMessage)
            FHost.ShowMessage(complaint);
        else
            ShowMessageBox(this, QMessageBox::NoIcon, QCoreApplication::applicationName(), complaint);
    }

    if (!FRequest) {
        FRequest = new TWebScoreRequest(this);
        connect(FRequest, &TWebScoreRequest::Answered, this, [this](const QUrl &page) { AnswerArrived(page); });
        connect(FRequest, &TWebScoreRequest::Failed, this, [this] { TransmissionFailed(); });
    }
    if (!FRequest->Send(FBase, publication.GameName, record, FHost.AnswerTimeoutMs))
        TransmissionFailed();
}

void TfrmScores::AnswerArrived(const QUrl &page)
{
    // The page is opened as one address, never through a command line.
    if (page.isEmpty()) {
        PageOpened(false);
        return;
    }
    if (FHost.OpenUrl) {
        PageOpened(FHost.OpenUrl(page));
        return;
    }
    // Whether a browser could be started is known a moment later; the button stays disabled
    // until then.
    OpenInBrowser(page, this, [this](bool opened) { PageOpened(opened); });
}

void TfrmScores::PageOpened(bool opened)
{
    // The result has reached the service either way: the player is told so, and when no browser
    // shows the page, also that.
    if (opened)
        ShowInfo(Text(kTextPublished));
    else
        ShowError(Text(kTextResultPageFailed) + FBase + QLatin1Char('.') + QStringLiteral("\n\n") + Text(kTextPublishedNoPage));
    EndPublishing();
}

void TfrmScores::ShowInfo(const QString &message)
{
    if (FHost.ShowInfo)
        FHost.ShowInfo(message);
    else
        ShowMessageBox(isVisible() ? this : parentWidget(), QMessageBox::Information, QCoreApplication::applicationName(),
                       message);
}

void TfrmScores::TransmissionFailed()
{
    ShowError(Text(kTextPublishFailed) + QLatin1Char(' ') + FBase + QLatin1Char('.'));
    EndPublishing();
}

void TfrmScores::EndPublishing()
{
    FPublishing = false;
    bttSendResults->setEnabled(true);
    unsetCursor();
    emit PublishDone();
}

} // namespace plk
