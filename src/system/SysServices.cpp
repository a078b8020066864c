#include "system/SysServices.h"

#include "ProgramVersion.h"
#include "platform/AtomicFile.h"
#include "platform/Errors.h"
#include "platform/FileRead.h"
#include "platform/Hex.h"
#include "platform/PeResources.h"
#include "platform/Resources.h"
#include "system/DesktopEntry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#ifdef PLK_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

namespace plk {

namespace {

// Files we only peek into (user-dirs.dirs, version resources of our own making) are small; a
// larger one is not what we look for and is not read whole.
constexpr qint64 kMaxSettingsFileSize = 64 * 1024;

// ---- Folders ---------------------------------------------------------------------------------

QString HomeFolder()
{
    return QDir::cleanPath(QDir::homePath());
}

// An XDG base folder: the variable when it holds an absolute path (relative ones are to be
// ignored), else its default below the home folder.
QString XdgBaseFolder(const char *variable, const QString &belowHome)
{
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::cleanPath(HomeFolder() + u'/' + belowHome);
}

// One line of user-dirs.dirs: XDG_<key>_DIR="$HOME/path" or XDG_<key>_DIR="/path", with
// backslashes escaping the next character inside the quotes. Anything else is not a setting.
std::optional<QString> UserDirFromLine(QStringView line, QStringView key)
{
    line = line.trimmed();
    const QString name = QStringLiteral("XDG_%1_DIR").arg(key);
    if (!line.startsWith(name))
        return std::nullopt;
    line = line.mid(name.size()).trimmed();
    if (!line.startsWith(u'='))
        return std::nullopt;
    line = line.mid(1).trimmed();
    if (!line.startsWith(u'"'))
        return std::nullopt;
    QString value;
    bool closed = false;
    for (qsizetype i = 1; i < line.size(); ++i) {
        if (line[i] == u'"') {
            closed = true;
            break;
        }
        if (line[i] == u'\\' && i + 1 < line.size())
            ++i;
        value += line[i];
    }
    if (!closed)
        return std::nullopt;
    static const QString kHome = QStringLiteral("$HOME");
    if (value.startsWith(kHome) && (value.size() == kHome.size() || value[kHome.size()] == u'/'))
        return QDir::cleanPath(HomeFolder() + value.mid(kHome.size()));
    if (value.startsWith(u'/'))
        return QDir::cleanPath(value);
    return std::nullopt;
}

// A folder of the XDG user-dirs settings; the last valid line for the key wins, as when the
// file is read by a shell.
QString UserDir(QStringView key, const QString &fallbackBelowHome)
{
    const QString fileName = XdgBaseFolder("XDG_CONFIG_HOME", QStringLiteral(".config")) + QStringLiteral("/user-dirs.dirs");
    std::optional<QString> found;
    QByteArray bytes;
    if (ReadRegularFile(fileName, kMaxSettingsFileSize, bytes) == TFileRead::Ok) {
        const QString text = QString::fromUtf8(bytes);
        for (QStringView line : QStringView(text).split(u'\n')) {
            if (std::optional<QString> dir = UserDirFromLine(line, key))
                found = std::move(dir);
        }
    }
    return found ? *found : QDir::cleanPath(HomeFolder() + u'/' + fallbackBelowHome);
}

// ---- Version of our own program -------------------------------------------------------------

bool IsOwnProgram(const QString &fileName)
{
    if (!QCoreApplication::instance())
        return false;
    const QString own = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    return !own.isEmpty() && QFileInfo(fileName).canonicalFilePath() == own;
}

// "0.1" becomes "0.1.0.0": version resources always carry four numbers.
QString FourPartVersion()
{
    QStringList parts = QString::fromLatin1(ProgramVersionText).split(u'.');
    while (parts.size() < 4)
        parts += QStringLiteral("0");
    return parts.mid(0, 4).join(u'.');
}

QString OwnVersionValue(const QString &key)
{
    static const QString kTitle = QStringLiteral("Plinkora! divo razududuro");
    if (key == u"CompanyName")
        return QStringLiteral("Tarnwick");
    if (key == u"FileDescription" || key == u"ProductName")
        return kTitle;
    if (key == u"FileVersion" || key == u"ProductVersion")
        return FourPartVersion();
    if (key == u"InternalName" || key == u"OriginalFilename")
        return QStringLiteral("plinkora");
    if (key == u"LegalCopyright")
        return QStringLiteral("© The Plinkora developers");
    return {};
}

// ---- Desktop --------------------------------------------------------------------------------

bool HasGuiApplication()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

#ifdef PLK_HAVE_XCB
// An X11 compositing manager owns the selection _NET_WM_CM_S<screen> of the screen it serves.
bool X11CompositorRuns()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    int screen = 0;
    char *host = nullptr;
    int display = 0;
    if (xcb_parse_display(nullptr, &host, &display, &screen) == 0)
        screen = 0;
    free(host);
    const QByteArray atomName = "_NET_WM_CM_S" + QByteArray::number(screen);
    const xcb_intern_atom_cookie_t atomCookie =
        xcb_intern_atom(connection, /*only_if_exists*/ 1, quint16(atomName.size()), atomName.constData());
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(connection, atomCookie, nullptr);
    if (!atom)
        return false;
    const xcb_atom_t selection = atom->atom;
    free(atom);
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t *owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    if (!owner)
        return false;
    const bool owned = owner->owner != XCB_WINDOW_NONE;
    free(owner);
    return owned;
}
#endif

// Whether a window can be shown translucent: a Wayland desktop always composites; an X11 one
// when a compositing manager runs; the offscreen and framebuffer platforms cannot.
bool CompositingDesktop()
{
    if (!HasGuiApplication())
        return false;
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(u"wayland"))
        return true;
#ifdef PLK_HAVE_XCB
    if (platform == u"xcb")
        return X11CompositorRuns();
#endif
    return false;
}

} // namespace

QString TSysServices::getSpecialFolder(int folder) const
{
    switch (folder) {
    case sfDesktop:
    case sfDesktopDirectory: return UserDir(u"DESKTOP", QStringLiteral("Desktop"));
    case sfPrograms:
    case sfStartMenu:
        return XdgBaseFolder("XDG_DATA_HOME", QStringLiteral(".local/share")) + QStringLiteral("/applications");
    case sfPersonal: return UserDir(u"DOCUMENTS", QStringLiteral("Documents"));
    case sfStartup: return XdgBaseFolder("XDG_CONFIG_HOME", QStringLiteral(".config")) + QStringLiteral("/autostart");
    case sfMusic: return UserDir(u"MUSIC", QStringLiteral("Music"));
    case sfVideo: return UserDir(u"VIDEOS", QStringLiteral("Videos"));
    case sfFonts: return XdgBaseFolder("XDG_DATA_HOME", QStringLiteral(".local/share")) + QStringLiteral("/fonts");
    case sfTemplates: return UserDir(u"TEMPLATES", QStringLiteral("Templates"));
    case sfAppData: return XdgBaseFolder("XDG_CONFIG_HOME", QStringLiteral(".config"));
    case sfLocalAppData: return XdgBaseFolder("XDG_DATA_HOME", QStringLiteral(".local/share"));
    case sfInternetCache: return XdgBaseFolder("XDG_CACHE_HOME", QStringLiteral(".cache"));
    case sfPictures: return UserDir(u"PICTURES", QStringLiteral("Pictures"));
    case sfProfile: return HomeFolder();
    default: return {};
    }
}

bool TSysServices::CreateLnk(const QString &target, const QString &arguments, const QString &linkName,
                             const QString &description, const QString &folder, const QString &icon) const
{
    // The folder is checked before anything is written: a link the player asked for must not
    // vanish silently because the desktop folder is missing or not ours.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        throw EPlkError(QStringLiteral("The folder \"%1\" does not exist.").arg(folder));
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        throw EPlkError(QStringLiteral("The folder \"%1\" cannot be written.").arg(folder));
    // A '/' would put the link into another folder than the one asked for.
    if (linkName.isEmpty() || linkName.contains(u'/') || linkName.contains(QChar(0)))
        return false;

    TDesktopEntry entry;
    entry.Name = linkName;
    entry.Comment = description;
    entry.Command = QStringList{target} + QProcess::splitCommand(arguments);
    if (QDir::isAbsolutePath(target))
        entry.Path = QFileInfo(target).absolutePath();
    entry.Icon = icon;
    const std::optional<QByteArray> text = FormatDesktopEntry(entry);
    if (!text)
        return false;

    const QString fileName = QFileInfo(QDir(folder).filePath(linkName + QStringLiteral(".desktop"))).absoluteFilePath();
    if (!WriteFileAtomically(fileName, *text))
        return false;
    // Launchers start only desktop entries on the desktop that are executable.
    QFile::Permissions permissions = QFile::permissions(fileName);
    if (permissions & QFile::ReadOwner)
        permissions |= QFile::ExeOwner | QFile::ExeUser;
    if (permissions & QFile::ReadGroup)
        permissions |= QFile::ExeGroup;
    if (permissions & QFile::ReadOther)
        permissions |= QFile::ExeOther;
    QFile::setPermissions(fileName, permissions);

    // GNOME's desktop also wants the entry marked as trusted. Only worth a try where a session
    // bus runs; whether it works makes no difference to the link itself.
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (!gio.isEmpty() && !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        QProcess trust;
        trust.setProgram(gio);
        trust.setArguments({QStringLiteral("set"), fileName, QStringLiteral("metadata::trusted"), QStringLiteral("true")});
        trust.setStandardInputFile(QProcess::nullDevice());
        trust.setStandardOutputFile(QProcess::nullDevice());
        trust.setStandardErrorFile(QProcess::nullDevice());
        trust.startDetached();
    }
    return true;
}

QString TSysServices::Dereference(const QString &linkFile) const
{
    const QFileInfo info(linkFile);
    if (info.isSymLink())
        return info.symLinkTarget();
    if (!info.isFile())
        return {};
    const QHash<QString, QString> entry = ReadDesktopEntry(linkFile);
    const QString type = entry.value(QStringLiteral("Type"));
    if (type == u"Link") {
        const QString address = entry.value(QStringLiteral("URL"));
        if (address.startsWith(u'/'))
            return QDir::cleanPath(address);
        const QUrl url(address);
        return url.isLocalFile() ? QDir::cleanPath(url.toLocalFile()) : QString();
    }
    if (type == u"Application") {
        const std::optional<QStringList> command = SplitDesktopExec(entry.value(QStringLiteral("Exec")));
        if (!command || command->isEmpty())
            return {};
        const QString &program = command->first();
        if (QDir::isAbsolutePath(program))
            return QDir::cleanPath(program);
        // A bare name is found the way the launcher finds it; a relative path leads nowhere.
        return program.contains(u'/') ? QString() : QStandardPaths::findExecutable(program);
    }
    return {};
}

bool TSysServices::ResourceExists(const QString &name, int type) const
{
    const std::shared_ptr<TResourceModule> program = ModuleFor(ProgramModule);
    if (!program || name.isEmpty())
        return false;
    switch (type) {
    case rtBitmap: return !program->Bitmap(name.toUpper()).isEmpty();
    case rtRawData: return !program->Data(name.toUpper()).isEmpty();
    default: return false;
    }
}

QString TSysServices::ProcessVersion(const QString &fileName, const QString &key) const
{
    if (IsOwnProgram(fileName))
        return OwnVersionValue(key);
    const std::unique_ptr<TPeFile> file = TPeFile::Open(fileName);
    if (!file)
        return {};
    const std::optional<TPeVersionInfo> info = file->Version();
    if (!info || info->Translations.isEmpty())
        return {};
    // The strings are those of the block the first translation names; a file whose first
    // string table belongs to another language has none for us.
    const auto [language, codePage] = info->Translations.first();
    if (info->StringTableName.compare(Hex4(language) + Hex4(codePage), Qt::CaseInsensitive) != 0)
        return {};
    const auto exact = info->Strings.constFind(key);
    if (exact != info->Strings.constEnd())
        return exact.value();
    // Version keys are looked up without regard to letter case on Windows.
    for (auto it = info->Strings.constBegin(); it != info->Strings.constEnd(); ++it) {
        if (it.key().compare(key, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return {};
}

QString TSysServices::UserName() const
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd entry{};
    passwd *found = nullptr;
    int error = 0;
    while ((error = getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
           buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    if (error != 0 || !found || !found->pw_name)
        return {};
    return QString::fromLocal8Bit(found->pw_name).left(1023);
}

TBetriebsSystem TSysServices::System() const
{
    return bsWinNT;
}

double TSysServices::SystemVersion() const
{
    return CompositingDesktop() ? 5.0 : 4.0;
}

} // namespace plk
