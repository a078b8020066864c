#pragma once
// What a screen reader hears of the game: the board is one element named by the window, whose
// value is the tile under the keyboard frame (its colour, column, row and the size of the group
// a click there takes), told again whenever it changes.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <functional>
#include <initializer_list>
#include <vector>

namespace plk {

class TBoardWidget;
class TSpielfeld;

// The texts a description is made of, by number, in the current language.
using TTextSource = std::function<QString(int id)>;

// A text with "%s" places, filled in order.
QString FillText(QString text, std::initializer_list<QString> values);

// A tile colour's name (type from 0), or the words for an action tile.
QString ColourName(int type, bool action, const TTextSource &text, bool colourNamed);

// The tiles left of each colour, as a screen reader says them: "Green 12, Red 3, ...".
QString DescribeCounts(const std::vector<int> &counts, const TTextSource &text, bool colourNamed);

// The cell's description: "<colour>, column <c>, row <r>, group of <n>", columns and rows
// counted from 1 at the top left. colourNamed: the built-in game's colours have names, other
// game types' are numbered.
QString DescribeCell(TSpielfeld *board, QPoint cell, const TTextSource &text, bool colourNamed);

// Gives the board widget its accessible value and tells assistive technology when it changes.
// Made once per board widget, which owns it.
class TBoardSpeech : public QObject {
public:
    TBoardSpeech(TBoardWidget *view, TTextSource text, std::function<bool()> colourNamed);
    // The description of the cell under the keyboard frame; empty without a board.
    QString Value() const;
    // The one made for this widget, if any.
    static TBoardSpeech *Of(const QObject *view);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Announce();

    QPointer<TBoardWidget> FView;
    TTextSource FText;
    std::function<bool()> FColourNamed;
    QString FLastValue;
    bool FQueued = false;
};

} // namespace plk
