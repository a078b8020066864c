#pragma once
// The game's message boxes. Their texts often carry a path or an address in one long word; a
// message box only wraps at word boundaries and would grow wider than the screen for those. Long
// words may break anywhere here (but a web address of a line's length stays whole), and a text too long for the screen is cut in the middle with an
// ellipsis, so every box keeps within the screen in both directions.

#include <QMessageBox>
#include <QString>

namespace plk {

// The text with invisible break opportunities in every long run of characters without a blank,
// apart from a web address short enough for one line.
QString BreakableText(const QString &text);

// A message box of the game, not yet shown; the caller owns it.
QMessageBox *MakeMessageBox(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
                            QMessageBox::StandardButtons buttons = QMessageBox::Ok);

// Shows one modally and returns the button it was closed with.
QMessageBox::StandardButton ShowMessageBox(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                           const QString &text, QMessageBox::StandardButtons buttons = QMessageBox::Ok);

} // namespace plk
