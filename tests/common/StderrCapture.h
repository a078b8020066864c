/*
 * Points descriptor 2 at a temporary file from construction to destruction, so output that
 * bypasses stdio is caught too, and then puts the saved descriptor back.
 */
#pragma once
// What the program says on standard error while a capture lives.

#include <QByteArray>
#include <QFile>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

namespace plk::test {

class TStderrCapture {
public:
    TStderrCapture()
    {
        FFile.open();
        std::fflush(stderr);
        FSaved = ::dup(2);
        ::dup2(FFile.handle(), 2);
    }
    ~TStderrCapture()
    {
        std::fflush(stderr);
        ::dup2(FSaved, 2);
        ::close(FSaved);
    }
    TStderrCapture(const TStderrCapture &) = delete;
    TStderrCapture &operator=(const TStderrCapture &) = delete;

    QByteArray Text() const
    {
        std::fflush(stderr);
        // A second handle reads from the start and leaves the offset shared with descriptor 2
        // alone.
        QFile f(FFile.fileName());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryFile FFile;
    int FSaved = -1;
};

} // namespace plk::test
