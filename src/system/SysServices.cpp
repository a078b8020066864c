#include "system/SysServices.h"

#include "ProgramVersion.h"
#include "media/Sound.h"
#include "platform/AtomicFile.h"
#include "platform/Errors.h"
#include "platform/FileRead.h"
#include "platform/Hex.h"
#include "platform/Locale.h"
#include "platform/PeResources.h"
#include "platform/Resources.h"
#include "system/DesktopEntry.h"
#include "system/SysInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryFile>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include <pwd.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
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
// Sounds are short; a multi-megabyte wave is no game sound and is not loaded into memory.
constexpr qint64 kMaxWaveFileSize = 64 * 1024 * 1024;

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

const QString kVersionKeys[] = {
    QStringLiteral("CompanyName"), QStringLiteral("FileDescription"), QStringLiteral("FileVersion"),
    QStringLiteral("InternalName"), QStringLiteral("LegalCopyright"), QStringLiteral("OriginalFilename"),
    QStringLiteral("ProductName"), QStringLiteral("ProductVersion"),
};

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

// The window type we gave windows that Hide took out of the taskbar, so that showing them again
// leaves the program's real tool windows alone.
constexpr char kOutOfTaskbar[] = "plkOutOfTaskbar";

// ---- Memory ---------------------------------------------------------------------------------

struct TMemoryFigures {
    qint64 Total = 0, Available = 0, SwapTotal = 0, SwapFree = 0;
};

TMemoryFigures ReadMemoryFigures()
{
    TMemoryFigures figures;
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    bool haveAvailable = false;
    if (meminfo.open(QIODevice::ReadOnly)) {
        const QByteArray text = meminfo.read(kMaxSettingsFileSize);
        for (const QByteArray &line : text.split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray key = line.left(colon);
            // Figures are in kB (kibibytes, in fact).
            const qint64 bytes = line.mid(colon + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
            if (key == "MemTotal")
                figures.Total = bytes;
            else if (key == "MemAvailable") {
                figures.Available = bytes;
                haveAvailable = true;
            } else if (key == "SwapTotal")
                figures.SwapTotal = bytes;
            else if (key == "SwapFree")
                figures.SwapFree = bytes;
        }
    }
    if (figures.Total > 0 && haveAvailable)
        return figures;
    struct sysinfo info {};
    if (sysinfo(&info) == 0) {
        const qint64 unit = info.mem_unit ? info.mem_unit : 1;
        figures.Total = qint64(info.totalram) * unit;
        figures.Available = (qint64(info.freeram) + qint64(info.bufferram)) * unit;
        figures.SwapTotal = qint64(info.totalswap) * unit;
        figures.SwapFree = qint64(info.freeswap) * unit;
    }
    return figures;
}

qint32 Capped(qint64 bytes)
{
    return qint32(std::clamp<qint64>(bytes, 0, INT_MAX));
}

} // namespace

// ---- Services the game uses -------------------------------------------------------------------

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

void TSysServices::Parse(const QString &text, const QString &separator, QStringList &list)
{
    list.clear();
    if (text.isEmpty())
        return;
    if (separator.isEmpty()) {
        list += text;
        return;
    }
    const QChar sep = separator.front();
    list = text.split(sep);
    // A separator at the very end closes the last token without opening another.
    if (text.endsWith(sep))
        list.removeLast();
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

void TSysServices::SetHide(bool hide)
{
    FHide = hide;
    if (!HasGuiApplication())
        return;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        if (hide && window->type() == Qt::Window) {
            window->setFlags((window->flags() & ~Qt::WindowType_Mask) | Qt::Tool);
            window->setProperty(kOutOfTaskbar, true);
        } else if (!hide && window->property(kOutOfTaskbar).toBool()) {
            window->setFlags((window->flags() & ~Qt::WindowType_Mask) | Qt::Window);
            window->setProperty(kOutOfTaskbar, QVariant());
        }
    }
}

// ---- The rest of the surface ------------------------------------------------------------------

qint32 TSysServices::TotalPhysMemory() const
{
    return Capped(ReadMemoryFigures().Total);
}

qint32 TSysServices::AvailPhysMemory() const
{
    return Capped(ReadMemoryFigures().Available);
}

qint32 TSysServices::TotalPageFile() const
{
    const TMemoryFigures figures = ReadMemoryFigures();
    return Capped(figures.Total + figures.SwapTotal);
}

qint32 TSysServices::AvailPageFile() const
{
    const TMemoryFigures figures = ReadMemoryFigures();
    return Capped(figures.Available + figures.SwapFree);
}

int TSysServices::ColorCount() const
{
    if (!HasGuiApplication())
        return 0;
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int depth = screen ? screen->depth() : 0;
    return depth > 0 && depth <= 8 ? 1 << depth : 0;
}

QString TSysServices::WindowsDirectory() const
{
    return {};
}

QString TSysServices::SystemDirectory() const
{
    return {};
}

QString TSysServices::TempDirectory() const
{
    return QDir::tempPath();
}

QString TSysServices::TempFileName() const
{
    QTemporaryFile file(QDir(TempDirectory()).filePath(QStringLiteral("plkXXXXXX")));
    file.setAutoRemove(false);
    if (!file.open())
        return {};
    return file.fileName();
}

QString TSysServices::ComputerName() const
{
    return QSysInfo::machineHostName().left(15);
}

QString TSysServices::ProcessorType() const
{
    utsname names{};
    if (uname(&names) != 0)
        return {};
    // The numbers Windows gives these processors; every 64-bit one has a number of its own that
    // the table below does not know.
    const QByteArray machine(names.machine);
    int type = 0;
    if (machine == "i386")
        type = 386;
    else if (machine == "i486")
        type = 486;
    else if (machine == "i586")
        type = 586;
    else if (machine == "i686")
        type = 686;
    return ProcessorTypeName(type);
}

QString TSysServices::ProcessorTypeName(int type)
{
    switch (type) {
    case 386: return QStringLiteral("Intel 386");
    case 486: return QStringLiteral("Intel 486");
    case 586: return QStringLiteral("Intel Pentium");
    case 601: return QStringLiteral("PPC 601");
    case 603: return QStringLiteral("PPC 603");
    case 604: return QStringLiteral("PPC 604");
    case 620: return QStringLiteral("PPC 620");
    case 686: return QStringLiteral("Intel Pentium Pro");
    case 860: return QStringLiteral("Intel 860");
    case 2000: return QStringLiteral("MIPS R2000");
    case 3000: return QStringLiteral("MIPS R3000");
    case 4000: return QStringLiteral("MIPS R4000");
    case 21064: return QStringLiteral("ALPHA 21064");
    default: return {};
    }
}

int TSysServices::ProcessorCount() const
{
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? int(count) : 1;
}

int TSysServices::PlatformType() const
{
    return 32;
}

int TSysServices::SystemBuilt() const
{
    utsname names{};
    if (uname(&names) != 0)
        return 0;
    static const QRegularExpression release(QStringLiteral("^(\\d+)\\.(\\d+)(?:\\.(\\d+))?"));
    const QRegularExpressionMatch match = release.match(QString::fromLatin1(names.release));
    if (!match.hasMatch())
        return 0;
    const int major = std::min(match.captured(1).toInt(), 255);
    const int minor = std::min(match.captured(2).toInt(), 255);
    const int patch = std::min(match.captured(3).toInt(), 255);
    return (major << 16) | (minor << 8) | patch;
}

int TSysServices::WindowsLanguageCode()
{
    if (const std::optional<int> stored = ReadLanguageSetting())
        return *stored;
    const int code = LanguageCodeFor(SystemLanguageId());
    SaveLanguageSetting(code);
    return code;
}

int TSysServices::LanguageCodeFor(int languageId)
{
    switch (languageId) {
    case 0x0407: // German: Germany, Switzerland, Austria
    case 0x0807:
    case 0x0C07: return 0;
    case 0x0410: // Italian: Italy, Switzerland
    case 0x0810: return 1000;
    case 0x040C: // French: France, Belgium, Canada, Switzerland
    case 0x080C:
    case 0x0C0C:
    case 0x100C: return 2000;
    default: return 3000;
    }
}

double TSysServices::WindowsLaufzeit() const
{
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return 0.0;
    return double(now.tv_sec) / 86400.0;
}

QString TSysServices::getVersionInfo(const QString &fileName, int index) const
{
    if (index < 0 || index >= int(std::size(kVersionKeys)))
        return {};
    return ProcessVersion(fileName, kVersionKeys[index]);
}

QString TSysServices::MakeLongPath(const QString &path) const
{
    return path;
}

QString TSysServices::getDosFileName(const QString &path) const
{
    return path;
}

bool TSysServices::PlayWave(const QString &name) const
{
    QByteArray wave;
    if (name.toLower().endsWith(QStringLiteral(".wav"))) {
        if (ReadRegularFile(name, kMaxWaveFileSize, wave) != TFileRead::Ok)
            return false;
    } else {
        wave = LoadDataResource(ProgramModule, name);
    }
    if (wave.isEmpty())
        return false;
    plk::PlayWave(wave);
    return true;
}

bool TSysServices::RunProg(const QString &program, const QString &parameters, const QString &workDir,
                           bool /*minimized*/, int waitMs) const
{
    if (program.isEmpty())
        return false;
    auto process = std::make_unique<QProcess>();
    process->setProgram(program);
    process->setArguments(QProcess::splitCommand(parameters));
    process->setWorkingDirectory(workDir.isEmpty() ? QCoreApplication::applicationDirPath() : workDir);
    // Its output goes where ours goes, so that nothing fills a pipe nobody reads.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted())
        return false;
    // A negative wait is the platform's "infinite".
    if (waitMs != 0 && process->waitForFinished(waitMs < 0 ? -1 : waitMs))
        return true;
    // Destroying a QProcess kills its program; one that outlasts the wait goes on running, and
    // its QProcess goes when it ends.
    QProcess *running = process.release();
    QObject::connect(running, &QProcess::finished, running, &QObject::deleteLater);
    return true;
}

namespace {

// The classes root of the shell is the user's own part of it: "Software\Classes" in the user's
// hive, which the settings side keeps.
const QString kClassesRoot = QStringLiteral("Software\\Classes\\");

QString WithDot(const QString &extension)
{
    return extension.startsWith(u'.') ? extension : u'.' + extension;
}

// The user's hive: the one a settings component was made with, else where it would be now.
THiveFile ClassesHive(const TSysServices *services)
{
    if (const auto *settings = dynamic_cast<const TSysComp *>(services))
        return settings->UserHive();
    return THiveFile(TSysComp::UserHiveFileName(), QStringLiteral("HKEY_CURRENT_USER"));
}

} // namespace

bool TSysServices::RegisterFileType(const QString &extension, const QString &typeName,
                                    const QString &description, const QString &programPath,
                                    int iconIndex) const
{
    const QString ext = WithDot(extension);
    // Each is one key name: a backslash in it would register somewhere else.
    if (!IsValidRegKeyName(ext) || !IsValidRegKeyName(typeName))
        return false;
    const QString type = kClassesRoot + typeName;
    const QList<std::pair<QString, QString>> defaults = {
        {kClassesRoot + ext, typeName},
        {type, description},
        {type + QStringLiteral("\\DefaultIcon"), programPath + u',' + QString::number(iconIndex)},
        {type + QStringLiteral("\\Shell\\open\\command"), u'"' + programPath + QStringLiteral("\" \"%1\"")},
    };
    const THiveFile hive = ClassesHive(this);
    // One change of the file, so that no half registration is ever seen.
    const TRegResult result = hive.Modify([&defaults](TRegHive &h) {
        for (const auto &[path, text] : defaults) {
            TRegKey *key = h.CreateKey(path);
            if (!key)
                return TRegResult::NoKey;
            key->SetValue(TRegValue::String(QString(), text));
        }
        return TRegResult::Done;
    });
    return result == TRegResult::Done;
}

QString TSysServices::getFileExtDescr(const QString &extension) const
{
    static const QString kNotFound = QStringLiteral("%%notfound%%");
    const THiveFile hive = ClassesHive(this);
    const auto defaultText = [&hive](const QString &path) -> std::optional<QString> {
        const std::optional<TRegValue> value = hive.ReadValue(path, QString());
        if (!value || (value->Type != kRegSz && value->Type != kRegExpandSz))
            return std::nullopt;
        return value->Text();
    };
    const std::optional<QString> typeName = defaultText(kClassesRoot + WithDot(extension));
    if (!typeName || !IsValidRegKeyName(*typeName))
        return kNotFound;
    const std::optional<QString> description = defaultText(kClassesRoot + *typeName);
    return description ? *description : kNotFound;
}

void TSysServices::CenterDraw(const QImage &picture, QImage &bitmap)
{
    if (picture.isNull() || bitmap.isNull())
        return;
    const QSize size = picture.size().scaled(bitmap.size(), Qt::KeepAspectRatio);
    if (size.isEmpty())
        return;
    const QRect target(QPoint((bitmap.width() - size.width()) / 2, (bitmap.height() - size.height()) / 2), size);
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture);
}

bool TSysServices::CreateShotcut(const QString &target, const QString &location) const
{
    int folderNumber = -1;
    if (location == u"Desktop")
        folderNumber = sfDesktop;
    else if (location == u"Start Menu")
        folderNumber = sfStartMenu;
    else if (location == u"Programs")
        folderNumber = sfPrograms;
    const QString folder = getSpecialFolder(folderNumber);
    if (folder.isEmpty())
        return false;
    // The menu folder is made on demand by whoever first puts something there.
    if (folderNumber != sfDesktop)
        QDir().mkpath(folder);
    try {
        return CreateLnk(target, QString(), QCoreApplication::applicationName(), QString(), folder);
    } catch (const EPlkError &) {
        return false;
    }
}

} // namespace plk
