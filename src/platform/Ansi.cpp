/*
 * Converts text between Windows-1252 bytes and QString, one byte to one UTF-16 unit. Both
 * directions use the same table, so bytes put through FromAnsi and then ToAnsi come back
 * unchanged.
 */
#include "platform/Ansi.h"

namespace plk {

namespace {

// 0x80..0x9F, where Windows-1252 differs from Latin-1; 0 marks the five unassigned bytes.
const char16_t HighTable[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

} // namespace

QString FromAnsi(QByteArrayView bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 && b < 0xA0)
            // Unassigned bytes map through as C1 controls, the way Windows converts them.
            out.append(QChar(HighTable[b - 0x80] ? HighTable[b - 0x80] : char16_t(b)));
        else
            out.append(QChar(char16_t(b)));
    }
    return out;
}

QByteArray ToAnsi(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(char(u));
            continue;
        }
        char mapped = '?';
        // U+20AC matches entry 0 and gives 0x80. U+0081 matches the unassigned entry 1 and gives
        // 0x81, but U+0080 stays '?' because entry 0 is assigned.
        for (int i = 0; i < 32; ++i)
            if (HighTable[i] == u || (HighTable[i] == 0 && u == 0x80 + i)) {
                mapped = char(0x80 + i);
                break;
            }
        out.append(mapped);
    }
    return out;
}

} // namespace plk
