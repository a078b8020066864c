#pragma once
// Pause: the board is covered, so that nothing of its tiles can be seen, and its clock stands
// still until the player presses any key or clicks. P pauses; hiding the window by Esc or
// minimising it pauses too when the player has chosen so.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace plk {

class TSpielfeld;

// What covers the board while the game is paused.
class TPauseCover : public QWidget {
    Q_OBJECT
public:
    explicit TPauseCover(QWidget *parent);
    void SetTexts(const QString &title, const QString &line);
    QString Title() const { return FTitle; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString FTitle;
    QString FLine;
};

class TGamePause : public QObject {
    Q_OBJECT
public:
    // window: the game's window, whose keys and clicks end the pause; boardPanel: what the cover
    // covers. board gives the board being played (none between games); pauseWhenHidden whether
    // hiding or minimising the window pauses the game.
    TGamePause(QWidget *window, QWidget *boardPanel, std::function<TSpielfeld *()> board,
               std::function<bool()> pauseWhenHidden);
    ~TGamePause() override;

    // Covers the board and stops its clock; false (and nothing changes) when the game cannot be
    // paused: during the deal, after its end, or paused already.
    bool Pause();
    // Uncovers the board and lets the clock go on.
    void Resume();
    bool Paused() const { return FPaused; }
    // The texts on the cover, in the current language.
    void SetTexts(const QString &title, const QString &line);
    // The board is about to go: the cover goes with it.
    void BoardReleased();
    TPauseCover *Cover() const { return FPaused ? FCover.data() : nullptr; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Whether the event comes to our window (and not to a dialog or another window).
    bool InWindow(QObject *watched) const;

    QWidget *FWindow;
    QWidget *FPanel;
    std::function<TSpielfeld *()> FBoard;
    std::function<bool()> FPauseWhenHidden;
    QPointer<TPauseCover> FCover;
    bool FPaused = false;
    // The board whose clock stands, so that a game replaced meanwhile is not touched.
    TSpielfeld *FPausedBoard = nullptr;
    QString FTitle;
    QString FLine;
};

} // namespace plk
