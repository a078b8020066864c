#pragma once
// The move log: one entry per move, holding the removed tiles and the displacements that were
// animated, so moves can be taken back and the game's figures computed.

#include "engine/Spielfeld.h"

#include <QString>
#include <memory>
#include <vector>

namespace plk {

struct TLogEntry {
    TLogEntry() = default;
    TLogEntry(TStoneList removed, TMoveList falls, TMoveList shifts, int bonus)
        : Removed(std::move(removed)), Falls(std::move(falls)), Shifts(std::move(shifts)), Bonus(bonus) {}
    // The removed tiles, off the board, held here until undo gives them back.
    TStoneList Removed;
    TMoveList Falls;  // animated first
    TMoveList Shifts; // animated second
    qint32 Bonus = 0;
};

class TGameLog {
public:
    explicit TGameLog(TSpielfeld *board) : FBoard(board) {}

    void Add(std::unique_ptr<TLogEntry> entry);
    void Delete(int index);
    int Count() const { return int(FEntries.size()); }
    TLogEntry *Items(int index) const { return FEntries[size_t(index)].get(); }
    int TotalBonus() const;
    bool LastGotBonus() const { return FLastGotBonus; }
    // Moves taken back, kept so that they can be played again until a new move is made; the one
    // taken back last is played again first.
    int RedoCount() const { return int(FRedo.size()); }
    void ClearRedo() { FRedo.clear(); }

    // The snapshot of the board's tiles and this log, in the "current.log" layout.
    QByteArray SaveToBytes() const;
    // Writes the snapshot to the file (replaced atomically). False when it could not be written.
    bool Save(const QString &fileName = QStringLiteral("current.log")) const;
    // Rebuilds the board and the log from the file. False when the file is missing, holds no
    // tiles, or is cut short or damaged; the board is then left as it was.
    bool Read(const QString &fileName = QStringLiteral("current.log"));

private:
    friend class TSpielfeld;
    TSpielfeld *FBoard;
    std::vector<std::unique_ptr<TLogEntry>> FEntries;
    std::vector<std::unique_ptr<TLogEntry>> FRedo;
    bool FLastGotBonus = false;
};

} // namespace plk
