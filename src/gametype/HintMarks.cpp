/*
 * Turns marks into text lines and back. Adding one reads the old list, appends, trims and rewrites
 * the file; a lookup touches no file and searches a list the caller has already read.
 */
#include "gametype/HintMarks.h"

#include "platform/AtomicFile.h"
#include "platform/FileRead.h"

#include <QFileInfo>

#include <cmath>

namespace plk {

namespace {

constexpr qint64 MaxMarksBytes = 64 * 1024;
constexpr size_t MaxMarks = 100;

} // namespace

QString HintMarksFile(const QString &scoreFile)
{
    return scoreFile + QLatin1String(".hints");
}

std::vector<THintMark> ReadHintMarks(const QString &scoreFile)
{
    std::vector<THintMark> marks;
    QByteArray data;
    if (ReadRegularFile(HintMarksFile(scoreFile), MaxMarksBytes, data) != TFileRead::Ok)
        return marks;
    for (const QByteArray &line : data.split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        // Two spaces in a row give three parts, so such a line is skipped; the final newline's
        // empty line is too.
        if (parts.size() != 2)
            continue;
        bool okDate = false, okPoints = false;
        const double date = parts[0].toDouble(&okDate);
        const int points = parts[1].toInt(&okPoints);
        if (!okDate || !okPoints || !std::isfinite(date) || points <= 0)
            continue;
        marks.push_back({date, points});
        if (marks.size() >= MaxMarks * 2)
            break;
    }
    return marks;
}

bool AddHintMark(const QString &scoreFile, const TScoreEntry &entry)
{
    std::vector<THintMark> marks = ReadHintMarks(scoreFile);
    marks.push_back({entry.Date, entry.Points});
    // The newest marks stand last, so the front goes: 100 read plus one new makes 101, and the
    // first is dropped.
    if (marks.size() > MaxMarks)
        marks.erase(marks.begin(), marks.end() - MaxMarks);
    QByteArray out;
    // 17 significant digits bring a double back bit for bit, which the exact date comparison in
    // HasHintMark relies on.
    for (const THintMark &m : marks)
        out += QByteArray::number(m.Date, 'g', 17) + ' ' + QByteArray::number(m.Points) + '\n';
    // Like the score file: a link put in its place is followed only within the save folder.
    const QString file = HintMarksFile(scoreFile);
    return WriteFileAtomicallyInside(QFileInfo(file).absolutePath(), file, out);
}

bool HasHintMark(const std::vector<THintMark> &marks, const TScoreEntry &entry)
{
    for (const THintMark &m : marks)
        if (m.Date == entry.Date && m.Points == entry.Points)
            return true;
    return false;
}

} // namespace plk
