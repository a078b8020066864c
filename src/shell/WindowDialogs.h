#pragma once
// The windows and dialogs the main window opens: the score window, the configuration and about
// dialogs, the player dialog, the help window and the popup texts. Each is made on first need,
// translated with the main window, and goes with it.

#include "dialogs/Config.h"
#include "i18n/LangSupp.h"
#include "scores/Scores.h"

#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>

class QDialog;
class QWidget;

namespace plk {

class TfrmAbout;
class TfrmHelp;
class TfrmPopupText;
class TfrmUser;
class TGameSession;
class TWindowFit;

// What the dialogs are given of the window they belong to; they reach nothing else of it.
struct TDialogsHost {
    // Their parent; the score window goes beside it, an error box over it while it shows.
    QWidget *Window = nullptr;
    // The game being played: its type, board and names, and the row a result is about to take.
    // Every dialog of the game runs through its RunModal, so that requests wait meanwhile.
    TGameSession *Session = nullptr;
    TSysComp *SysComp = nullptr;
    TLangSupport *LangSupport = nullptr;
    // The window's zoom factor, which the dialogs follow.
    std::function<qreal()> Zoom;
    // The window's settings as the configuration dialog shows and changes them.
    TCfgHost Config;
    // Stand-ins for the person in front of the dialogs (tests); unset, the dialogs ask.
    std::function<bool()> ConfirmGiveUp;
    std::function<bool(QString &name, QString &mail)> AskPlayer;
    std::function<bool(const QString &address)> OpenAddress;
    TScoresHost Scores;
};

class TWindowDialogs {
public:
    explicit TWindowDialogs(TDialogsHost host);
    ~TWindowDialogs() { CloseWindows(); }
    TWindowDialogs(const TWindowDialogs &) = delete;
    TWindowDialogs &operator=(const TWindowDialogs &) = delete;

    // Made hidden on first need.
    TfrmScores *Scores();
    // Refreshes the score window, if there is one, for the current game: row is the entry to
    // mark, -1 none, -2 the one marked before. A hidden score window stays hidden.
    void RefreshScores(int row);
    void ShowScores();
    // Runs the dialogs modally through the session's RunModal.
    void RunConfig();
    void RunAbout();
    // The help window in front, showing the current language's help file with the tiles of the
    // game being played.
    void ShowHelp();
    // The help window at a page of the book ("designer.html").
    void ShowHelpPage(const QString &page);
    void CloseHelp();
    void ShowPopupText(const QString &text);
    // The same over a part of the screen (see TfrmPopupText::ShowTextOver).
    void ShowPopupTextOver(const QString &text, const QRect &area, bool beside);
    // An error message in a message box, run like every dialog of the game.
    void ShowError(const QString &message);
    // Whether the player gives the game up.
    bool AskGiveUp();
    // Asks for the player's name and mail before a result is recorded; true when confirmed.
    bool AskPlayer(QString &name, QString &mail);
    // Every dialog made so far in the current language.
    void Translate();
    // The score window (which keeps its place in the settings on its way out and may still be
    // publishing) and the help window go, before the game they show.
    void CloseWindows();

    // The main window's zoom changed: the open windows follow it.
    void Rezoom();

    // The help file the current language names.
    QString HelpFileName = BuiltinHelpFile;
    // That file, found beside the program or in the save folder; empty when there is none.
    QString HelpFilePath() const;

    // Each once it has been made; none before.
    TfrmScores *ScoreWindow() const;
    TfrmCfg *CfgDialog() const;
    TfrmAbout *AboutDialog() const;
    TfrmUser *UserDialog() const;
    TfrmHelp *HelpWindow() const;
    TfrmPopupText *Popup() const;

private:
    // The popup window, made on first need.
    TfrmPopupText *PopupWindow();
    // Runs a dialog modally, as a dialog of the game.
    void RunModal(QDialog *dialog);

    TDialogsHost FHost;
    std::function<bool(QString &name, QString &mail)> FAskPlayer;
    QPointer<TfrmScores> FScores;
    QPointer<TfrmCfg> FCfgDialog;
    QPointer<TfrmAbout> FAboutDialog;
    QPointer<TfrmUser> FUserDialog;
    QPointer<TfrmHelp> FHelpWindow;
    QPointer<TfrmPopupText> FPopup;
    // Zooms every window as it opens and keeps it inside the screen.
    TWindowFit *FFit = nullptr;
};

} // namespace plk
