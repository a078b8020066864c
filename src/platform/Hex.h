#pragma once
// Hexadecimal digits as settings files, macros and addresses write them.

#include <QString>
#include <QtGlobal>

namespace plk {

// The value of one hexadecimal digit (either case), or -1 for any other character.
constexpr int HexDigitValue(char32_t c)
{
    if (c >= U'0' && c <= U'9')
        return int(c - U'0');
    if (c >= U'a' && c <= U'f')
        return int(c - U'a') + 10;
    if (c >= U'A' && c <= U'F')
        return int(c - U'A') + 10;
    return -1;
}

// Four upper-case hexadecimal digits, as language and code page identifiers are written:
// 0x0c07 gives "0C07".
inline QString Hex4(quint16 value)
{
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace plk
