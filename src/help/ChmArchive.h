#pragma once
// Compiled HTML help files (".chm"), read with CHMLIB. A help file comes from wherever a language
// file's author got it, and CHMLIB believes the sizes in its headers (a damaged file can make it
// ask for gigabytes or read past its buffers). So the file is taken apart in a child process of
// its own, under limits of memory and time, which sends its files back through a pipe; the game
// takes only what passes the limits below, and a child that fails, crashes or dawdles costs only
// the help file.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

namespace plk {

struct TChmLimits {
    qint64 MaxFileBytes = qint64(64) << 20; // the .chm file itself
    qint64 MaxObjectBytes = qint64(16) << 20; // one file inside it, once unpacked
    qint64 MaxTotalBytes = qint64(96) << 20; // all of them together
    int MaxObjects = 20000;
    int TimeoutMs = 10000; // the child is stopped after this
};

// The files of one help file, by their path inside it ("/index.html", "/images/a.gif").
class TChmArchive {
public:
    // Adds a file; a path that leads nowhere inside the archive is refused.
    bool Add(const QString &path, const QByteArray &bytes);
    // The file under path, looked up ignoring case and "./" or "../" steps, as the help viewer of
    // the help file's home system does; a null array when the archive has none.
    QByteArray File(const QString &path) const;
    bool Contains(const QString &path) const { return FFiles.contains(Key(path)); }
    int Count() const { return int(FFiles.size()); }
    // Every path as the archive names it, sorted.
    QStringList Paths() const;

    // From the archive's "/#SYSTEM" file (or found when it names none): the contents file, the
    // page shown first and the help file's title. Paths start with '/'; empty when unknown.
    QString ContentsFile;
    QString DefaultTopic;
    QString Title;

    // A path inside the archive in its normal form: '/' separated, starting with '/', without
    // "." and ".." steps, percent escapes decoded. Empty when ".." leaves the archive.
    static QString NormalPath(const QString &path);

private:
    static QString Key(const QString &path) { return NormalPath(path).toLower(); }
    struct TFile {
        QString Path;
        QByteArray Bytes;
    };
    QHash<QString, TFile> FFiles;
};

// Reads a help file. False, with why in a few words, when the file cannot be read or is no
// compiled help file; the archive is then empty.
bool ReadChmFile(const QString &fileName, TChmArchive &archive, QString *why = nullptr, const TChmLimits &limits = {});
// The same for a file image in memory.
bool ReadChmImage(const QByteArray &image, TChmArchive &archive, QString *why = nullptr, const TChmLimits &limits = {});

// The pieces, for the tests and the fuzzer.
// The child's work: opens the help file with CHMLIB and writes its files to fd as records. Uses
// no Qt and nothing a forked child must not touch. 0 when the file could be opened.
int WriteChmRecords(const char *fileName, int fd, const TChmLimits &limits);
// Reads the records back into the archive; false when they are damaged or break the limits.
bool DecodeChmRecords(const QByteArray &records, TChmArchive &archive, const TChmLimits &limits);
// Whether the chain of directory listing chunks comes back to a chunk it has passed (CHMLIB
// would follow it for ever).
bool ListingChunksLoop(const QByteArray &image);
// Takes contents file, start page and title from the bytes of "/#SYSTEM", then fills in what it
// lacks from the archive's own files.
void ApplyChmSystem(const QByteArray &system, TChmArchive &archive);

// Text of a help file: the charset its HTML names, else UTF-8 when it is valid UTF-8, else
// Windows-1252, which help files of that age mostly are.
QString DecodeHelpText(const QByteArray &bytes);

} // namespace plk
