#pragma once
// Writes compiled HTML help (.chm) for the tests, without a help compiler: the container as
// CHMLIB reads it, with every file stored uncompressed in the content section. CHMLIB then finds
// no compressed section and reads each file straight from its place.
//
// Layout: the "ITSF" file header (version 3) and its header section 0, the "ITSP" directory
// header, one "PMGL" listing chunk (no index chunks, so the listing is its own root) with an
// entry per file (ENCINT-coded name length, UTF-8 name, section, offset, length), then the
// content section with the files one after the other.

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <utility>

namespace plk::test {

namespace chmwriter {

inline void U32(QByteArray &out, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char(v >> (8 * i)));
}

inline void U64(QByteArray &out, quint64 v)
{
    for (int i = 0; i < 8; ++i)
        out.append(char(v >> (8 * i)));
}

// CHM's variable-length numbers: seven bits a byte, most significant first, the top bit set on
// every byte but the last.
inline void EncInt(QByteArray &out, quint64 v)
{
    QByteArray bytes(1, char(v & 0x7F));
    while (v >>= 7)
        bytes.prepend(char(0x80 | (v & 0x7F)));
    out.append(bytes);
}

} // namespace chmwriter

// A "#SYSTEM" file naming the contents file (code 0), the start page (2) and the title (3).
inline QByteArray ChmSystemFile(const QByteArray &contentsFile, const QByteArray &defaultTopic, const QByteArray &title)
{
    QByteArray out;
    chmwriter::U32(out, 3);
    auto record = [&out](quint16 code, const QByteArray &text) {
        const QByteArray data = text + '\0';
        out.append(char(code & 0xFF)).append(char(code >> 8));
        out.append(char(data.size() & 0xFF)).append(char(data.size() >> 8));
        out.append(data);
    };
    record(0, contentsFile);
    record(2, defaultTopic);
    record(3, title);
    return out;
}

// The files by their path in the archive ("/start.html", "/#SYSTEM").
inline QByteArray WriteChmImage(const QList<std::pair<QByteArray, QByteArray>> &files)
{
    using namespace chmwriter;
    QByteArray entries;
    QByteArray content;
    for (const auto &[path, bytes] : files) {
        EncInt(entries, quint64(path.size()));
        entries.append(path);
        EncInt(entries, 0); // the uncompressed section
        EncInt(entries, quint64(content.size()));
        EncInt(entries, quint64(bytes.size()));
        content.append(bytes);
    }
    constexpr quint32 kItsfLength = 0x60;
    constexpr quint32 kSection0Length = 0x18;
    constexpr quint32 kItspLength = 0x54;
    constexpr quint32 kPmglLength = 0x14;
    quint32 blockLength = 4096;
    while (blockLength < kPmglLength + quint32(entries.size()))
        blockLength *= 2;
    const quint64 dirOffset = kItsfLength + kSection0Length;
    const quint64 dirLength = kItspLength + blockLength;
    const quint64 dataOffset = dirOffset + dirLength;
    const quint64 fileSize = dataOffset + quint64(content.size());

    QByteArray out("ITSF");
    U32(out, 3);            // version
    U32(out, kItsfLength);
    U32(out, 1);
    U32(out, 0);            // time stamp
    U32(out, 0x0409);       // language
    out.append(QByteArray(32, '\x11')); // two GUIDs CHMLIB does not look at
    U64(out, kItsfLength);  // header section 0
    U64(out, kSection0Length);
    U64(out, dirOffset);
    U64(out, dirLength);
    U64(out, dataOffset);

    U32(out, 0x01FE);       // header section 0: its mark and the file size
    U32(out, 0);
    U64(out, fileSize);
    U32(out, 0);
    U32(out, 0);

    out.append("ITSP");
    U32(out, 1);            // version
    U32(out, kItspLength);
    U32(out, 10);
    U32(out, blockLength);
    U32(out, 2);            // quick-reference density
    U32(out, 1);            // index depth: listing chunks only
    U32(out, quint32(-1));  // no index root: the first listing chunk is searched
    U32(out, 0);            // first listing chunk
    U32(out, quint32(-1));  // last listing chunk: read from the chain
    U32(out, 1);            // chunks
    U32(out, quint32(-1));
    U32(out, 0x0409);
    out.append(QByteArray(32, '\0')); // a GUID and sixteen unknown bytes

    out.append("PMGL");
    U32(out, blockLength - kPmglLength - quint32(entries.size())); // free space at the end
    U32(out, 0);
    U32(out, quint32(-1));  // no chunk before
    U32(out, quint32(-1));  // none after
    out.append(entries);
    out.append(QByteArray(int(blockLength - kPmglLength - entries.size()), '\0'));

    out.append(content);
    return out;
}

} // namespace plk::test
