// The folder picker is the one service that needs widgets; it sits apart so that nothing else of
// the services pulls them in.

#include "system/SysServices.h"

#include <QApplication>
#include <QFileDialog>

namespace plk {

QString TSysServices::BrowseDialog(const QString &title, int /*flags*/) const
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return {};
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title);
}

} // namespace plk
