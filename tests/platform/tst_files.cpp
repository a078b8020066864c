// Reading, replacing and locking the files the game shares with the rest of the system: only
// regular files are read and never waited on, replacements are whole or not at all and follow
// links only where they may lead, and a lock somebody else sits on costs a bounded wait.

#include "common/NoHang.h"
#include "platform/AtomicFile.h"
#include "platform/FileLock.h"
#include "platform/FileRead.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace plk;

// Test table cells travel as QVariant, so the enum is made known as a metatype before addColumn
// and QFETCH carry it. The macro has to stand outside any namespace, hence the full name.
Q_DECLARE_METATYPE(plk::TFileRead)

namespace {

// True only if the file opened and took the full byte count. An empty array passes too, since 0
// bytes written equals a size of 0. What the file held before is truncated away.
bool WriteAll(const QString &fileName, const QByteArray &bytes)
{
    QFile f(fileName);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Gives an empty array for a file that can't be opened, just as for one with nothing in it. It
// follows links, so reading a link gives the bytes of its target.
QByteArray ReadAll(const QString &fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Looks at the path itself and not at what it leads to, so a dangling link counts as a link here,
// while QFileInfo::exists calls it absent.
bool IsLink(const QString &path)
{
    return QFileInfo(path).isSymLink();
}

// A listening socket bound to path; the descriptor, or -1.
int BindSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (fd < 0 || name.size() >= qsizetype(sizeof address.sun_path))
        return -1;
    // The length test above keeps the name at least one byte shorter than sun_path, and address{}
    // zeroed the array, so the copied name ends in a zero without one being copied.
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

// Qt Test runs each _data slot first and then calls the slot of the same name once per row. Every
// test builds its files in a temporary folder of its own, so no row depends on what another left
// behind.
class TestFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The kind is a word that readRegularFile() turns into something on disk; bytes is what the
    // buffer must hold afterwards, which is nothing for every result but Ok. Links are judged by
    // what they lead to: Ok for a regular file, NotRegular for a pipe, Missing for nothing.
    void readRegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<TFileRead>("result");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("regular file") << "regular" << TFileRead::Ok << QByteArray("twelve bytes");
        QTest::newRow("empty file") << "empty" << TFileRead::Ok << QByteArray();
        // The limit handed to ReadRegularFile is 64 and counts as allowed: 64 bytes are read in
        // full, 65 give TooLarge and no bytes at all, not the first 64.
        QTest::newRow("exactly the limit") << "limit" << TFileRead::Ok << QByteArray(64, 'x');
        QTest::newRow("one byte over the limit") << "over" << TFileRead::TooLarge << QByteArray();
        QTest::newRow("missing") << "missing" << TFileRead::Missing << QByteArray();
        QTest::newRow("folder on the way missing") << "missing folder" << TFileRead::Missing << QByteArray();
        QTest::newRow("folder") << "folder" << TFileRead::NotRegular << QByteArray();
        QTest::newRow("named pipe") << "fifo" << TFileRead::NotRegular << QByteArray();
        QTest::newRow("socket") << "socket" << TFileRead::NotRegular << QByteArray();
        QTest::newRow("device") << "device" << TFileRead::NotRegular << QByteArray();
        QTest::newRow("link to a regular file") << "link" << TFileRead::Ok << QByteArray("twelve bytes");
        QTest::newRow("link to a named pipe") << "link to fifo" << TFileRead::NotRegular << QByteArray();
        QTest::newRow("dangling link") << "dangling" << TFileRead::Missing << QByteArray();
    }

    void readRegularFile()
    {
        QFETCH(QString, kind);
        QFETCH(TFileRead, result);
        QFETCH(QByteArray, bytes);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString regular = dir.filePath(QStringLiteral("regular"));
        const QString fifo = dir.filePath(QStringLiteral("fifo"));
        QVERIFY(WriteAll(regular, "twelve bytes"));
        // Made for every row and not just the pipe rows, because the call below is given this path
        // each time.
        QVERIFY(test::MakeFifo(fifo));
        QString path = dir.filePath(QStringLiteral("subject"));
        int socket = -1;
        // The "missing" row matches none of these branches, so path goes on naming a "subject"
        // that was never made. The other kinds either create something under that name or point
        // path elsewhere.
        if (kind == QLatin1String("regular") || kind == QLatin1String("empty") || kind == QLatin1String("limit")
            || kind == QLatin1String("over"))
            QVERIFY(WriteAll(path, kind == QLatin1String("limit") ? QByteArray(64, 'x')
                                   : kind == QLatin1String("over")  ? QByteArray(65, 'x')
                                   : kind == QLatin1String("empty") ? QByteArray()
                                                                    : QByteArray("twelve bytes")));
        else if (kind == QLatin1String("missing folder"))
            path = dir.filePath(QStringLiteral("no/such"));
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("subject")));
        else if (kind == QLatin1String("fifo"))
            path = fifo;
        else if (kind == QLatin1String("socket"))
            QVERIFY((socket = BindSocket(path)) >= 0);
        else if (kind == QLatin1String("device"))
            path = QStringLiteral("/dev/zero");
        else if (kind == QLatin1String("link"))
            QVERIFY(QFile::link(regular, path));
        else if (kind == QLatin1String("link to fifo"))
            QVERIFY(QFile::link(fifo, path));
        else if (kind == QLatin1String("dangling"))
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone")), path));

        // Both start with values that no row expects. Were the buffer left untouched on a failure,
        // "left over" would show up in the comparison with the empty array.
        TFileRead got = TFileRead::Failed;
        QByteArray read("left over");
        QString why;
        // Opening a pipe for reading normally blocks until somebody opens it for writing, so the
        // read runs inside the helper instead of being called directly. The 64 must match the
        // sizes used in the rows.
        QVERIFY(test::ReturnsWithoutAWriter(fifo, [&] { got = ReadRegularFile(path, 64, read, &why); }));
        if (socket >= 0)
            ::close(socket);
        QCOMPARE(got, result);
        QCOMPARE(read, bytes);
        // An explanation is due for every result but Ok, and after Ok there must be none.
        QCOMPARE(why.isEmpty(), result == TFileRead::Ok);
    }

    void replaceFile_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("inside"); // the writer keeps to the folder
        QTest::addColumn<QString>("written"); // where the new bytes land: "file", "target", "outside"
        QTest::addColumn<bool>("linkStays");

        QTest::newRow("new file") << "none" << false << "file" << false;
        QTest::newRow("existing file") << "file" << true << "file" << false;
        QTest::newRow("link out, followed") << "link out" << false << "outside" << true;
        QTest::newRow("link out, replaced by a file") << "link out" << true << "file" << false;
        QTest::newRow("dangling link out, followed") << "dangling out" << false << "outside" << true;
        QTest::newRow("dangling link out, replaced by a file") << "dangling out" << true << "file" << false;
        QTest::newRow("link inside, followed") << "link in" << true << "target" << true;
        QTest::newRow("dangling link inside, followed") << "dangling in" << true << "target" << true;
        // game.pks leads to other.pks, which leads to elsewhere/secret. The first step stays in
        // the folder but the end of the chain does not, so game.pks itself becomes a plain file
        // and the secret keeps its bytes.
        QTest::newRow("link inside to a link out") << "chain out" << true << "file" << false;
        // Only the writer that keeps to its folder gets past a circle, by putting a file in place
        // of the link. replaceFileFailures() shows the plain writer refusing the same layout.
        QTest::newRow("links in a circle, replaced by a file") << "circle" << true << "file" << false;
    }

    void replaceFile()
    {
        QFETCH(QString, layout);
        QFETCH(bool, inside);
        QFETCH(QString, written);
        QFETCH(bool, linkStays);

        QTemporaryDir root;
        QVERIFY(root.isValid());
        QVERIFY(QDir(root.path()).mkdir(QStringLiteral("save")));
        QVERIFY(QDir(root.path()).mkdir(QStringLiteral("elsewhere")));
        const QString save = root.filePath(QStringLiteral("save"));
        const QString file = save + QStringLiteral("/game.pks");
        const QString target = save + QStringLiteral("/other.pks");
        const QString outside = root.filePath(QStringLiteral("elsewhere/secret"));
        if (layout == QLatin1String("file")) {
            QVERIFY(WriteAll(file, "old"));
            // These flags add up to 0400 + 0200 + 0040 = 0640. The replacement must carry the same
            // mode, which is compared further down.
            QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
        }
        if (layout == QLatin1String("link out") || layout == QLatin1String("chain out"))
            QVERIFY(WriteAll(outside, "outside"));
        if (layout == QLatin1String("link in"))
            QVERIFY(WriteAll(target, "inside"));
        if (layout == QLatin1String("link out") || layout == QLatin1String("dangling out"))
            QVERIFY(QFile::link(outside, file));
        else if (layout == QLatin1String("link in") || layout == QLatin1String("dangling in"))
            QVERIFY(QFile::link(QStringLiteral("other.pks"), file)); // relative, as people make them
        else if (layout == QLatin1String("chain out")) {
            QVERIFY(QFile::link(outside, target));
            QVERIFY(QFile::link(target, file));
        } else if (layout == QLatin1String("circle")) {
            QVERIFY(QFile::link(target, file));
            QVERIFY(QFile::link(file, target));
        }
        // Empty when there is no such file, as in the dangling rows, so the later comparison works
        // for those layouts as well.
        const QByteArray outsideBefore = ReadAll(outside);

        QString error;
        const bool ok = inside ? WriteFileAtomicallyInside(save, file, "new", &error) : WriteFileAtomically(file, "new", &error);
        QVERIFY2(ok, qPrintable(error));

        const QString landed = written == QLatin1String("file") ? file : written == QLatin1String("target") ? target : outside;
        QCOMPARE(ReadAll(landed), QByteArray("new"));
        QCOMPARE(IsLink(file), linkStays);
        if (written != QLatin1String("outside"))
            QCOMPARE(ReadAll(outside), outsideBefore);
        if (layout == QLatin1String("file")) {
            struct stat st;
            QCOMPARE(::stat(QFile::encodeName(file).constData(), &st), 0);
            // The mask drops the file type bits from st_mode and keeps the permissions together
            // with the setuid, setgid and sticky bits.
            QCOMPARE(st.st_mode & 07777, mode_t(0640));
        }
        // Nothing else is left in either folder.
        QStringList expected{QStringLiteral("game.pks")};
        // exists() follows links and would miss a link that leads nowhere, so IsLink() is asked as
        // well.
        if (QFileInfo::exists(target) || IsLink(target))
            expected << QStringLiteral("other.pks");
        // Hidden and System widen the listing to dot files, broken links and special files, so
        // that a forgotten temporary file can't escape it.
        QCOMPARE(QDir(save).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name), expected);
        QCOMPARE(QDir(root.filePath(QStringLiteral("elsewhere"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QFileInfo::exists(outside) ? QStringList{QStringLiteral("secret")} : QStringList());
    }

    void replaceFileFailures_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::newRow("a folder has the name") << "folder";
        QTest::newRow("links in a circle") << "circle";
    }

    void replaceFileFailures()
    {
        QFETCH(QString, layout);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("settings.reg"));
        if (layout == QLatin1String("folder")) {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("settings.reg")));
        } else {
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("b")), file));
            QVERIFY(QFile::link(file, dir.filePath(QStringLiteral("b"))));
        }
        // Listed before the attempt, so that the comparison after it shows a failed write neither
        // adding nor removing a name.
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        QString error;
        QVERIFY(!WriteFileAtomically(file, "new", &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), before);
    }

    void longestNameIsReplacedWhole()
    {
        // No room for a suffix: the temporary file takes a short name of its own.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // 251 + 4 = 255 characters, the usual limit for one file name on Linux. A temporary name
        // made by appending even one character would be too long to create.
        const QString file = dir.filePath(QString(251, u'n') + QStringLiteral(".pks"));
        QVERIFY(WriteFileAtomically(file, "old"));
        QVERIFY(WriteFileAtomically(file, "new"));
        QCOMPARE(ReadAll(file), QByteArray("new"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 1);
    }

    // A write killed between making its temporary file and renaming it leaves that file behind.
    // The next write into the folder removes it once it is a minute old and nobody holds it, and
    // leaves everything else alone.
    void killedWriteLeavesNoStrayFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("Tiny.pks"));
        const QString mine = dir.filePath(QStringLiteral("notes.txt"));
        QVERIFY(WriteAll(mine, "the player's"));
        // Whatever is in the folder besides the game file and the player's notes, which here means
        // temporary files of the writer.
        auto others = [&] {
            QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
            names.removeAll(QStringLiteral("Tiny.pks"));
            names.removeAll(QStringLiteral("notes.txt"));
            return names;
        };
        // Kill a writer in the middle of its work until it leaves something behind.
        const QByteArray big(8 << 20, 'x');
        // The pause grows from 200 ms by 37 ms a round, up to 903 ms in the twentieth, so the kill
        // falls at different points of the write. If no round leaves a file, the size check below
        // fails.
        for (int round = 0; round < 20 && others().isEmpty(); ++round) {
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            // The child must never return into the test framework, or a second copy of the run
            // would go on from here. It loops until SIGKILL, which can't be caught, so no cleanup
            // code gets to run.
            if (child == 0) {
                for (;;)
                    WriteFileAtomically(file, big);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200 + 37 * round));
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
        const QStringList stray = others();
        QCOMPARE(stray.size(), 1);
        const QString left = dir.filePath(stray.first());
        // Sets access and modification time back by the given seconds, which spares the test from
        // waiting a real minute.
        auto age = [](const QString &path, int seconds) {
            const struct timespec times[2] = {{::time(nullptr) - seconds, 0}, {::time(nullptr) - seconds, 0}};
            return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
        };
        // An hour old and held by nobody, yet the file must survive all three writes: age alone is
        // no reason to remove something.
        QVERIFY(age(mine, 3600));

        // Younger than a minute: a writer may still be at work.
        QVERIFY(WriteFileAtomically(file, "one"));
        QCOMPARE(others(), stray);
        // Old, but held by a writer.
        QVERIFY(age(left, 120));
        // At 120 seconds the stray file is past the minute, so the lock taken on this descriptor
        // is the one thing that still protects it. It lasts until the descriptor is closed.
        const int held = ::open(QFile::encodeName(left).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(held >= 0);
        QCOMPARE(::flock(held, LOCK_EX | LOCK_NB), 0);
        QVERIFY(WriteFileAtomically(file, "two"));
        QCOMPARE(others(), stray);
        ::close(held);
        // Old and left alone: gone with the next write, which itself leaves nothing.
        QVERIFY(WriteFileAtomicallyInside(dir.path(), file, "three"));
        QCOMPARE(others(), QStringList());
        QCOMPARE(ReadAll(file), QByteArray("three"));
        QCOMPARE(ReadAll(mine), QByteArray("the player's"));
    }

    void lockWaitIsBounded_data()
    {
        // The kind goes through the table as a plain int, which needs no metatype declaration, and
        // is cast back to TKind where a lock is made.
        QTest::addColumn<int>("kind");
        QTest::newRow("lock file") << int(TFileLock::LockFile);
        QTest::newRow("folder") << int(TFileLock::Folder);
    }

    void lockWaitIsBounded()
    {
        QFETCH(int, kind);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = kind == TFileLock::Folder ? dir.path() : dir.filePath(QStringLiteral("x.lock"));
        {
            // Kept behind a pointer so that the thread below can let go of the lock by destroying
            // the holder while this function waits.
            auto holder = std::make_unique<TFileLock>(path, TFileLock::TKind(kind));
            QVERIFY(holder->IsLocked());
            // Another open of the same file is another holder, as another program would be.
            const TFileLock refused(path, TFileLock::TKind(kind), 50);
            QVERIFY(!refused.IsLocked());
            // Busy() tells a lock held by somebody else from a path that can't be locked at all;
            // lockOnSomethingUnusable() checks the other side.
            QVERIFY(refused.Busy());
            QVERIFY(!refused.Error().isEmpty());

            // A holder that lets go while somebody waits hands the lock over.
            std::thread release([&holder] {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                holder.reset();
            });
            const TFileLock waited(path, TFileLock::TKind(kind), 20000);
            // Joined before the check, since a failing QVERIFY returns at once and destroying a
            // thread that is still joinable ends the whole program.
            release.join();
            QVERIFY(waited.IsLocked());
        }
        // A waiter that was given up on lets go as soon as it gets the lock.
        const TFileLock again(path, TFileLock::TKind(kind), 20000);
        // The block above has ended and taken holder, refused and waited with it. A lock still in
        // place now could only come from the attempt that was refused.
        QVERIFY(again.IsLocked());
    }

    void lockOnSomethingUnusable()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const TFileLock noFolder(dir.filePath(QStringLiteral("missing/x.lock")), TFileLock::LockFile);
        QVERIFY(!noFolder.IsLocked());
        QVERIFY(!noFolder.Busy());
        QVERIFY(!noFolder.Error().isEmpty());
        const QString fifo = dir.filePath(QStringLiteral("fifo.lock"));
        QVERIFY(test::MakeFifo(fifo));
        // Only the return is checked here, not whether the lock was had: a pipe under the lock's
        // name must not hang the caller.
        QVERIFY(test::ReturnsWithoutAWriter(fifo, [&] { TFileLock onPipe(fifo, TFileLock::LockFile, 50); }));
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc output is included after the
// class because Q_OBJECT is used in a source file and not in a header.
QTEST_GUILESS_MAIN(TestFiles)
#include "tst_files.moc"
