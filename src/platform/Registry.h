#pragma once
// Our stand-in for the Windows registry: one text file per hive, in the format regedit exports,
// so that a person can read and edit it:
//
//   REGEDIT4
//
//   [HKEY_CURRENT_USER\SOFTWARE\Tarnwick\Plinkora vaverav]
//   @="the key's default value"
//   "Höhe"=dword:0000002a
//   "Faktor"=hex:9a,99,99,99,99,99,f1,3f
//   "Pfad"=hex(2):25,00,48,00,4f,00,4d,00,45,00,25,00,00,00
//
// The file is UTF-8. Quoted texts escape \ and " with a backslash; a string that quoting cannot
// carry exactly (line breaks, tabs, zero characters) goes out as hex(1): with its UTF-16LE bytes,
// as do expandable strings as hex(2):. Long hex lists go on over lines ending in a backslash.
// Read as well: CRLF line ends, blank lines, ; comments, the header "Windows Registry Editor
// Version 5.00", a UTF-8 or UTF-16LE byte order mark, blanks around '=', a section or value named
// twice (the last value counts). Anything else makes the whole file unreadable: it then reads as
// empty, and the first write keeps it as <file>.unreadable-<yyyyMMdd-HHmmss> before replacing it.
//
// The game reads the file anew for every access, so a change made by another running copy (or by
// hand) is seen at once. Writes hold a lock (flock on <file>.lock beside it) while they read,
// change and atomically replace the file, so two copies never lose each other's changes; reads
// never wait for it. A writer waits for the lock about a second at most: a program that sits on
// it costs that one write, never a frozen window.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace plk {

// Value types, numbered as the registry numbers them; any other number is kept as it stands.
constexpr quint32 kRegNone = 0;
constexpr quint32 kRegSz = 1;
constexpr quint32 kRegExpandSz = 2;
constexpr quint32 kRegBinary = 3;
constexpr quint32 kRegDword = 4;

// Deeper key paths are refused, as the registry refuses them.
constexpr int kRegMaxKeyDepth = 512;
// Larger hive files are not read: they cannot be ours and would cost unbounded memory.
constexpr qsizetype kRegMaxHiveBytes = 4 * 1024 * 1024;

struct TRegValue {
    QString Name; // "" is the key's default value, written as @
    quint32 Type = kRegNone;
    // The bytes as the registry holds them: strings UTF-16LE with a terminating zero character,
    // DWORDs 4 bytes little-endian, anything else as stored.
    QByteArray Data;

    static TRegValue String(QString name, QStringView text, quint32 type = kRegSz);
    static TRegValue Dword(QString name, quint32 value);
    static TRegValue Binary(QString name, QByteArray bytes);

    // The text of a string value up to its first zero character (a trailing odd byte is ignored).
    QString Text() const;
    bool operator==(const TRegValue &) const = default;
};

// Names of keys and values compare without regard to letter case, as in the registry.
QString FoldRegName(QStringView name);
bool IsValidRegValueName(QStringView name);
bool IsValidRegKeyName(QStringView name);

struct TRegKey {
    QString Name;
    QList<TRegValue> Values; // in the order they were first written
    std::vector<std::unique_ptr<TRegKey>> Subkeys;

    explicit TRegKey(QString name = {}) : Name(std::move(name)) {}
    const TRegValue *Value(QStringView name) const;
    // Replaces a value of the same name whatever its type, keeping its place.
    void SetValue(TRegValue value);
    bool DeleteValue(QStringView name);
    TRegKey *Subkey(QStringView name) const;
    TRegKey *AddSubkey(QString name); // the caller made sure no subkey has that name
    bool DeleteSubkey(QStringView name);
    QStringList SubkeyNames() const;
    QStringList ValueNames() const;
};

// One hive in memory. Paths are relative to the hive's root key ("HKEY_CURRENT_USER"), their
// components separated by single backslashes; "" is the root key itself. Keys of other roots that
// a file names are kept and written back untouched.
class TRegHive {
public:
    explicit TRegHive(QString rootName);

    // Reads the file line by line as an import does: a line that cannot be understood is left out
    // and counted in skipped (a missing header counts as one). False, with the hive left empty,
    // only when the bytes are no text at all (UTF-16 that cannot be decoded).
    bool Parse(QByteArrayView bytes, int *skipped = nullptr);
    QByteArray Serialize() const;

    const QString &RootName() const { return FRootName; }
    const TRegKey *Key(QStringView path) const;
    TRegKey *Key(QStringView path);
    // Creates the key and every missing parent; nullptr when the path is no valid key path.
    TRegKey *CreateKey(QStringView path);
    // Deletes the key with all its subkeys; the root key itself is not deleted.
    bool DeleteKey(QStringView path);
    const TRegKey &Top() const { return FTop; }

private:
    QString FRootName;
    TRegKey FTop; // its subkeys are the root keys
};

// Splits a key path into its names; false when a name is empty or invalid or the path too deep.
bool SplitRegKeyPath(QStringView path, QList<QStringView> &names);

enum class THiveRead {
    Missing, // no file: an empty hive
    Ok,
    Partly, // read, but lines that could not be understood were left out
    Unreadable, // too large, no text, not a plain file, or it could not be read
};

enum class TRegResult {
    Done,
    NotFound, // nothing to delete
    NoKey, // the key path is invalid or the hive's folder cannot be created: nothing was written
    Failed, // the file could not be written; the reason is in the error text
    Busy, // another program held the lock for longer than a writer waits: nothing was written
};

class THiveFile {
public:
    THiveFile(QString fileName, QString rootName);
    const QString &FileName() const { return FFileName; }
    const QString &RootName() const { return FRootName; }

    // Every call reads the file anew.
    THiveRead Load(TRegHive &hive) const;
    std::optional<TRegValue> ReadValue(QStringView keyPath, QStringView name) const;
    bool KeyExists(QStringView keyPath) const;

    // Takes the lock, reads the file, lets change alter the hive and, when it reports a change,
    // replaces the file. A file that could not be read whole is first kept beside it under a name
    // of its own, and one line on standard error names the copy, so nothing a person wrote is lost
    // without a copy. The lock file stays beside the hive.
    using TChange = std::function<TRegResult(TRegHive &hive)>;
    TRegResult Modify(const TChange &change, QString *error = nullptr) const;

    TRegResult SetValue(QStringView keyPath, const TRegValue &value, QString *error = nullptr) const;
    TRegResult DeleteValue(QStringView keyPath, QStringView name, QString *error = nullptr) const;
    TRegResult CreateKey(QStringView keyPath, QString *error = nullptr) const;
    TRegResult DeleteKey(QStringView keyPath, QString *error = nullptr) const;

    // For writers that change two hives under both locks (the settings move between hives):
    // Load under the lock, then Store. Store keeps a copy of a file not read whole first.
    TRegResult Store(const TRegHive &hive, THiveRead loaded, QString *error = nullptr) const;

private:
    QString FFileName;
    QString FRootName;
};

// Where a hive file is read from without touching the disk, for the fuzzer and the tests:
// whether the bytes are readable, and what a single-value read of them gives.
std::optional<TRegValue> FindRegValue(QByteArrayView bytes, QStringView rootName, QStringView keyPath,
                                      QStringView name, bool *readable = nullptr, bool *keyExists = nullptr);

} // namespace plk
