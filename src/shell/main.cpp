// The board window: the default game's board, played with the mouse, until the main window
// with its game types takes over.

#include "engine/Stein.h"
#include "shell/BoardWidget.h"
#include "shell/DemoPictures.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

using namespace plk;

namespace {

class TBoardWindow : public QWidget {
public:
    TBoardWindow()
    {
        setWindowTitle(QStringLiteral("Plinkora! divo razududuro"));
        MakeDemoTiles(FTiles, 25, 25);
        FBackground = MakeDemoBackground(8 * 25, 12 * 25);
        auto *layout = new QVBoxLayout(this);
        FView = new TBoardWidget(this);
        layout->addWidget(FView, 0, Qt::AlignCenter);
        auto *row = new QHBoxLayout;
        FPoints = new QLabel(this);
        auto *newGame = new QPushButton(QStringLiteral("&New"), this);
        FUndo = new QPushButton(QStringLiteral("&Undo"), this);
        row->addWidget(FPoints, 1);
        row->addWidget(FUndo);
        row->addWidget(newGame);
        layout->addLayout(row);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        connect(newGame, &QPushButton::clicked, this, [this] { NewGame(); });
        connect(FUndo, &QPushButton::clicked, this, [this] { Undo(); });
        auto shortcut = [this](const QKeySequence &key, auto slot) {
            connect(new QShortcut(key, this), &QShortcut::activated, this, slot);
        };
        shortcut(QKeySequence(Qt::Key_N), [this] { NewGame(); });
        shortcut(QKeySequence(Qt::Key_Z), [this] { Undo(); });
        shortcut(QKeySequence(Qt::SHIFT | Qt::Key_Z), [this] { Restart(); });
        shortcut(QKeySequence(Qt::Key_R), [this] { Restart(); });
        connect(&FClock, &QTimer::timeout, this, [this] { ShowPoints(); });
        FClock.start(1000);
    }

    void NewGame()
    {
        // A board is never released while its own animation runs.
        if (FBoard && FBoard->MoveInProgress())
            return;
        TSpielfeld *old = FBoard;
        FBoard = new TSpielfeld(this);
        FBoard->SetColumns(8);
        FBoard->SetRows(12);
        FBoard->SetNrOfColors(5);
        FBoard->SetSteinbreite(25);
        FBoard->SetSteinhoehe(25);
        FBoard->SetBallsList(&FTiles);
        FBoard->SetBackground(&FBackground);
        FBoard->SetBgColor(0);
        FBoard->SetDrawType(dtShowBack);
        TActionTiles action;
        action.ActionTilesEnabled = true;
        action.ActionTypes = 0x7F;
        action.ActionTileChance = 14;
        FBoard->SetActionTiles(action);
        FBoard->OnMoveDone = [this](TObject *) { ShowPoints(); };
        FBoard->OnWon = [this](TObject *) { FMessage = QStringLiteral("Board cleared!"); };
        FBoard->OnGameIsOver = [this](TObject *) { FMessage = QStringLiteral("Game over"); };
        FBoard->OnNoMovePossible = [this](TObject *) { FMessage = QStringLiteral("No luck there!"); ShowPoints(); };
        FBoard->OnMoveStart = [this](TObject *) { FMessage.clear(); };
        FView->SetBoard(FBoard);
        delete old;
        FMessage.clear();
        FBoard->NewGame();
        ShowPoints();
    }

private:
    void Undo()
    {
        // Shift held: take back every move.
        if (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier)
            Restart();
        else if (FBoard && FBoard->CanUndo())
            FBoard->Undo();
    }

    void Restart()
    {
        if (FBoard && FBoard->CanUndo())
            FBoard->Restart();
    }

    void ShowPoints()
    {
        if (!FBoard)
            return;
        FPoints->setText(QStringLiteral("Points: %1  %2").arg(FBoard->Points()).arg(FMessage));
        FUndo->setEnabled(FBoard->CanUndo());
    }

    TImageList FTiles;
    QImage FBackground;
    TBoardWidget *FView;
    QLabel *FPoints;
    QPushButton *FUndo;
    TSpielfeld *FBoard = nullptr;
    QString FMessage;
    QTimer FClock;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Plinkora! divo razududuro"));
    TBoardWindow window;
    window.show();
    QTimer::singleShot(0, &window, [&window] { window.NewGame(); });
    return app.exec();
}
