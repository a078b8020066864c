/*
 * Finds the designer program, builds its arguments and starts it as a detached process that can
 * outlive the game. The search takes the first executable file it meets: in the game's own folder,
 * then the folder set at build time, then the PATH.
 */
#include "shell/DesignerLauncher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#ifndef PLK_DESIGNER_FROM_BIN
// Without a build setting, the second folder searched is the game's own again.
#define PLK_DESIGNER_FROM_BIN "."
#endif

namespace plk {

namespace {

const QString kDesignerName = QStringLiteral("plinkora-designer");

bool IsProgram(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

} // namespace

QString DesignerProgram()
{
    const QString here = QCoreApplication::applicationDirPath();
    for (const QString &folder : {here, QDir(here).filePath(QStringLiteral(PLK_DESIGNER_FROM_BIN))}) {
        const QString program = QDir::cleanPath(QDir(folder).filePath(kDesignerName));
        if (IsProgram(program))
            return program;
    }
    const QString onPath = QStandardPaths::findExecutable(kDesignerName);
    return IsProgram(onPath) ? onPath : QString();
}

QStringList DesignerNewFromArguments(const QString &gameTypeFile)
{
    // A file that cannot be read gives the built-in game in the game; the designer starts from
    // the same.
    const QFileInfo file(gameTypeFile);
    // The path is made absolute because StartDesigner runs the designer in its own folder, where a
    // relative one would point elsewhere.
    const QString source = !gameTypeFile.isEmpty() && file.isFile() ? file.absoluteFilePath() : QStringLiteral("default");
    return {QStringLiteral("--new-from"), source};
}

bool StartDesigner(const QStringList &args)
{
    const QString program = DesignerProgram();
    return !program.isEmpty() && QProcess::startDetached(program, args, QFileInfo(program).absolutePath());
}

} // namespace plk
