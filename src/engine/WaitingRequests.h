#pragma once
// The game's one queue of requests that wait: the board hands it the clicks and undos made
// during its moves, the game session everything else it cannot take at once.

#include <QString>

#include <deque>
#include <optional>
#include <vector>

namespace plk {

class TStein;

// A request that comes while the game cannot take it waits, and runs once the game can, in the
// order the requests came. What waits, and for what:
// - while a dialog of the game is open (a question, a message, a result being recorded): every
//   request that would change the game, end it or open another window, until it has closed and
//   the board is still;
// - while the board deals, moves or takes back: the clicks and undos made meanwhile, which the
//   board plays as soon as the next move or undo ends, one after the other and ahead of all the
//   rest (an undo that empties the log drops them);
// - while the board is busy (in a deal, move or undo, or in one of its events): a new game, a
//   change of game and the close, until it is still, for releasing the board then would pull it
//   from under its own code.
// Nothing else waits: the windows open during a move, and redo is out of use meanwhile.
struct TWaitingRequest {
    enum TKind { Click, Undo, Restart, NewGame, ChangeGame, ReloadGame, Close, ShowScores, Config, About };
    TWaitingRequest() = default;
    TWaitingRequest(TKind kind, QString game = QString()) : Kind(kind), Game(std::move(game)) {}
    // A click (on the tile) or an undo made during the board's deal, move or undo.
    static TWaitingRequest AtEndOfMove(TKind kind, TStein *tile = nullptr)
    {
        TWaitingRequest request(kind);
        request.AtMoveEnd = true;
        request.Stein = tile;
        return request;
    }
    // A click on the n-th tile of the board, counted from 1.
    static TWaitingRequest ClickOn(int n)
    {
        TWaitingRequest request(Click);
        request.Tile = n;
        return request;
    }

    TKind Kind = Click;
    // Made during the board's deal, move or undo (a Click or an Undo): the board plays it. An
    // Undo kept for a dialog asks about Shift again when it runs, as the key does.
    bool AtMoveEnd = false;
    // Click: the tile the board was clicked on (AtMoveEnd); otherwise the tile's place in the
    // board's child order from 1, as a remote move names it, looked up when the click runs.
    TStein *Stein = nullptr;
    int Tile = 0;
    // ChangeGame, ReloadGame: the game's name.
    QString Game;
};

class TWaitingRequests {
public:
    // Keeps a request behind those waiting. A window about to close takes nothing more; one
    // waiting window of each kind is enough, however often it was asked for; of the requests that
    // replace the game only the newest counts, and a close ends them all. None of this touches
    // the clicks and undos at a move's end: they belong to the running move.
    void Keep(TWaitingRequest request);
    // The oldest click or undo for the end of the board's move, taken out.
    std::optional<TWaitingRequest> TakeAtMoveEnd() { return Take(true); }
    // The oldest of the other requests, taken out.
    std::optional<TWaitingRequest> TakeNext() { return Take(false); }
    bool HasNext() const;
    // The clicks and undos for the end of the board's move go: the board's tiles are going, or an
    // undo has emptied its log.
    void DropAtMoveEnd();
    // The clicks and undos for the end of the board's move, oldest first.
    std::vector<TWaitingRequest> AtMoveEnd() const;

private:
    std::optional<TWaitingRequest> Take(bool atMoveEnd);

    std::deque<TWaitingRequest> FRequests;
};

} // namespace plk
