/*
 * Writes a game to a flat byte stream and rebuilds a board from one. The stream holds the tiles
 * still on the board, then for each log entry its removed tiles, falls and shifts. Reading runs in
 * stages: parse into local lists, put every tile on the cell its Nummer stands for, replay the
 * entries, compare the outcome with the listed board tiles. The live tiles and log are replaced
 * only after the last check, so a new check belongs before that point.
 */
#include "engine/GameLog.h"

#include "engine/Stein.h"
#include "platform/AtomicFile.h"
#include "platform/ByteReader.h"
#include "platform/FileRead.h"

#include <QFile>
#include <unordered_map>

namespace plk {

namespace {

// A snapshot of even the largest board stays far below this; anything bigger is not ours.
constexpr qint64 MaxSnapshotBytes = qint64(512) << 20;
// The smallest tile record: three numbers, two minimal BMP images (file header, core header,
// one padded row) and the action info.
constexpr qint64 MinTileRecord = 12 + 2 * (14 + 12 + 4) + 8;
// Two 32-bit numbers and one flag byte: 4 + 4 + 1.
constexpr qint64 MoveRecordSize = 9;

void AppendMoves(QByteArray &out, const TMoveList &moves)
{
    AppendInt32(out, qint32(moves.size()));
    for (const TStoneMove &m : moves) {
        // Nummers start at 1, so 0 names no tile, and ReadSnapshot rejects a move that carries it.
        AppendInt32(out, m.Stein ? m.Stein->Nummer() : 0);
        AppendInt32(out, m.Count);
        out.append(char(m.Vertical ? 1 : 0));
    }
}

// A move as read, naming its tile by Nummer because pointers can be looked up only once all tiles
// are known.
struct RawMove {
    qint32 Nummer;
    qint32 Count;
    bool Vertical;
};

// Bounds a count by the bytes left after it, before anything is allocated for it. With 20 bytes
// left and records of 9, 20 / 9 gives 2, so a count of 3 fails. Dividing avoids the overflow a
// product could have.
bool ReadCount(TByteReader &in, qint64 minRecord, qint32 &count)
{
    return in.ReadInt32(count) && count >= 0 && qint64(count) <= in.Remaining() / minRecord;
}

bool ReadMoves(TByteReader &in, std::vector<RawMove> &moves)
{
    qint32 count;
    if (!ReadCount(in, MoveRecordSize, count))
        return false;
    moves.resize(size_t(count));
    for (RawMove &m : moves) {
        quint8 vertical;
        if (!in.ReadInt32(m.Nummer) || !in.ReadInt32(m.Count) || !in.ReadByte(vertical) || vertical > 1)
            return false;
        m.Vertical = vertical == 1;
    }
    return true;
}

} // namespace

void TGameLog::Add(std::unique_ptr<TLogEntry> entry)
{
    // Read before the move below, which leaves entry null.
    FLastGotBonus = entry->Bonus > 0;
    FEntries.push_back(std::move(entry));
}

void TGameLog::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    FEntries.erase(FEntries.begin() + index);
}

int TGameLog::TotalBonus() const
{
    int total = 0;
    for (const auto &e : FEntries)
        total += e->Bonus;
    return total;
}

QByteArray TGameLog::SaveToBytes() const
{
    QByteArray out;
    // This count must match the number of tiles the loop writes, since the reader finds the log by
    // it.
    AppendInt32(out, FBoard->StonesLeft());
    for (TStein *t = FBoard->FirstChild(); t; t = TSpielfeld::NextChild(t))
        t->Save(out);
    AppendInt32(out, Count());
    for (const auto &e : FEntries) {
        AppendInt32(out, qint32(e->Removed.size()));
        for (const TStein *t : e->Removed)
            t->Save(out);
        AppendMoves(out, e->Falls);
        AppendMoves(out, e->Shifts);
    }
    return out;
}

bool TGameLog::Save(const QString &fileName) const
{
    return WriteFileAtomically(fileName, SaveToBytes());
}

bool TGameLog::Read(const QString &fileName)
{
    QByteArray data;
    if (ReadRegularFile(fileName, MaxSnapshotBytes, data) != TFileRead::Ok)
        return false;
    return FBoard->ReadSnapshot(data);
}

// The snapshot holds no positions: they are rebuilt by dealing every tile to the cell its
// Nummer was dealt to and replaying the logged moves. Anything that does not fit together
// (unknown or repeated Nummers, a move that leaves the board, a tile set that disagrees with
// the replay) rejects the file and leaves the board as it was.
bool TSpielfeld::ReadSnapshot(const QByteArray &data)
{
    // A running move still refers to the current tiles, and zero columns would divide by zero in
    // the placement below.
    if (FMoveInProgress || FColumns <= 0 || FRows <= 0)
        return false;
    TByteReader in(data);
    std::vector<std::unique_ptr<TStein>> tiles;
    // tiles owns each new tile while the target list gets a plain pointer, which stays valid when
    // the unique_ptr is moved.
    auto readTiles = [&](qint32 count, TStoneList &into) {
        for (qint32 i = 0; i < count; ++i) {
            auto t = std::unique_ptr<TStein>(new TStein(this));
            if (!t->Read(in))
                return false;
            into.push_back(t.get());
            tiles.push_back(std::move(t));
        }
        return true;
    };

    qint32 boardCount;
    // Unlike ReadCount this refuses zero too: a snapshot without a tile on the board is not
    // loaded.
    if (!in.ReadInt32(boardCount) || boardCount <= 0 || qint64(boardCount) > in.Remaining() / MinTileRecord)
        return false;
    TStoneList boardTiles;
    if (!readTiles(boardCount, boardTiles))
        return false;

    struct RawEntry {
        TStoneList Removed;
        std::vector<RawMove> Falls, Shifts;
    };
    qint32 entryCount;
    // The smallest entry is three zero counts of 4 bytes each.
    if (!ReadCount(in, 12, entryCount))
        return false;
    std::vector<RawEntry> entries(static_cast<size_t>(entryCount));
    for (RawEntry &e : entries) {
        qint32 removedCount;
        if (!ReadCount(in, MinTileRecord, removedCount) || !readTiles(removedCount, e.Removed)
            || !ReadMoves(in, e.Falls) || !ReadMoves(in, e.Shifts))
            return false;
    }

    // Every tile has its own Nummer, and that Nummer names a cell it was dealt to.
    const qint64 cells = qint64(FRows) * FColumns;
    std::unordered_map<qint32, TStein *> byNummer;
    byNummer.reserve(tiles.size());
    for (const auto &t : tiles) {
        if (t->Nummer() < 1 || t->Nummer() > cells || !byNummer.emplace(t->Nummer(), t.get()).second)
            return false;
        // With 10 columns, Nummer 23 gives index 22, hence column 2 and row 2, counted from 0.
        const int index = t->Nummer() - 1;
        t->FLeft = (index % FColumns) * FSteinbreite;
        t->FTop = (index / FColumns) * FSteinhoehe;
        t->FWidth = FSteinbreite;
        t->FHeight = FSteinhoehe;
    }

    // Starts with every tile present, as before the first move; the replay then switches off the
    // removed ones.
    std::unordered_map<qint32, bool> onBoard;
    for (const auto &t : tiles)
        onBoard[t->Nummer()] = true;
    std::vector<std::unique_ptr<TLogEntry>> logEntries;
    auto resolve = [&](const std::vector<RawMove> &raw, TMoveList &moves) {
        for (const RawMove &m : raw) {
            auto it = byNummer.find(m.Nummer);
            if (it == byNummer.end() || !onBoard[m.Nummer])
                return false;
            // Bounding Count by the board's size also keeps the pixel products in apply small.
            const qint64 limit = m.Vertical ? FRows : FColumns;
            if (m.Count < -limit || m.Count > limit)
                return false;
            moves.push_back({it->second, m.Count, m.Vertical});
        }
        return true;
    };
    auto apply = [&](const TMoveList &moves) {
        for (const TStoneMove &m : moves) {
            TStein *t = m.Stein;
            // A positive Count goes down or left, so it is added to FTop but subtracted from
            // FLeft. Each step is checked, not just the final position.
            if (m.Vertical)
                t->FTop += m.Count * FSteinhoehe;
            else
                t->FLeft -= m.Count * FSteinbreite;
            if (t->FLeft < 0 || t->FTop < 0 || t->FLeft >= FWidth || t->FTop >= FHeight)
                return false;
        }
        return true;
    };
    for (RawEntry &raw : entries) {
        auto entry = std::make_unique<TLogEntry>();
        for (TStein *t : raw.Removed) {
            // Clearing the flag at once catches a tile removed twice, within one entry or across
            // two.
            bool &present = onBoard[t->Nummer()];
            if (!present)
                return false;
            present = false;
        }
        entry->Removed = raw.Removed;
        entry->Bonus = MoveBonus(entry->Removed);
        // Needs this entry's removals marked first, so that a removed tile cannot move. Falls are
        // applied before shifts because positions add up.
        if (!resolve(raw.Falls, entry->Falls) || !apply(entry->Falls) || !resolve(raw.Shifts, entry->Shifts)
            || !apply(entry->Shifts))
            return false;
        logEntries.push_back(std::move(entry));
    }
    // What the replay leaves on the board must be exactly the tiles the file lists there.
    for (TStein *t : boardTiles)
        if (!onBoard[t->Nummer()])
            return false;
    // The loop above proves each listed tile is present; equal counts prove none is left out. If
    // the replay leaves 5 tiles and the file lists 4 of them, only this check notices.
    qint64 leftOver = 0;
    for (const auto &p : onBoard)
        leftOver += p.second ? 1 : 0;
    if (leftOver != qint64(boardTiles.size()))
        return false;

    // The file holds together: replace the board's tiles and log.
    FTimer.stop();
    // The old entries refer to the old tiles, so the log goes before them.
    FLog = std::make_unique<TGameLog>(this);
    DestroyAllTiles();
    FRequests->DropAtMoveEnd();
    FMove = TCurrentMove();
    FPlan = TMovePlan();
    FPlanOnValue = false;
    FRemovedCount.clear();
    FRemovedOther.clear();
    FBestMove = 0;
    // Removed tiles are handed over as well, since the log entries point to them.
    for (auto &t : tiles) {
        t->FVisible = true;
        t->SetDrawType(FDrawType);
        t->OnNoMovePossible = OnNoMovePossible;
        t->OnMoveDone = OnMoveDone;
        FTiles.push_back(std::move(t));
    }
    // Only these become children of the board; removed tiles stay unattached in FTiles.
    for (TStein *t : boardTiles)
        AttachChild(t);
    for (auto &e : logEntries) {
        // The best move is not in the file, so it is recomputed as the largest removal, read
        // before e is moved away.
        FBestMove = qMax(FBestMove, int(e->Removed.size()));
        FLog->Add(std::move(e));
    }
    FUndealt = false;
    FIsGameOver = false;
    FEnabled = true;
    // The stream carries no playing time, so the clock starts afresh.
    FStartTime = Now();
    FEndTime = 0;
    FPauseStart = FPausedTime = 0;
    FValueState = vsDirty;
    LinkNeighbours();
    Invalidate();
    StateChanged();
    return true;
}

} // namespace plk
