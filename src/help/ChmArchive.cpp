/*
 * Takes a compiled help file apart and rebuilds its files in memory. ReadChmFile loads the file
 * and passes it to ReadChmImage, which checks the image, forks a child and gathers what the child
 * writes into a pipe. The child runs WriteChmRecords; the parent then feeds the gathered bytes to
 * DecodeChmRecords, so those two must agree on the record layout. ApplyChmSystem has to come last,
 * because it accepts a contents file or start page only when the archive already holds it.
 * DecodeHelpText stands apart and turns help file bytes into text.
 */
#include "help/ChmArchive.h"

#include "platform/Ansi.h"
#include "platform/FileRead.h"

#include <QDeadlineTimer>
#include <QStringDecoder>
#include <QUrl>

#include <chm_lib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace plk {

namespace {

// Record kinds of the child's stream: a file (path, bytes), and the end with the number of files.
constexpr char kFileRecord = 'F';
// This record lets the parent tell a finished stream from one that broke off between two files:
// without it DecodeChmRecords returns false, however whole the file records were.
constexpr char kEndRecord = 'E';
// The child's exit codes beyond 0.
constexpr int kCannotOpen = 2;
// ReadChmImage reports either code as a damaged file; only a direct caller of WriteChmRecords can
// tell them apart.
constexpr int kCannotWrite = 3;
// Room for the record heads and paths beside the files' bytes.
constexpr qint64 kRecordHead = 1 + 4 + CHM_MAX_PATHLEN + 4;

// A pipe may take part of a buffer, so the loop moves on by what was accepted until nothing is
// left. Size 0 succeeds without a write, which is how the bytes of an empty file go out.
bool WriteAll(int fd, const void *data, size_t size)
{
    const auto *p = static_cast<const char *>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        // A signal that interrupts the call before any byte went out is no failure; the same bytes
        // are tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

// Low byte first on any machine, as U32 reads it back: 0x0102 goes out as 02 01 00 00.
bool WriteU32(int fd, quint32 v)
{
    const unsigned char b[4] = {quint8(v), quint8(v >> 8), quint8(v >> 16), quint8(v >> 24)};
    return WriteAll(fd, b, sizeof b);
}

// The context chm_enumerate hands through to CollectUnit. Limits is borrowed and must outlive the
// enumeration.
struct TEnumeration {
    std::vector<chmUnitInfo> Units;
    const TChmLimits *Limits;
};

// The files worth sending: pages, pictures, style sheets, the contents file, and "/#SYSTEM" for
// the start page and title. Folders and the archive's own bookkeeping ("::", "/#", "/$") are not.
int CollectUnit(chmFile *, chmUnitInfo *ui, void *context)
{
    auto *e = static_cast<TEnumeration *>(context);
    // strnlen stays inside the array even when the path has no terminator. A path above
    // CHM_MAX_PATHLEN must be skipped here, because DecodeChmRecords would reject the whole stream
    // over it.
    const size_t length = strnlen(ui->path, sizeof ui->path);
    if (length == 0 || length > CHM_MAX_PATHLEN || ui->path[0] != '/' || ui->path[length - 1] == '/')
        return CHM_ENUMERATOR_CONTINUE;
    const bool system = std::strcmp(ui->path, "/#SYSTEM") == 0;
    if (!system && (std::strncmp(ui->path, "/#", 2) == 0 || std::strncmp(ui->path, "/$", 2) == 0))
        return CHM_ENUMERATOR_CONTINUE;
    // Leaves out just this file. Were it sent, the parent's own size check would refuse the entire
    // help file.
    if (ui->length > quint64(e->Limits->MaxObjectBytes))
        return CHM_ENUMERATOR_CONTINUE;
    e->Units.push_back(*ui);
    // CHM_ENUMERATOR_SUCCESS ends the enumeration early without an error, so files beyond
    // MaxObjects are dropped and the count stays within what the parent accepts.
    return int(e->Units.size()) >= e->Limits->MaxObjects ? CHM_ENUMERATOR_SUCCESS : CHM_ENUMERATOR_CONTINUE;
}

// The child keeps to a memory budget above what it inherited, has no core to dump and stops by
// itself when it has used its time.
void LimitChild(const TChmLimits &limits)
{
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    // Processor time in whole seconds: 10000 ms gives a soft limit of 12 and a hard one of 13. The
    // parent's deadline counts elapsed time instead; this limit works without the parent.
    const rlim_t seconds = rlim_t(limits.TimeoutMs / 1000 + 2);
    const rlimit cpu{seconds, seconds + 1};
    setrlimit(RLIMIT_CPU, &cpu);
    // The first figure of /proc/self/statm is the address space in use, in pages.
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    char text[64] = {};
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0)
        return;
    unsigned long long pages = 0;
    for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i)
        pages = pages * 10 + unsigned(text[i] - '0');
    // With the default limits this is 2 x 96 MB + 512 MB = 704 MB. It is added to the size in use
    // because RLIMIT_AS counts the whole address space, including all that fork took over from the
    // game; a plain 704 MB could already be exceeded at the start.
    const unsigned long long budget = qint64(limits.MaxTotalBytes) * 2 + (qint64(512) << 20);
    const unsigned long long bytes = pages * static_cast<unsigned long long>(sysconf(_SC_PAGESIZE)) + budget;
    const rlimit space{rlim_t(bytes), rlim_t(bytes)};
    setrlimit(RLIMIT_AS, &space);
}

// Returns false so that a caller can give its reason and leave in one statement; why may be null.
bool Fail(QString *why, const QString &text)
{
    if (why)
        *why = text;
    return false;
}

// The counterpart of WriteU32; the caller makes sure that 4 bytes are there. The bytes are read as
// unsigned, since a signed char of 0x80 or more would spread its sign over the higher bytes.
quint32 U32(const char *p)
{
    const auto *b = reinterpret_cast<const unsigned char *>(p);
    return quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
}

bool IsPage(const QString &path)
{
    return path.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive) || path.endsWith(QLatin1String(".html"), Qt::CaseInsensitive);
}

// A path the archive's own files give (contents file, start page), made absolute and cut before
// any "#part"; empty when the archive has no such file.
QString ExistingPath(const TChmArchive &archive, QString path)
{
    // The cut comes before NormalPath decodes escapes, so "/a.htm#top" loses its part while a
    // "%23" in a file name stays in the name.
    path = path.section(QLatin1Char('#'), 0, 0).trimmed();
    if (path.isEmpty())
        return QString();
    const QString normal = TChmArchive::NormalPath(path);
    return normal.isEmpty() || !archive.Contains(normal) ? QString() : normal;
}

} // namespace

// Walks the steps with a stack: "images\..\a%20b.htm" becomes "/a b.htm". Escapes are decoded
// before the split, so "%2e%2e" counts as a ".." step and "%2F" as a separator. The root itself,
// as from "a/..", gives an empty result too, since it names no file.
QString TChmArchive::NormalPath(const QString &path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (p.contains(QLatin1Char('%')))
        p = QUrl::fromPercentEncoding(p.toUtf8());
    QStringList parts;
    for (const QString &part : p.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (parts.isEmpty())
                return QString();
            parts.removeLast();
            continue;
        }
        parts.append(part);
    }
    if (parts.isEmpty())
        return QString();
    return QLatin1Char('/') + parts.join(QLatin1Char('/'));
}

bool TChmArchive::Add(const QString &path, const QByteArray &bytes)
{
    const QString key = Key(path);
    // The first file under a key wins: after "/A.htm", "/a.htm" is refused.
    if (key.isEmpty() || FFiles.contains(key))
        return false;
    // The key is lower case for lookups, while Path keeps the archive's own spelling for Paths().
    FFiles.insert(key, TFile{NormalPath(path), bytes});
    return true;
}

QByteArray TChmArchive::File(const QString &path) const
{
    // A path that leaves the archive has an empty key, which Add does not store, so it finds
    // nothing.
    const auto it = FFiles.constFind(Key(path));
    return it == FFiles.cend() ? QByteArray() : it->Bytes;
}

QStringList TChmArchive::Paths() const
{
    QStringList paths;
    paths.reserve(FFiles.size());
    for (const TFile &f : FFiles)
        paths.append(f.Path);
    // A QHash has no dependable order. Sorting makes ApplyChmSystem pick the same contents file on
    // each run when there are several.
    paths.sort(Qt::CaseInsensitive);
    return paths;
}

int WriteChmRecords(const char *fileName, int fd, const TChmLimits &limits)
{
    chmFile *h = chm_open(fileName);
    if (!h)
        return kCannotOpen;
    TEnumeration e;
    e.Limits = &limits;
    chm_enumerate(h, CHM_ENUMERATE_ALL, CollectUnit, &e);
    quint32 sent = 0;
    qint64 total = 0;
    std::vector<unsigned char> buffer;
    bool ok = true;
    for (chmUnitInfo &ui : e.Units) {
        // Skips a file that would break the total but goes on, as a smaller one may still fit:
        // with 90 of 96 MB used, a 10 MB file is left out and a 3 MB file after it is sent.
        if (total + qint64(ui.length) > limits.MaxTotalBytes)
            continue;
        buffer.resize(size_t(ui.length));
        const LONGINT64 got = ui.length == 0 ? 0 : chm_retrieve_object(h, &ui, buffer.data(), 0, LONGINT64(ui.length));
        // A file that cannot be unpacked whole is left out; the pages that need it show without it.
        if (got != LONGINT64(ui.length))
            continue;
        total += qint64(ui.length);
        const size_t pathLength = strnlen(ui.path, sizeof ui.path);
        // The order of these writes is the record format: kind, path length, path, size, bytes.
        // The first failed write stops the chain.
        ok = WriteAll(fd, &kFileRecord, 1) && WriteU32(fd, quint32(pathLength)) && WriteAll(fd, ui.path, pathLength)
            && WriteU32(fd, quint32(ui.length)) && WriteAll(fd, buffer.data(), buffer.size());
        if (!ok)
            break;
        ++sent;
    }
    chm_close(h);
    // The count covers the records really written, not the files enumerated, so skipped files do
    // not make the stream look incomplete.
    ok = ok && WriteAll(fd, &kEndRecord, 1) && WriteU32(fd, sent);
    return ok ? 0 : kCannotWrite;
}

// Checks each length against the bytes left before using it. On false the archive may still hold
// the files decoded so far; ReadChmImage empties it then.
bool DecodeChmRecords(const QByteArray &records, TChmArchive &archive, const TChmLimits &limits)
{
    archive = TChmArchive();
    const char *p = records.constData();
    qint64 left = records.size();
    qint64 total = 0;
    quint32 files = 0;
    while (left > 0) {
        const char kind = *p;
        ++p;
        --left;
        if (left < 4)
            return false;
        // Both kinds of record carry a number here: the path length for a file, the number of
        // files for the end.
        const quint32 n = U32(p);
        p += 4;
        left -= 4;
        // The end record must be the last thing in the stream, and its count must match.
        if (kind == kEndRecord)
            return left == 0 && n == files;
        if (kind != kFileRecord || n == 0 || n > CHM_MAX_PATHLEN || left < qint64(n) + 4)
            return false;
        const QString path = QString::fromUtf8(p, qsizetype(n));
        p += n;
        left -= n;
        const quint32 size = U32(p);
        p += 4;
        left -= 4;
        total += size;
        if (size > limits.MaxObjectBytes || total > limits.MaxTotalBytes || qint64(size) > left
            || qint64(++files) > limits.MaxObjects)
            return false;
        // A refused path, such as a duplicate, is no error: it has already been counted in files,
        // so the end record still agrees.
        archive.Add(path, QByteArray(p, qsizetype(size)));
        p += size;
        left -= size;
    }
    // The child stopped before its end record.
    return false;
}

void ApplyChmSystem(const QByteArray &system, TChmArchive &archive)
{
    QString contents, topic, title;
    // A version number, then entries of a 16-bit code, a 16-bit length and that many bytes.
    qsizetype at = 4;
    // An archive without "/#SYSTEM" gives an empty array here; the loop is then skipped and the
    // fallbacks below do all the work. As an example, 03 00 05 00 announces code 3 with 5 bytes of
    // text.
    while (at + 4 <= system.size()) {
        const auto *b = reinterpret_cast<const unsigned char *>(system.constData() + at);
        const int code = b[0] | b[1] << 8;
        const qsizetype length = b[2] | b[3] << 8;
        at += 4;
        // An entry that runs past the end stops the walk; what earlier entries gave is kept.
        if (length > system.size() - at)
            break;
        QByteArray text = system.mid(at, length);
        const qsizetype end = text.indexOf('\0');
        if (end >= 0)
            text.truncate(end);
        at += length;
        if (code == 0 && contents.isEmpty())
            contents = DecodeHelpText(text);
        else if (code == 2 && topic.isEmpty())
            topic = DecodeHelpText(text);
        else if (code == 3 && title.isEmpty())
            title = DecodeHelpText(text).trimmed();
    }
    archive.Title = title.left(200);
    archive.ContentsFile = ExistingPath(archive, contents);
    archive.DefaultTopic = ExistingPath(archive, topic);
    const QStringList paths = archive.Paths();
    if (archive.ContentsFile.isEmpty()) {
        const auto it = std::find_if(paths.cbegin(), paths.cend(),
                                     [](const QString &p) { return p.endsWith(QLatin1String(".hhc"), Qt::CaseInsensitive); });
        if (it != paths.cend())
            archive.ContentsFile = *it;
    }
    if (archive.DefaultTopic.isEmpty()) {
        // Tried in this order. Lookups ignore case, so "/Index.htm" is found too, though
        // DefaultTopic then holds the spelling given here.
        for (const char *name : {"/index.htm", "/index.html", "/default.htm", "/default.html"}) {
            archive.DefaultTopic = ExistingPath(archive, QLatin1String(name));
            if (!archive.DefaultTopic.isEmpty())
                break;
        }
    }
}

namespace {

// Starts at the highest byte and shifts it up. The caller keeps at + width within the image. An
// 8-byte value with its top bit set comes out negative; a 4-byte FF FF FF FF comes out as
// 4294967295, so callers cast to qint32 where they need -1.
qint64 LittleEndian(const QByteArray &image, qint64 at, int width)
{
    quint64 v = 0;
    for (int i = width - 1; i >= 0; --i)
        v = v << 8 | quint8(image[qsizetype(at + i)]);
    return qint64(v);
}

} // namespace

bool ListingChunksLoop(const QByteArray &image)
{
    // CHMLIB walks the directory's listing chunks from the first to the one each names next, until
    // one names none (-1) or cannot be read; it stops for nothing else. The header fields it goes by:
    // the directory's place in the file header, and the chunk size and first chunk in the
    // directory header that lies there.
    const qint64 size = image.size();
    if (size < 0x58 || !image.startsWith("ITSF"))
        return false;
    const qint64 directory = LittleEndian(image, 0x48, 8);
    // Leaves room for 0x54 bytes of directory header, so the fields read below, up to offset 36,
    // lie inside the image.
    if (directory < 0 || directory > size - 0x54 || image.mid(qsizetype(directory), 4) != "ITSP")
        return false;
    const qint64 headerLength = qint32(LittleEndian(image, directory + 8, 4));
    const qint64 chunkLength = LittleEndian(image, directory + 16, 4);
    const qint64 first = directory + headerLength;
    // The link to the next chunk sits in bytes 16 to 19 of a chunk; a length of at least 20 keeps
    // that read inside it and also rules out a division by zero.
    if (headerLength < 0 || chunkLength < 20 || first > size)
        return false;
    // More chunks than the file can hold means some chunk came round twice.
    const qint64 room = (size - first) / chunkLength;
    // One flag for each whole chunk: 10000 bytes at a length of 4096 make room for 2. Each round
    // of the loop sets a new flag or returns, so the walk must end.
    std::vector<bool> seen(size_t(room), false);
    qint64 chunk = qint32(LittleEndian(image, directory + 32, 4));
    while (chunk != -1) {
        if (chunk < 0 || chunk >= room)
            return false; // cannot be read: CHMLIB stops there
        const qint64 at = first + chunk * chunkLength;
        if (image.mid(qsizetype(at), 4) != "PMGL")
            return false;
        if (seen[size_t(chunk)])
            return true;
        seen[size_t(chunk)] = true;
        chunk = qint32(LittleEndian(image, at + 16, 4));
    }
    return false;
}

bool ReadChmImage(const QByteArray &image, TChmArchive &archive, QString *why, const TChmLimits &limits)
{
    archive = TChmArchive();
    if (image.size() > limits.MaxFileBytes)
        return Fail(why, QStringLiteral("it is too large"));
    if (!image.startsWith("ITSF"))
        return Fail(why, QStringLiteral("it is not a compiled help file"));
    // CHMLIB would walk such a directory until the child's time is up.
    if (ListingChunksLoop(image))
        return Fail(why, QStringLiteral("its directory goes round in a circle"));
    // CHMLIB reads from a file: the child gets the image as one that lives only in memory.
    const int memory = memfd_create("plinkora-help", MFD_CLOEXEC);
    if (memory < 0)
        return Fail(why, QStringLiteral("no room to unpack it"));
    int out[2] = {-1, -1};
    if (!WriteAll(memory, image.constData(), size_t(image.size())) || pipe2(out, O_CLOEXEC) != 0) {
        ::close(memory);
        return Fail(why, QStringLiteral("no room to unpack it"));
    }
    // Formed before the fork. The child inherits the descriptor under the same number, and
    // close-on-exec does not matter as it never calls exec. Opening this path starts at offset 0,
    // although writing the image left the descriptor at its end.
    char name[64];
    std::snprintf(name, sizeof name, "/proc/self/fd/%d", memory);
    const pid_t child = fork();
    if (child == 0) {
        ::close(out[0]);
        // Whatever handlers the game has are no business of the child: a fault just ends it.
        for (int sig : {SIGPIPE, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGXCPU})
            signal(sig, SIG_DFL);
        LimitChild(limits);
        // _exit skips the exit handlers and buffered output inherited from the game, which belong
        // to the parent.
        _exit(WriteChmRecords(name, out[1], limits));
    }
    ::close(memory);
    ::close(out[1]);
    // The parent has already closed its writing end. Were that still open, the loop below would
    // never see the end of the stream.
    if (child < 0) {
        ::close(out[0]);
        return Fail(why, QStringLiteral("no room to unpack it"));
    }

    QByteArray records;
    // The longest stream that keeps to the limits: all file bytes, a full-sized head for each file
    // and one more for the end record.
    const qint64 most = limits.MaxTotalBytes + qint64(limits.MaxObjects + 1) * kRecordHead;
    QDeadlineTimer deadline(limits.TimeoutMs);
    QString problem;
    char chunk[65536];
    for (;;) {
        pollfd wait{out[0], POLLIN, 0};
        // One deadline spans the whole stream, and each wait gets what remains of it. It is held
        // at 0 because poll takes a negative time as no limit.
        const int ready = poll(&wait, 1, int(qMax<qint64>(0, deadline.remainingTime())));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            problem = QStringLiteral("unpacking it takes too long");
            break;
        }
        const ssize_t n = ::read(out[0], chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        // The child has closed its end, finished or crashed; its exit status decides which.
        if (n == 0)
            break;
        if (n < 0) {
            problem = QStringLiteral("it cannot be unpacked");
            break;
        }
        if (records.size() + n > most) {
            problem = QStringLiteral("it unpacks to too much");
            break;
        }
        records.append(chunk, n);
    }
    ::close(out[0]);
    // Must come before waitpid, which would otherwise wait for a child that may be stuck in
    // CHMLIB.
    if (!problem.isEmpty())
        kill(child, SIGKILL);
    int status = 0;
    // Runs after a failure as well, or the ended child would stay behind as a zombie.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!problem.isEmpty())
        return Fail(why, problem);
    // The exit code means something only after a normal exit, so WIFEXITED comes first, and
    // records are decoded only when the child reported success.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !DecodeChmRecords(records, archive, limits)) {
        archive = TChmArchive();
        return Fail(why, QStringLiteral("it is damaged"));
    }
    ApplyChmSystem(archive.File(QStringLiteral("/#SYSTEM")), archive);
    const QStringList paths = archive.Paths();
    // A start page counts whatever its name ends in; only an archive without one needs an .htm or
    // .html file.
    if (archive.DefaultTopic.isEmpty() && std::none_of(paths.cbegin(), paths.cend(), IsPage)) {
        archive = TChmArchive();
        return Fail(why, QStringLiteral("it holds no pages"));
    }
    return true;
}

bool ReadChmFile(const QString &fileName, TChmArchive &archive, QString *why, const TChmLimits &limits)
{
    archive = TChmArchive();
    QByteArray image;
    if (ReadRegularFile(fileName, limits.MaxFileBytes, image, why) != TFileRead::Ok)
        return false;
    return ReadChmImage(image, archive, why, limits);
}

QString DecodeHelpText(const QByteArray &bytes)
{
    // A byte order mark is looked for first and outranks any charset the page names.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(QStringDecoder::Utf16);
        return utf16(bytes);
    }
    // <meta ... charset=name> near the top.
    const QByteArray head = bytes.left(4096).toLower();
    const qsizetype at = head.indexOf("charset=");
    if (at >= 0) {
        qsizetype from = at + 8;
        while (from < head.size() && (head[from] == '"' || head[from] == '\'' || head[from] == ' '))
            ++from;
        qsizetype to = from;
        // The name ends at the first character that does not belong in one, so charset="utf-8"
        // yields utf-8; 40 characters is the most it takes.
        while (to < head.size() && to - from < 40 && (std::isalnum(quint8(head[to])) || head[to] == '-' || head[to] == '_'))
            ++to;
        const QByteArray name = head.mid(from, to - from);
        if (name == "windows-1252" || name == "iso-8859-1" || name == "latin1" || name == "us-ascii" || name == "cp1252")
            return FromAnsi(bytes);
        if (!name.isEmpty()) {
            // A charset the decoder does not know falls through to the UTF-8 test below.
            QStringDecoder named(name.constData());
            if (named.isValid())
                return named(bytes);
        }
    }
    // Stateless makes a sequence cut off at the end count as an error instead of being kept for a
    // next call. The decoding happens when text is built, so hasError has to be asked after that.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    return utf8.hasError() ? FromAnsi(bytes) : text;
}

} // namespace plk
