// Turns a text table (resources/texts/<language>.txt, the form of en.txt) into a resource script
// for the Windows resource compiler, which makes the language file from it:
//
//   texts2rc <table.txt> <out.rc>
//
// The table is read by the same parser the game uses for its own English texts, so a line the
// game would skip is skipped here too. The script is UTF-8 and says so; the resource compiler
// stores every text as UTF-16, whatever the language's Windows code page (Polish is 1250), so no
// text passes through a code page on its way into the file. The script's LANGUAGE comes from the
// first identifier of text 9990.

#include "platform/Resources.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

using namespace plk;

namespace {

// A text as a quoted resource string: a quote is doubled, a backslash and the control
// characters the table can carry are written as escapes.
QString Quoted(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"': out += QStringLiteral("\"\""); break;
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + QLatin1Char('"');
}

int Fail(const char *what, const QString &detail)
{
    std::fprintf(stderr, "texts2rc: %s: %s\n", what, qPrintable(detail));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: texts2rc <table.txt> <out.rc>\n");
        return 2;
    }
    const QString in = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    QFile file(in);
    if (!file.open(QIODevice::ReadOnly))
        return Fail("cannot read", in);
    const QHash<int, QString> table = ParseTextTable(file.readAll());

    // "0407;0807": LANGUAGE 0x07, 0x01.
    bool ok = false;
    const uint id = table.value(9990).section(u';', 0, 0).trimmed().toUInt(&ok, 16);
    if (!ok || id == 0 || id > 0xFFFF)
        return Fail("text 9990 does not begin with a language identifier", in);

    QList<int> ids = table.keys();
    std::sort(ids.begin(), ids.end());
    QSaveFile rc(out);
    if (!rc.open(QIODevice::WriteOnly))
        return Fail("cannot write", out);
    QTextStream s(&rc);
    s.setEncoding(QStringConverter::Utf8);
    s << "// Made by texts2rc from " << in << "; edit that file instead.\n"
      << "#pragma code_page(65001)\n\n"
      << QStringLiteral("LANGUAGE 0x%1, 0x%2\n\n").arg(id & 0x3FF, 2, 16, QLatin1Char('0')).arg(id >> 10, 2, 16, QLatin1Char('0'))
      << "STRINGTABLE\nBEGIN\n";
    for (const int n : ids)
        s << "  " << n << ' ' << Quoted(table.value(n)) << '\n';
    s << "END\n";
    s.flush();
    if (s.status() != QTextStream::Ok || !rc.commit())
        return Fail("cannot write", out);
    return 0;
}
