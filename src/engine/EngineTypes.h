#pragma once
// Small value types shared by the board, its tiles, the move log and the game type.

#include "media/KeyColour.h"
#include "platform/Events.h"

#include <QColor>
#include <QtGlobal>
#include <functional>

namespace plk {

// Colours are 0x00BBGGRR: red in the low byte.
using TColor = quint32;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clBlack = 0x000000;
inline QColor ToQColor(TColor c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

enum TDrawType : quint8 {
    dtShowBack = 0, // tiles drawn transparently over the background picture
    dtHideBack = 1, // each tile first fills its cell with the background colour
};

enum TActionType : quint8 {
    atBomb = 0,
    atRowLeft = 1,
    atRowRight = 2,
    atColumnUp = 3,
    atColumnDown = 4,
    atBonus = 5,
    atSplit = 6,
};
constexpr int ActionTypeCount = 7;

struct TActionTiles {
    bool ActionTilesEnabled = false;
    quint8 ActionTypes = 0; // bit k: action type k may appear
    qint32 ActionTileChance = 0;
};


struct TActionInfo {
    bool IsAction = false;
    quint8 ActionType = atBomb;
    qint32 Reserved = 0; // carried in the tile record, never set
};

// Date-time values: days since 30 December 1899, the fraction being the time of day.
using TDateTime = double;

} // namespace plk

namespace plk {

class TImageList;

struct TRemovalAnimation {
    bool AnimateRemoval = false;    // picture animation instead of the shrinking
    bool AnimateUndo = false;       // with AnimateRemoval: undo plays it backwards
    bool AnimationPerColor = false; // one picture sequence per colour
    qint32 AnimationFrames = 0;     // pictures per sequence
    const TImageList *Animations = nullptr;
};

} // namespace plk
