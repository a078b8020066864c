#include "platform/FileLock.h"

#include <QFile>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace plk {

namespace {

// A blocking flock waits in the kernel's queue and wakes the moment the holder lets go, so
// writers of several copies take turns fairly; it cannot be given a deadline, so it waits on a
// thread of its own. A waiter the caller gave up on lets go as soon as it gets the lock.
struct TWaiter {
    std::mutex Mutex;
    std::condition_variable Done;
    bool Finished = false;
    bool Abandoned = false;
    int Error = 0;
};

} // namespace

TFileLock::TFileLock(const QString &path, TKind kind, int waitMs)
{
    const QByteArray name = QFile::encodeName(path);
    // Not blocking on open: a pipe put in the lock file's place must not hang us either.
    FFd = kind == Folder ? ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                         : ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    if (FFd < 0) {
        FError = QStringLiteral("it cannot be locked (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    int e = 0;
    while (::flock(FFd, LOCK_EX | LOCK_NB) != 0) {
        e = errno;
        if (e != EINTR)
            break;
    }
    if (e == 0)
        return;
    if (e == EWOULDBLOCK) {
        auto waiter = std::make_shared<TWaiter>();
        const int fd = FFd;
        std::thread([waiter, fd] {
            int error = 0;
            while (::flock(fd, LOCK_EX) != 0 && (error = errno) == EINTR)
                error = 0;
            const std::lock_guard<std::mutex> guard(waiter->Mutex);
            if (waiter->Abandoned) {
                ::close(fd);
                return;
            }
            waiter->Finished = true;
            waiter->Error = error;
            waiter->Done.notify_all();
        }).detach();
        std::unique_lock<std::mutex> guard(waiter->Mutex);
        if (waiter->Done.wait_for(guard, std::chrono::milliseconds(qMax(0, waitMs)), [&] { return waiter->Finished; })) {
            e = waiter->Error;
            if (e == 0)
                return;
        } else {
            // The descriptor now belongs to the waiting thread.
            waiter->Abandoned = true;
            FFd = -1;
            FBusy = true;
            FError = QStringLiteral("another program holds its lock");
            return;
        }
    }
    FError = QStringLiteral("it cannot be locked (%1)").arg(QString::fromLocal8Bit(std::strerror(e)));
    ::close(FFd);
    FFd = -1;
}

TFileLock::~TFileLock()
{
    if (FFd >= 0)
        ::close(FFd);
}

} // namespace plk
