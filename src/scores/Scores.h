#pragma once
// The score window: the current game type's score list with four statistics, a table of the best
// games that sorts by any column and draws the last game's row in red, a big and a small state,
// and the button that publishes the last result on the game type's web score service.

#include "engine/EngineTypes.h"
#include "gametype/ScoreList.h"
#include "scores/WebScore.h"
#include "scores/WebScoreRequest.h"
#include "system/WindowPlace.h"

#include <QPointer>
#include <QTreeWidget>
#include <QWidget>

#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

namespace plk {

class TGameType;
class TLangSupport;
class TSysComp;

// What the window needs of the one that opens it: what it reads from the main window, and
// replaceable pieces, so that the window can be driven without a person or a browser.
struct TScoresHost {
    // Settings ("Score-Left", "Score-Top", "Grosses Score-Fenster").
    TSysComp *SysComp = nullptr;
    // Texts by number and the translation of the window.
    TLangSupport *LangSupport = nullptr;
    // The current game type's web score address and name, read when they are needed.
    std::function<QString()> WebScoreURL;
    std::function<QString()> GameName;

    // Opens an address in the user's web browser; false when that could not be done.
    std::function<bool(const QUrl &address)> OpenUrl;
    // The error messages of the publication (instead of a message box with an error icon).
    std::function<void(const QString &message)> ShowError;
    // A plain message (the checksum table's complaint).
    std::function<void(const QString &message)> ShowMessage;
    // The note that the result has been published (instead of a message box with an
    // information icon).
    std::function<void(const QString &message)> ShowInfo;
    // The date and time now, to tell today's entries; the local clock unless replaced.
    std::function<TDateTime()> Now;
    // How long the service may take to answer in all.
    int AnswerTimeoutMs = 30000;
};

// The table: rows drawn by the window itself (the row of the last game in red).
class TScoreListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TScoreListView(QWidget *parent = nullptr);
    // The entry index whose row is drawn in red; -1 for none.
    std::function<int()> MarkedEntry;

protected:
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

class TfrmScores : public QWidget {
    Q_OBJECT
public:
    // Created hidden; takes its place and state from the settings and its texts from the language.
    explicit TfrmScores(TScoresHost host, QWidget *parent = nullptr);
    ~TfrmScores() override;

    // Refills the window from the game type's score list. lastIndex: the entry of the game just
    // recorded (0 to 10), -1 for none, -2 to keep the one the window marks. bonus: the board's
    // bonus points now. A null game type leaves the window as it is.
    void UpdateScores(const TGameType *gameType, int lastIndex, int bonus);
    // Lays the window out for BigWindow and the visibility of the publishing panel.
    void ApplyWindowState();

    // Handlers.
    void bttSwitchStateClick();
    void listScoresColumnClick(int column);
    // Below zero when the first row's entry goes before the second's in that column's order.
    int listScoresCompare(const QTreeWidgetItem *item1, const QTreeWidgetItem *item2, int column) const;
    // Starts the publication of the last game; PublishDone follows when it has ended, whatever
    // the outcome.
    void bttSendResultsClick();

    bool BigWindow() const { return FBigWindow; }
    int LastGameIndex() const { return FLastGameIndex; }
    int LastBonus() const { return FLastBonus; }
    const TScoreList &ShownScores() const { return FShownScores; }
    // The entry index a row of the table shows.
    static int EntryOf(const QTreeWidgetItem *item);
    // The window's size with the frame of a small-caption tool window around it, which is what
    // the layout was drawn for: the client area is this less 8 × 24.
    QSize OuterSize() const;
    static constexpr QSize FrameExtra{8, 24};
    // Publishing has started and not yet ended.
    bool Publishing() const { return FPublishing; }

    QFrame *panelMain = nullptr;
    QLabel *lblTit1 = nullptr;
    QLabel *lblTit2 = nullptr;
    QLabel *lblTit3 = nullptr;
    QLabel *lblTit4 = nullptr;
    QLabel *lbl1 = nullptr;
    QLabel *lbl2 = nullptr;
    QLabel *lbl3 = nullptr;
    QLabel *lbl4 = nullptr;
    QToolButton *bttSwitchState = nullptr;
    QWidget *panelList = nullptr;
    TScoreListView *listScores = nullptr;
    QWidget *panelWebscore = nullptr;
    QPushButton *bttSendResults = nullptr;

    // Where the window is kept between runs.
    TStoredPlace &StoredPlace() { return FStoredPlace; }

signals:
    void PublishDone();

private:
    void FormCreate();
    void FormDestroy();
    void BuildForm();
    // Puts the window at its stored place, or as near to it as keeps it on a screen.
    void KeepWindowOnScreen();
    QString Text(int id) const;
    void ShowError(const QString &message);
    void ShowInfo(const QString &message);
    // A value label keeps its right edge and grows to the left when its text needs more room.
    void PlaceValue(QLabel *label, const QRect &spot);
    void PlaceValues();
    QString DateCell(TDateTime date) const;
    // The service has answered: its result page goes to the browser (an empty page is none).
    void AnswerArrived(const QUrl &page);
    // Text 436 with the base address, and the end of the publication.
    void TransmissionFailed();
    // The browser has been asked for the result page: the end of a publication that got through.
    void PageOpened(bool opened);
    void EndPublishing();

    TScoresHost FHost;
    bool FBigWindow = true;
    int FLastGameIndex = -1;
    int FLastBonus = 0;
    TScoreList FShownScores;
    // What publishing needs of the shown game type, copied when it is shown: the main window
    // releases its game types with their boards.
    qint32 FShownColumns = 0;
    qint32 FShownRows = 0;
    qint32 FShownColors = 0;
    bool FWebscoreVisible = false;
    // "Score-Left" and "Score-Top": where the client area goes, whatever keeping it on a screen
    // makes of that; the player's moves change it.
    TStoredPlace FStoredPlace{QPoint(300, 10)};
    // Where the value labels stand in the current state.
    QRect FValueSpots[4];

    // The running publication.
    TWebScoreRequest *FRequest = nullptr;
    bool FPublishing = false;
    QString FBase;
};

} // namespace plk
