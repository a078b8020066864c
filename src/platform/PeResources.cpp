// Why our own reader rather than a PE library: the game needs three kinds of resource from a file
// it must treat as hostile, and the libraries at hand map or load whole images, parse every table
// of them (each one more to get wrong), or are not packaged for Debian. This walk reads only the
// resource directory, checks every offset against the file, and never loads code.

#include "platform/PeResources.h"

#include "platform/FileRead.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QtEndian>

#include <vector>

namespace plk {

namespace {

// Language files are a few kilobytes; anything this big is not one, and reading it would only
// cost memory.
constexpr qint64 kMaxFileSize = qint64(64) * 1024 * 1024;

constexpr quint32 kTypeBitmap = 2;
constexpr quint32 kTypeString = 6;
constexpr quint32 kTypeRcData = 10;
constexpr quint32 kTypeVersion = 16;

constexpr quint16 kMagicPe32 = 0x10b;
constexpr quint16 kMagicPe32Plus = 0x20b;
constexpr quint32 kResourceDirectoryIndex = 2;
constexpr qint64 kCoffHeaderSize = 20;
constexpr qint64 kSectionHeaderSize = 40;
constexpr qint64 kDirectoryHeaderSize = 16;
constexpr qint64 kDirectoryEntrySize = 8;
constexpr qint64 kDataEntrySize = 16;
constexpr quint32 kHighBit = 0x80000000u;
constexpr quint16 kLanguageNeutral = 0;

constexpr quint32 kFixedInfoSignature = 0xFEEF04BDu;
constexpr qint64 kFixedInfoSize = 52;
constexpr qint64 kVersionBlockHeader = 6; // length, value length, type

constexpr qint64 kBmpFileHeaderSize = 14;

bool Read16(const QByteArray &b, qint64 at, quint16 &v)
{
    if (at < 0 || at > qint64(b.size()) - 2)
        return false;
    v = qFromLittleEndian<quint16>(b.constData() + at);
    return true;
}

bool Read32(const QByteArray &b, qint64 at, quint32 &v)
{
    if (at < 0 || at > qint64(b.size()) - 4)
        return false;
    v = qFromLittleEndian<quint32>(b.constData() + at);
    return true;
}

// count UTF-16 units at a place already checked to lie inside the buffer.
QString Utf16At(const QByteArray &b, qint64 at, qint64 count)
{
    QString s(qsizetype(count), Qt::Uninitialized);
    for (qint64 i = 0; i < count; ++i)
        s[qsizetype(i)] = QChar(qFromLittleEndian<quint16>(b.constData() + at + 2 * i));
    return s;
}

// The file bytes that hold one resource.
struct TSpan {
    qint64 Offset = 0;
    qint64 Size = 0;
};

struct TSection {
    quint32 VirtualAddress = 0;
    qint64 FileOffset = 0;
    qint64 Present = 0; // bytes of the section that really are in the file
};

// The resources of one type, by name (case-folded) and by number.
struct TTypeIndex {
    QHash<QString, TSpan> Named;
    QHash<quint16, TSpan> Numbered;
    std::optional<TSpan> First;
};

qint64 Align4(qint64 v) { return (v + 3) & ~qint64(3); }

// What a file's headers and resource tree say, with the bytes the spans point into.
struct TImage {
    QByteArray Bytes;
    QHash<quint32, TTypeIndex> Types;

    std::optional<TSpan> Find(quint32 type, const QString &name) const;
};

// Maps addresses of the loaded image to file offsets through the section table. A range maps only
// when all of it lies in one section's bytes that the file really holds.
class TAddressMap {
public:
    explicit TAddressMap(std::vector<TSection> sections) : FSections(std::move(sections)) {}

    std::optional<qint64> Map(quint32 rva, qint64 length) const
    {
        for (const TSection &s : FSections) {
            if (rva < s.VirtualAddress)
                continue;
            const qint64 into = qint64(rva) - s.VirtualAddress;
            if (into <= s.Present && length <= s.Present - into)
                return s.FileOffset + into;
        }
        return std::nullopt;
    }

    // How many bytes from rva on are in the file, in the section that holds rva.
    qint64 Extent(quint32 rva) const
    {
        for (const TSection &s : FSections) {
            if (rva < s.VirtualAddress)
                continue;
            const qint64 into = qint64(rva) - s.VirtualAddress;
            if (into < s.Present)
                return s.Present - into;
        }
        return 0;
    }

private:
    std::vector<TSection> FSections;
};

struct TDirEntry {
    bool Named = false;
    QString Name;
    quint32 Id = 0;
    bool Subdirectory = false;
    quint32 Target = 0; // offset from the start of the resource directory
};

// Walks the resource directory. Offsets inside it count from its start; the data it points to is
// addressed by RVA. A real tree visits every directory once and never has more entries than fit
// into its bytes; anything else (a loop, a shared directory, absurd counts) fails the walk, which
// is what bounds the work for a hostile file.
class TTreeReader {
public:
    TTreeReader(const QByteArray &bytes, qint64 base, qint64 limit, const TAddressMap &map)
        : FBytes(bytes), FBase(base), FLimit(limit), FMap(map), FEntryBudget(limit / kDirectoryEntrySize),
          FNameBudget(2 * limit)
    {
    }

    bool Directory(quint32 offset, QList<TDirEntry> &entries)
    {
        entries.clear();
        if (FVisited.contains(offset))
            return false;
        FVisited.insert(offset);
        quint16 named = 0, numbered = 0;
        if (qint64(offset) > FLimit - kDirectoryHeaderSize || !Read16(FBytes, FBase + offset + 12, named)
            || !Read16(FBytes, FBase + offset + 14, numbered))
            return false;
        const qint64 count = qint64(named) + numbered;
        if (count > FEntryBudget)
            return false;
        FEntryBudget -= count;
        const qint64 first = qint64(offset) + kDirectoryHeaderSize;
        if (count * kDirectoryEntrySize > FLimit - first)
            return false;
        entries.reserve(qsizetype(count));
        for (qint64 i = 0; i < count; ++i) {
            quint32 nameField = 0, dataField = 0;
            const qint64 at = FBase + first + i * kDirectoryEntrySize;
            if (!Read32(FBytes, at, nameField) || !Read32(FBytes, at + 4, dataField))
                return false;
            TDirEntry e;
            if (nameField & kHighBit) {
                e.Named = true;
                if (!Name(nameField & ~kHighBit, e.Name))
                    return false;
            } else {
                if (nameField > 0xFFFF)
                    return false;
                e.Id = nameField;
            }
            e.Subdirectory = (dataField & kHighBit) != 0;
            e.Target = dataField & ~kHighBit;
            entries.append(e);
        }
        return true;
    }

    bool Data(quint32 offset, TSpan &span)
    {
        quint32 rva = 0, size = 0;
        if (qint64(offset) > FLimit - kDataEntrySize || !Read32(FBytes, FBase + offset, rva)
            || !Read32(FBytes, FBase + offset + 4, size))
            return false;
        const std::optional<qint64> at = FMap.Map(rva, size);
        if (!at)
            return false;
        span = {*at, qint64(size)};
        return true;
    }

private:
    bool Name(quint32 offset, QString &name)
    {
        quint16 units = 0;
        if (qint64(offset) > FLimit - 2 || !Read16(FBytes, FBase + offset, units))
            return false;
        const qint64 bytes = 2 * qint64(units);
        if (bytes > FLimit - offset - 2 || bytes > FNameBudget)
            return false;
        FNameBudget -= bytes;
        name = Utf16At(FBytes, FBase + offset + 2, units);
        return true;
    }

    const QByteArray &FBytes;
    const qint64 FBase;
    const qint64 FLimit;
    const TAddressMap &FMap;
    QSet<quint32> FVisited;
    qint64 FEntryBudget;
    // Names may be shared between types, but never read more often than that.
    qint64 FNameBudget;
};

// Always false, so that a failing step can say why and give up in one statement.
bool Fail(QString *error, const char *reason)
{
    if (error)
        *error = QString::fromLatin1(reason);
    return false;
}

// Reads the resource tree into per-type indexes: type → name or number → language → data. Only
// the types we use are walked. Under a name we take the language-neutral entry if there is one,
// else the first: a language file carries one language, and this is what the platform's own
// lookup ends with when it has no better match for the thread's language.
bool ReadResourceTree(const QByteArray &bytes, qint64 base, qint64 limit, const TAddressMap &map,
                      QHash<quint32, TTypeIndex> &types, QString *error)
{
    TTreeReader tree(bytes, base, limit, map);
    QList<TDirEntry> typeEntries;
    if (!tree.Directory(0, typeEntries))
        return Fail(error, "damaged resource directory");
    for (const TDirEntry &typeEntry : std::as_const(typeEntries)) {
        if (typeEntry.Named)
            continue;
        const quint32 type = typeEntry.Id;
        if (type != kTypeBitmap && type != kTypeString && type != kTypeRcData && type != kTypeVersion)
            continue;
        if (types.contains(type))
            continue; // the platform's lookup would never get past the first one either
        QList<TDirEntry> nameEntries;
        if (!typeEntry.Subdirectory || !tree.Directory(typeEntry.Target, nameEntries))
            return Fail(error, "damaged resource directory");
        TTypeIndex &index = types[type];
        for (const TDirEntry &nameEntry : std::as_const(nameEntries)) {
            QList<TDirEntry> languages;
            if (!nameEntry.Subdirectory || !tree.Directory(nameEntry.Target, languages))
                return Fail(error, "damaged resource directory");
            std::optional<TSpan> chosen;
            for (const TDirEntry &language : std::as_const(languages)) {
                TSpan span;
                if (language.Subdirectory || !tree.Data(language.Target, span))
                    return Fail(error, "damaged resource data entry");
                if (!chosen || (!language.Named && language.Id == kLanguageNeutral))
                    chosen = span;
            }
            if (!chosen)
                continue;
            if (!index.First)
                index.First = chosen;
            if (nameEntry.Named) {
                const QString key = nameEntry.Name.toCaseFolded();
                if (!index.Named.contains(key))
                    index.Named.insert(key, *chosen);
            } else if (!index.Numbered.contains(quint16(nameEntry.Id))) {
                index.Numbered.insert(quint16(nameEntry.Id), *chosen);
            }
        }
    }
    return true;
}

// A resource name in the platform's form: "#123" names the number 123.
std::optional<quint16> NumberedName(const QString &name)
{
    if (name.size() < 2 || name.size() > 6 || name.front() != u'#')
        return std::nullopt;
    quint32 v = 0;
    for (qsizetype i = 1; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        v = v * 10 + (c - u'0');
    }
    if (v > 0xFFFF)
        return std::nullopt;
    return quint16(v);
}

// One block of the version resource: length, value length, type, a NUL-terminated key, padding,
// the value, padding, children. Alignment counts from the start of the resource.
struct TVersionBlock {
    qint64 End = 0;
    quint16 ValueLength = 0;
    quint16 Type = 0;
    QString Key;
    qint64 ValueStart = 0;
    qint64 ChildStart = 0;
};

class TVersionReader {
public:
    TVersionReader(const QByteArray &bytes, TSpan span) : FBytes(bytes), FBase(span.Offset), FEnd(span.Offset + span.Size) {}

    // The block at pos, which has to end by limit.
    bool Block(qint64 pos, qint64 limit, TVersionBlock &b) const
    {
        quint16 length = 0;
        if (pos < FBase || limit > FEnd || pos > limit - kVersionBlockHeader || !Read16(FBytes, pos, length)
            || !Read16(FBytes, pos + 2, b.ValueLength) || !Read16(FBytes, pos + 4, b.Type))
            return false;
        if (length < kVersionBlockHeader || length > limit - pos)
            return false;
        b.End = pos + length;
        qint64 at = pos + kVersionBlockHeader;
        qint64 units = 0;
        for (;; ++units) {
            quint16 c = 0;
            if (at + 2 * units > b.End - 2 || !Read16(FBytes, at + 2 * units, c))
                return false;
            if (c == 0)
                break;
        }
        b.Key = Utf16At(FBytes, at, units);
        b.ValueStart = qMin(Relative4(at + 2 * (units + 1)), b.End);
        // Text values count their length in characters, binary ones in bytes.
        const qint64 valueBytes = b.Type == 1 ? 2 * qint64(b.ValueLength) : qint64(b.ValueLength);
        b.ChildStart = qMin(Relative4(b.ValueStart + valueBytes), b.End);
        return true;
    }

    // Calls visit for each child block of parent; stops at the first damaged one.
    template<typename F>
    void Children(const TVersionBlock &parent, F visit) const
    {
        qint64 pos = parent.ChildStart;
        TVersionBlock child;
        while (pos < parent.End && Block(pos, parent.End, child)) {
            if (!visit(child))
                return;
            // Every block is at least its header long, so this always moves on.
            pos = Relative4(child.End);
        }
    }

    // A text value: UTF-16 up to its NUL or the end of its block, whichever comes first.
    QString Text(const TVersionBlock &b) const
    {
        qint64 units = 0;
        while (b.ValueStart + 2 * units <= b.End - 2) {
            quint16 c = 0;
            if (!Read16(FBytes, b.ValueStart + 2 * units, c) || c == 0)
                break;
            ++units;
        }
        return Utf16At(FBytes, b.ValueStart, units);
    }

    qint64 Base() const { return FBase; }
    qint64 End() const { return FEnd; }

private:
    qint64 Relative4(qint64 pos) const { return FBase + Align4(pos - FBase); }

    const QByteArray &FBytes;
    const qint64 FBase;
    const qint64 FEnd;
};

std::optional<TPeVersionInfo> ParseVersion(const QByteArray &bytes, TSpan span)
{
    const TVersionReader reader(bytes, span);
    TVersionBlock root;
    if (!reader.Block(reader.Base(), reader.End(), root) || root.Key != QLatin1String("VS_VERSION_INFO"))
        return std::nullopt;
    TPeVersionInfo info;
    if (root.ValueLength != 0) {
        quint32 signature = 0, fileMs = 0, fileLs = 0, productMs = 0, productLs = 0;
        if (root.ValueLength < kFixedInfoSize || root.ValueStart > root.End - kFixedInfoSize
            || !Read32(bytes, root.ValueStart, signature) || signature != kFixedInfoSignature
            || !Read32(bytes, root.ValueStart + 8, fileMs) || !Read32(bytes, root.ValueStart + 12, fileLs)
            || !Read32(bytes, root.ValueStart + 16, productMs) || !Read32(bytes, root.ValueStart + 20, productLs))
            return std::nullopt;
        info.FileVersion = {quint16(fileMs >> 16), quint16(fileMs), quint16(fileLs >> 16), quint16(fileLs)};
        info.ProductVersion = {quint16(productMs >> 16), quint16(productMs), quint16(productLs >> 16),
                               quint16(productLs)};
    }
    reader.Children(root, [&](const TVersionBlock &section) {
        if (section.Key == QLatin1String("StringFileInfo") && info.StringTableName.isNull()) {
            reader.Children(section, [&](const TVersionBlock &table) {
                info.StringTableName = table.Key;
                reader.Children(table, [&](const TVersionBlock &value) {
                    if (!info.Strings.contains(value.Key))
                        info.Strings.insert(value.Key, reader.Text(value));
                    return true;
                });
                return false; // the first table only
            });
        } else if (section.Key == QLatin1String("VarFileInfo")) {
            reader.Children(section, [&](const TVersionBlock &var) {
                if (var.Key != QLatin1String("Translation"))
                    return true;
                const qint64 end = qMin(var.ValueStart + qint64(var.ValueLength), var.End);
                for (qint64 at = var.ValueStart; at + 4 <= end; at += 4) {
                    quint16 language = 0, codePage = 0;
                    if (!Read16(bytes, at, language) || !Read16(bytes, at + 2, codePage))
                        break;
                    info.Translations.append({language, codePage});
                }
                return false;
            });
        }
        return true;
    });
    return info;
}

bool Parse(const QByteArray &bytes, TImage &image, QString *error)
{
    const qint64 size = bytes.size();
    if (size > kMaxFileSize)
        return Fail(error, "file too large for a language file");
    quint16 mz = 0;
    quint32 peOffset = 0, signature = 0;
    if (!Read16(bytes, 0, mz) || mz != 0x5A4D || !Read32(bytes, 0x3C, peOffset))
        return Fail(error, "not an executable file");
    if (!Read32(bytes, peOffset, signature) || signature != 0x00004550)
        return Fail(error, "no PE signature");
    const qint64 coff = qint64(peOffset) + 4;
    quint16 sectionCount = 0, optionalSize = 0, magic = 0;
    if (coff > size - kCoffHeaderSize || !Read16(bytes, coff + 2, sectionCount)
        || !Read16(bytes, coff + 16, optionalSize))
        return Fail(error, "truncated file header");
    const qint64 optional = coff + kCoffHeaderSize;
    if (optionalSize < 2 || optional > size - optionalSize || !Read16(bytes, optional, magic))
        return Fail(error, "truncated optional header");
    qint64 countField = 0; // where NumberOfRvaAndSizes sits in the optional header
    if (magic == kMagicPe32)
        countField = 92;
    else if (magic == kMagicPe32Plus)
        countField = 108;
    else
        return Fail(error, "neither PE32 nor PE32+");

    // Without a resource directory in the header the image simply has no resources.
    quint32 directoryCount = 0, resourceRva = 0, resourceSize = 0;
    const qint64 resourceField = countField + 4 + 8 * kResourceDirectoryIndex;
    if (countField + 4 <= optionalSize && Read32(bytes, optional + countField, directoryCount)
        && directoryCount > kResourceDirectoryIndex && resourceField + 8 <= optionalSize) {
        Read32(bytes, optional + resourceField, resourceRva);
        Read32(bytes, optional + resourceField + 4, resourceSize);
    }

    const qint64 sectionTable = optional + optionalSize;
    if (qint64(sectionCount) * kSectionHeaderSize > size - sectionTable)
        return Fail(error, "truncated section table");
    std::vector<TSection> sections;
    sections.reserve(sectionCount);
    for (qint64 i = 0; i < sectionCount; ++i) {
        const qint64 at = sectionTable + i * kSectionHeaderSize;
        quint32 virtualSize = 0, virtualAddress = 0, rawSize = 0, rawPointer = 0;
        Read32(bytes, at + 8, virtualSize);
        Read32(bytes, at + 12, virtualAddress);
        Read32(bytes, at + 16, rawSize);
        Read32(bytes, at + 20, rawPointer);
        // Past its virtual size a section is not part of the image, whatever the file holds.
        qint64 present = rawSize;
        if (virtualSize != 0 && virtualSize < rawSize)
            present = virtualSize;
        present = qMin(present, qMax<qint64>(0, size - rawPointer));
        sections.push_back({virtualAddress, rawPointer, present});
    }
    const TAddressMap map(std::move(sections));

    image.Bytes = bytes;
    if (resourceRva == 0 || resourceSize == 0)
        return true;
    // The tree may use its whole section, whatever the header says its size is.
    const qint64 limit = map.Extent(resourceRva);
    const std::optional<qint64> base = map.Map(resourceRva, qMin<qint64>(limit, kDirectoryHeaderSize));
    if (!base || limit < kDirectoryHeaderSize)
        return Fail(error, "resource directory outside the file");
    return ReadResourceTree(bytes, *base, limit, map, image.Types, error);
}

// A bitmap resource is a DIB: the file header is all it lacks. Its pixel offset follows from the
// info header, the masks that may follow it, and the colour table.
QByteArray WithFileHeader(const QByteArray &bytes, TSpan span)
{
    const QByteArray dib = bytes.mid(span.Offset, span.Size);
    quint32 infoSize = 0;
    if (!Read32(dib, 0, infoSize) || infoSize < 12 || infoSize > quint32(dib.size()))
        return {};
    qint64 colours = 0;
    qint64 entry = 4;
    qint64 masks = 0;
    if (infoSize == 12) {
        quint16 depth = 0;
        Read16(dib, 10, depth);
        colours = depth <= 8 ? qint64(1) << depth : 0;
        entry = 3;
    } else {
        quint16 depth = 0;
        quint32 compression = 0, used = 0;
        Read16(dib, 14, depth);
        if (infoSize >= 20)
            Read32(dib, 16, compression);
        if (infoSize >= 36)
            Read32(dib, 32, used);
        colours = used != 0 ? qint64(used) : depth <= 8 ? qint64(1) << depth : 0;
        if (infoSize == 40 && compression == 3)
            masks = 12;
        else if (infoSize == 40 && compression == 6)
            masks = 16;
    }
    const qint64 fileSize = kBmpFileHeaderSize + dib.size();
    const qint64 pixels = qMin(kBmpFileHeaderSize + infoSize + masks + colours * entry, fileSize);
    QByteArray out(kBmpFileHeaderSize, '\0');
    out[0] = 'B';
    out[1] = 'M';
    qToLittleEndian<quint32>(quint32(fileSize), out.data() + 2);
    qToLittleEndian<quint32>(quint32(pixels), out.data() + 10);
    return out + dib;
}

std::optional<TSpan> TImage::Find(quint32 type, const QString &name) const
{
    const auto it = Types.constFind(type);
    if (it == Types.constEnd() || name.isEmpty())
        return std::nullopt;
    if (const std::optional<quint16> number = NumberedName(name)) {
        const auto n = it->Numbered.constFind(*number);
        return n == it->Numbered.constEnd() ? std::nullopt : std::optional<TSpan>(*n);
    }
    const auto n = it->Named.constFind(name.toCaseFolded());
    return n == it->Named.constEnd() ? std::nullopt : std::optional<TSpan>(*n);
}

} // namespace

struct TPeFile::TData : TImage {};

std::unique_ptr<TPeFile> TPeFile::Open(const QString &fileName, QString *error)
{
    // Checked before reading, so a huge file is never read into memory.
    QByteArray bytes;
    switch (ReadRegularFile(fileName, kMaxFileSize, bytes)) {
    case TFileRead::Ok:
        return FromBytes(bytes, error);
    case TFileRead::TooLarge:
        Fail(error, "file too large for a language file");
        return nullptr;
    default:
        Fail(error, "cannot be opened");
        return nullptr;
    }
}

std::unique_ptr<TPeFile> TPeFile::FromBytes(const QByteArray &bytes, QString *error)
{
    auto data = std::make_shared<TData>();
    if (!Parse(bytes, *data, error))
        return nullptr;
    std::unique_ptr<TPeFile> file(new TPeFile);
    file->FData = std::move(data);
    return file;
}

QString TPeFile::String(int id) const
{
    if (id < 0 || id > 0xFFFF)
        return {};
    const auto type = FData->Types.constFind(kTypeString);
    if (type == FData->Types.constEnd())
        return {};
    // Sixteen strings a block; block n holds the numbers 16(n-1) to 16n-1.
    const auto block = type->Numbered.constFind(quint16((id >> 4) + 1));
    if (block == type->Numbered.constEnd())
        return {};
    const QByteArray &bytes = FData->Bytes;
    qint64 pos = block->Offset;
    const qint64 end = block->Offset + block->Size;
    for (int i = 0;; ++i) {
        quint16 units = 0;
        if (pos > end - 2 || !Read16(bytes, pos, units))
            return {};
        pos += 2;
        if (2 * qint64(units) > end - pos)
            return {};
        if (i == (id & 15))
            // An empty entry is how a block says it lacks that number.
            return units == 0 ? QString() : Utf16At(bytes, pos, units);
        pos += 2 * qint64(units);
    }
}

QByteArray TPeFile::RawData(const QString &name) const
{
    const std::optional<TSpan> span = FData->Find(kTypeRcData, name);
    return span ? FData->Bytes.mid(span->Offset, span->Size) : QByteArray();
}

QByteArray TPeFile::Bitmap(const QString &name) const
{
    const std::optional<TSpan> span = FData->Find(kTypeBitmap, name);
    return span ? WithFileHeader(FData->Bytes, *span) : QByteArray();
}

std::optional<TPeVersionInfo> TPeFile::Version() const
{
    const auto type = FData->Types.constFind(kTypeVersion);
    if (type == FData->Types.constEnd())
        return std::nullopt;
    // Number 1 is where resource compilers put it; anything else only when that is missing.
    const auto first = type->Numbered.constFind(1);
    const std::optional<TSpan> span = first != type->Numbered.constEnd() ? std::optional<TSpan>(*first) : type->First;
    if (!span)
        return std::nullopt;
    return ParseVersion(FData->Bytes, *span);
}

namespace {

class TPeModule final : public TResourceModule {
public:
    explicit TPeModule(std::shared_ptr<TPeFile> file) : FFile(std::move(file)) {}

    QString Text(int id) const override { return FFile->String(id); }
    QByteArray Bitmap(const QString &name) const override { return FFile->Bitmap(name); }
    QByteArray Data(const QString &name) const override { return FFile->RawData(name); }

private:
    std::shared_ptr<TPeFile> FFile;
};

} // namespace

std::shared_ptr<TResourceModule> MakePeModule(std::shared_ptr<TPeFile> file)
{
    if (!file)
        return nullptr;
    return std::make_shared<TPeModule>(std::move(file));
}

} // namespace plk
