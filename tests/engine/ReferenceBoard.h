#pragma once
// The board's rules once more, written the slow and obvious way on plain data: every lookup is
// a scan over the tiles in child order, every membership test a scan over the removed list.
// The engine reaches the same results through its cell index; the tests play both side by side.

#include <array>
#include <cstddef>
#include <vector>

namespace plkref {

// Action types, as the engine numbers them.
enum RefAction : int {
    raBomb = 0,
    raRowLeft = 1,
    raRowRight = 2,
    raColumnUp = 3,
    raColumnDown = 4,
    raBonus = 5,
    raSplit = 6,
};

// Neighbour sides, in the order a group walk visits them.
enum RefSide : int { rsAbove = 0, rsLeft = 1, rsRight = 2, rsBelow = 3 };

struct RefTile {
    int Nummer = 0;
    int MyType = 0;
    bool IsAction = false;
    int ActionType = 0; // 0 for coloured tiles
    int Left = 0;
    int Top = 0;
};

// A displacement of one tile. Tile is the tile's id.
struct RefMove {
    int Tile = -1;
    int Count = 0;
    bool Vertical = false;
};

struct RefLogEntry {
    std::vector<int> Removed;
    std::vector<RefMove> Falls;
    std::vector<RefMove> Shifts;
};

// Tiles are known by their id: their place in the list handed to the constructor, which is
// also the initial child order.
class ReferenceBoard {
public:
    ReferenceBoard(int columns, int rows, int tileWidth, int tileHeight, const std::vector<RefTile> &tiles);

    int TileCount() const { return int(FTiles.size()); }
    const RefTile &Tile(int id) const { return FTiles[size_t(id)]; }
    // The tiles on the board, first to last.
    const std::vector<int> &Children() const { return FChildren; }
    bool OnBoard(int id) const;
    // The neighbour's id, or -1.
    int Neighbour(int id, int side) const { return FNeighbours[size_t(id)][size_t(side)]; }
    int UniNeighbours(int id) const;
    bool Playable(int id) const;
    // The last tile in child order whose rectangle holds the point, or -1.
    int TileAt(int x, int y) const;

    // Plays the tile; false (and nothing changes) when it is not playable.
    bool Click(int id);
    void Undo();
    int LogCount() const { return int(FLog.size()); }
    const RefLogEntry &LastLogEntry() const { return FLog.back(); }
    // The effect lists of the last move played, as collected before the move ran.
    const std::vector<std::vector<int>> &LastEffectLists() const { return FLastEffects; }

    bool IsGameOver() const { return FIsGameOver; }
    bool Won() const { return FWon; }
    bool Over() const { return FOver; }

private:
    void LinkNeighbours();
    bool NummerInRemoved(int id) const;
    int NummerCountInRemoved(int id) const;
    void CollectGroup(int t);
    void HitStone(size_t effect, int hit);
    void Explode(int t);
    void ClearRow(int t);
    void ClearColumn(int t);
    void SplitColumn(int t);
    std::vector<int> ColumnStones(int column, bool includeRemoved) const;
    void ComputeFalls();
    void ComputeShifts();
    void ApplyMove(const RefMove &m, int sign);
    void BringToFront(int id);
    void Detach(int id);
    void CheckEnd();

    int FColumns, FRows, FW, FH;
    std::vector<RefTile> FTiles;
    std::vector<int> FChildren;
    std::vector<std::array<int, 4>> FNeighbours;

    // The move being collected.
    std::vector<int> FRemoved;
    std::vector<RefMove> FFalls;
    std::vector<RefMove> FShifts;
    // Effect lists are only ever appended to while collecting, and one effect's list is filled
    // while effects it sets off add lists of their own: indices stay valid, references do not.
    std::vector<std::vector<int>> FEffects;

    std::vector<RefLogEntry> FLog;
    std::vector<std::vector<int>> FLastEffects;
    bool FIsGameOver = false;
    bool FWon = false;
    bool FOver = false;
};

} // namespace plkref
