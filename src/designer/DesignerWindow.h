#pragma once
// The designer's editor window.

#include <QApplication>
#include <QStringList>

namespace plk {

// Opens the editor (with the files or options the arguments name) and runs the event loop.
int RunDesignerWindow(QApplication &app, const QStringList &args);

} // namespace plk
