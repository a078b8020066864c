#include "designer/GameLink.h"

#include "platform/AtomicFile.h"
#include "platform/Errors.h"
#include "system/RemoteControlName.h"
#include "system/SaveFolder.h"
#include "system/SettingNames.h"
#include "system/SysInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#ifndef PLK_GAMES_FROM_BIN
#define PLK_GAMES_FROM_BIN "../share/plinkora/games"
#endif
#ifndef PLK_GAME_FROM_DESIGNER
#define PLK_GAME_FROM_DESIGNER "."
#endif

namespace plk {

namespace {

const QString kGameProgramName = QStringLiteral("plinkora");
// A file name holds 255 bytes; ".plk" and ".pks" take four of them.
constexpr qsizetype kMaxGameNameBytes = 251;

void Say(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// An absolute path to an executable regular file (or a link to one); anything else a settings
// file may hold (a folder, a relative path, a device, a name far too long) is none.
QString ProgramAt(const QString &path)
{
    if (path.isEmpty() || path.size() > 4096 || QDir::isRelativePath(path))
        return QString();
    const QFileInfo info(path);
    if (!info.isFile() || !info.isExecutable())
        return QString();
    return QDir::cleanPath(info.absoluteFilePath());
}

} // namespace

QString FindGameProgram(const TSysComp &settings, QString *error)
{
    // The game leaves its own path at its first start: the copy the player actually runs.
    QString program = ProgramAt(settings.ReadRegStr(kDesignerSection, kDesignerFindsMe, QString()));
    if (!program.isEmpty())
        return program;
    // The game not yet started: installed beside us, or in its folder of the build tree.
    const QString here = QCoreApplication::applicationDirPath();
    for (const QString &folder : {here, QDir(here).filePath(QStringLiteral(PLK_GAME_FROM_DESIGNER))}) {
        program = ProgramAt(QDir(folder).filePath(kGameProgramName));
        if (!program.isEmpty())
            return program;
    }
    program = ProgramAt(QStandardPaths::findExecutable(kGameProgramName));
    if (program.isEmpty())
        Say(error, QCoreApplication::translate("plk::GameLink", "The game cannot be found. Start Plinkora once, so that it notes where it is, "
                                  "then try again."));
    return program;
}

bool FindGame(const TSysComp &settings, TGameLocation &where, QString *error)
{
    const QString program = FindGameProgram(settings, error);
    if (program.isEmpty())
        return false;
    const QString folder = QFileInfo(program).absolutePath();
    // Read exactly as the game reads it, so both name the same folder.
    const QString save = StoredSavePath(settings, folder, QDir(folder).filePath(QStringLiteral(PLK_GAMES_FROM_BIN)));
    if (QDir::isRelativePath(save) || !QFileInfo(save).isDir()) {
        Say(error, QCoreApplication::translate("plk::GameLink", "The game's save folder %1 does not exist. Choose one in the game's configuration "
                                  "(Ctrl+C), then try again.")
                       .arg(QDir::toNativeSeparators(save)));
        return false;
    }
    where.Program = program;
    where.SaveFolder = save;
    return true;
}

bool FindGame(TGameLocation &where, QString *error)
{
    TSysComp settings;
    settings.SetProgRoot(kPlinkoraProgRoot);
    return FindGame(settings, where, error);
}

QString GameNameProblem(const QString &gameName)
{
    if (gameName.trimmed().isEmpty())
        return QCoreApplication::translate("plk::GameLink", "The game type needs a name before the game can open it.");
    if (!IsSafeGameName(gameName))
        return QCoreApplication::translate("plk::GameLink", "The name \"%1\" cannot be a file name in the game's save folder: it must not hold "
                              "/, \\, .. or control characters.")
            .arg(gameName);
    if (gameName == QLatin1String("default"))
        return QCoreApplication::translate("plk::GameLink", "The name \"default\" belongs to the game's built-in game type; choose another.");
    if (gameName.contains(u'.'))
        return QCoreApplication::translate("plk::GameLink", "The name \"%1\" holds a full stop; the game's menu would list it only up to it. "
                              "Choose a name without one.")
            .arg(gameName);
    if (gameName.toUtf8().size() > kMaxGameNameBytes)
        return QCoreApplication::translate("plk::GameLink", "The name is too long for a file name.");
    return QString();
}

QString GameTypeFileIn(const TGameLocation &where, const QString &gameName)
{
    // As the game makes it: the save folder, the name, the ending.
    return where.SaveFolder + gameName + QStringLiteral(".plk");
}

bool TryInGame(const TGameLocation &where, TSysComp &settings, const QDBusConnection &bus, const QByteArray &plkBytes,
               const QString &gameName, QString *error, TTryOutcome *outcome)
{
    if (outcome)
        *outcome = TTryOutcome::Failed;
    const QString problem = GameNameProblem(gameName);
    if (!problem.isEmpty()) {
        Say(error, problem);
        return false;
    }
    const QString file = GameTypeFileIn(where, gameName);
    QString why;
    // A link in the save folder that leads out of it is replaced, never written through.
    if (!WriteFileAtomicallyInside(where.SaveFolder, file, plkBytes, &why)) {
        Say(error, QCoreApplication::translate("plk::GameLink", "The game type could not be saved as %1: %2").arg(QDir::toNativeSeparators(file), why));
        return false;
    }

    if (AskRunningGameToOpen(bus, RemoteControlServiceName(where.Program), gameName)) {
        if (outcome)
            *outcome = TTryOutcome::OpenedInRunningGame;
        return true;
    }

    // No game runs: the one started opens the game it was left with.
    try {
        settings.SaveRegStr(kGamesSection, kLastGame, gameName);
    } catch (const EPlkError &e) {
        Say(error, QCoreApplication::translate("plk::GameLink", "The game type was saved as %1, but the game's settings could not be written: %2")
                       .arg(QDir::toNativeSeparators(file), e.Message()));
        return false;
    }
    if (!QProcess::startDetached(where.Program, {}, QFileInfo(where.Program).absolutePath())) {
        Say(error, QCoreApplication::translate("plk::GameLink", "The game type was saved as %1, but the game %2 could not be started.")
                       .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(where.Program)));
        return false;
    }
    if (outcome)
        *outcome = TTryOutcome::StartedGame;
    return true;
}

bool TryInGame(const QByteArray &plkBytes, const QString &gameName, QString *error, TTryOutcome *outcome)
{
    if (outcome)
        *outcome = TTryOutcome::Failed;
    TSysComp settings;
    settings.SetProgRoot(kPlinkoraProgRoot);
    // The name first: a message about it is worth more than one about finding the game.
    const QString problem = GameNameProblem(gameName);
    if (!problem.isEmpty()) {
        Say(error, problem);
        return false;
    }
    TGameLocation where;
    if (!FindGame(settings, where, error))
        return false;
    return TryInGame(where, settings, QDBusConnection::sessionBus(), plkBytes, gameName, error, outcome);
}

} // namespace plk
