#pragma once
// Texts in files are 8-bit Windows-1252 ("ANSI"); the game works with QString inside.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace plk {

QString FromAnsi(QByteArrayView bytes);
// Characters Windows-1252 cannot hold become '?'.
QByteArray ToAnsi(const QString &text);

} // namespace plk
