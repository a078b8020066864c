#include "system/WebBrowser.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QPointer>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>

#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace plk {

namespace {

// An opener that is still running after this long has handed the address to a browser.
constexpr int kOpenerVerdictMs = 3000;

// The opener's process, started in a new session with nothing on its standard input; 0 when it
// could not be started.
pid_t SpawnOpener(const QString &program, const QByteArray &address)
{
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const QByteArray path = QFile::encodeName(program);
    char *argv[] = {const_cast<char *>(path.constData()), const_cast<char *>(address.constData()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, path.constData(), &actions, &attributes, argv, environ) != 0)
        pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return pid;
}

// One started opener, watched through a process file descriptor until it ends and is reaped.
class TOpenerWatch : public QObject {
public:
    TOpenerWatch(pid_t pid, int pidFd, QObject *context, std::function<void(bool)> done)
        : QObject(QCoreApplication::instance()), FPid(pid), FContext(context), FDone(std::move(done))
    {
        auto *notifier = new QSocketNotifier(pidFd, QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this, notifier, pidFd] {
            notifier->setEnabled(false);
            int status = 0;
            const bool reaped = waitpid(FPid, &status, WNOHANG) == FPid;
            close(pidFd);
            Report(reaped && WIFEXITED(status) && WEXITSTATUS(status) == 0);
            deleteLater();
        });
        QTimer::singleShot(kOpenerVerdictMs, this, [this] { Report(true); });
    }

private:
    void Report(bool opened)
    {
        if (!FDone)
            return;
        const auto done = std::move(FDone);
        FDone = nullptr;
        if (FContext)
            done(opened);
    }

    pid_t FPid;
    QPointer<QObject> FContext;
    std::function<void(bool)> FDone;
};

} // namespace

void OpenInBrowser(const QUrl &address, QObject *context, std::function<void(bool opened)> done)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        // No desktop opener: the toolkit looks for a browser itself ($BROWSER, the usual names)
        // and says whether it found one.
        done(QDesktopServices::openUrl(address));
        return;
    }
    const pid_t pid = SpawnOpener(opener, address.toEncoded());
    if (pid <= 0) {
        done(false);
        return;
    }
    const int pidFd = int(syscall(SYS_pidfd_open, pid, 0));
    if (pidFd < 0) {
        // A kernel without process file descriptors: started is all we can tell.
        done(true);
        return;
    }
    new TOpenerWatch(pid, pidFd, context, std::move(done));
}

} // namespace plk
