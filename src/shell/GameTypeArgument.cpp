/*
 * Takes a game type file named from outside, copies it into the save folder and arranges for it to
 * be played. The file is read whole and checked for its leading magic bytes before a free name is
 * sought, so a refused file leaves nothing behind. The resulting name, without folder or
 * extension, is offered to a running game over D-Bus first; only if that fails is it stored as the
 * last game, the setting a new session starts from.
 */
#include "shell/GameTypeArgument.h"

#include "dialogs/MessageBox.h"
#include "gametype/FileElements.h"
#include "gametype/GameType.h"
#include "platform/AtomicFile.h"
#include "platform/Errors.h"
#include "platform/FileRead.h"
#include "platform/Resources.h"
#include "platform/TextNumbers.h"
#include "system/RemoteControlName.h"
#include "system/SaveFolder.h"
#include "system/SettingNames.h"
#include "system/SysInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifndef PLK_GAMES_FROM_BIN
#define PLK_GAMES_FROM_BIN "."
#endif

namespace plk {

namespace {

// More namesakes than this and the file is refused rather than searched on.
constexpr int kMaxNamesakes = 99;

// Four bytes come before the text: its length in the first, then three zeros. A text of 10
// characters gives 10, 0, 0, 0 and then the characters, so the length must fit in one byte.
QByteArray Magic()
{
    const QByteArray text = GameFileMagic().toLatin1();
    QByteArray magic(4, '\0');
    magic[0] = char(text.size());
    return magic + text;
}

} // namespace

// Returns the name the game lists the file by, or an empty string with the reason in error, which
// may be null. The folder and name are simply joined, so saveFolder must end in a separator.
QString PutGameTypeIntoSaveFolder(const QString &file, const QString &saveFolder, QString *error)
{
    QByteArray bytes;
    QString why;
    if (ReadRegularFile(file, MaxGameFileBytes, bytes, &why) != TFileRead::Ok) {
        if (error)
            *error = QDir::toNativeSeparators(file) + QStringLiteral(": ") + why;
        return QString();
    }
    if (!bytes.startsWith(Magic())) {
        if (error)
            *error = LoadText(ProgramModule, kTextNoGameTypeFile) + QDir::toNativeSeparators(file);
        return QString();
    }
    // The game lists a file by its name up to the first full stop.
    QString base = QFileInfo(file).fileName().section(u'.', 0, 0).trimmed();
    // "Foo.bar.plk" gives "Foo", while ".plk" gives nothing and takes the substitute name.
    if (base.isEmpty() || !IsSafeGameName(base))
        base = QStringLiteral("Game type");
    const QString ownPath = QFileInfo(file).canonicalFilePath();
    for (int n = 1; n <= kMaxNamesakes; ++n) {
        // "default" is the built-in game's name: its namesake file is never read.
        if (n == 1 && base == QLatin1String("default"))
            continue;
        // Tries "Foo", then "Foo 2" up to "Foo 99"; "default" starts at "default 2".
        const QString name = n == 1 ? base : QStringLiteral("%1 %2").arg(base).arg(n);
        const QString target = saveFolder + name + QStringLiteral(".plk");
        const QFileInfo there(target);
        // exists() follows links and is false for a dangling one, so isSymLink() is needed to
        // count that name as taken too.
        if (there.exists() || there.isSymLink()) {
            QByteArray present;
            const bool same = there.canonicalFilePath() == ownPath ||
                (ReadRegularFile(target, MaxGameFileBytes, present) == TFileRead::Ok && present == bytes);
            if (same)
                return name;
            continue;
        }
        if (!WriteFileAtomicallyInside(saveFolder, target, bytes, &why)) {
            if (error)
                *error = LoadText(ProgramModule, kTextGameTypeNotCopied) + why;
            return QString();
        }
        return name;
    }
    if (error)
        *error = LoadText(ProgramModule, kTextGameTypeNotCopied) + base;
    return QString();
}

TGameTypeArgument TakeGameTypeArgument(const QString &file, TSysComp &settings, const QDBusConnection &bus,
                                       const QString &serviceName)
{
    // The save folder exactly as the game's window reads it.
    const QString saveFolder = StoredSavePath(
        settings, QCoreApplication::applicationDirPath() + QLatin1Char('/') + QStringLiteral(PLK_GAMES_FROM_BIN));
    QString error;
    const QString name = PutGameTypeIntoSaveFolder(file, saveFolder, &error);
    if (name.isEmpty()) {
        ShowMessageBox(nullptr, QMessageBox::Critical, QCoreApplication::applicationName(), error);
        return TGameTypeArgument::PlayHere;
    }
    if (AskRunningGameToOpen(bus, serviceName, name))
        return TGameTypeArgument::HandedOver;
    // If storing fails the player is told, but the copied file stays in the save folder.
    try {
        settings.SaveRegStr(kGamesSection, kLastGame, name);
    } catch (const EPlkError &e) {
        ShowMessageBox(nullptr, QMessageBox::Critical, QCoreApplication::applicationName(), e.Message());
    }
    return TGameTypeArgument::PlayHere;
}

} // namespace plk
