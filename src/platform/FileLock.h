#pragma once
// An exclusive lock for a read-change-replace of a file that other copies of the game share (the
// settings, a score list): an flock, which the kernel lets go when its holder dies, on a lock file
// beside it or on the folder that holds it. Any process may hold it, so the wait for it is
// bounded: the window must keep answering while somebody else sits on the lock.

#include <QString>

namespace plk {

// How long a writer waits for a lock somebody else holds.
constexpr int kLockWaitMs = 1000;

class TFileLock {
public:
    enum TKind {
        LockFile, // path is a lock file, made when missing
        Folder, // path is an existing folder: nothing is left behind in it
    };
    // Locks path, waiting at most waitMs for another holder.
    explicit TFileLock(const QString &path, TKind kind, int waitMs = kLockWaitMs);
    ~TFileLock();
    TFileLock(const TFileLock &) = delete;
    TFileLock &operator=(const TFileLock &) = delete;

    bool IsLocked() const { return FFd >= 0; }
    // Not locked because another process held the lock for the whole wait.
    bool Busy() const { return FBusy; }
    // Why it is not locked, in a few words for a message.
    const QString &Error() const { return FError; }

private:
    int FFd = -1;
    bool FBusy = false;
    QString FError;
};

} // namespace plk
