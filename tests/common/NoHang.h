#pragma once
// Readers must never wait on a named pipe. Running one on a thread of its own lets a test tell a
// reader that returns from one stuck in open() or read(): the stuck one is freed by a writer that
// opens the pipe and closes it again, so the test fails instead of hanging.

#include <QFile>
#include <QString>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace plk::test {

// Makes a named pipe; false when it cannot be made.
inline bool MakeFifo(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// True when work returned without anybody writing to the pipe at fifo.
inline bool ReturnsWithoutAWriter(const QString &fifo, const std::function<void()> &work)
{
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    std::thread worker([&] {
        work();
        done.set_value();
    });
    // Generous: a reader that does not wait for a writer returns in microseconds.
    const bool returned = finished.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    while (finished.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    }
    worker.join();
    return returned;
}

} // namespace plk::test
