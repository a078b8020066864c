#include "engine/LocalTime.h"

#include <QDateTime>

namespace plk {

namespace {

// Day number of 30 December 1899, where date-time values start.
constexpr qint64 DateTimeEpochJulianDay = 2415019;

} // namespace

TDateTime NowLocal()
{
    const QDateTime now = QDateTime::currentDateTime();
    return double(now.date().toJulianDay() - DateTimeEpochJulianDay) + now.time().msecsSinceStartOfDay() / 86400000.0;
}

} // namespace plk
