#pragma once
// The shell and system services of the settings component (TSysComp derives from this): plain
// string and number operations, so that the game's windows never talk to the desktop directly.
// Names and numbers follow the Windows originals the game was written against; each member says
// what it stands for on Linux.

#include <QString>
#include <QStringList>
#include <optional>

class QImage;

namespace plk {

// The kind of Windows. On Linux we always report the NT family: see SystemVersion.
enum TBetriebsSystem { bsWin95, bsWinNT, bsWin32, bsError };

// Shell folder numbers (the Windows CSIDL values) that have a Linux meaning; every other number
// gives "" from getSpecialFolder.
enum TSpecialFolder : int {
    sfDesktop = 0,           // the XDG desktop folder
    sfPrograms = 2,          // where desktop entries of programs go: $XDG_DATA_HOME/applications
    sfPersonal = 5,          // the XDG documents folder
    sfStartup = 7,           // $XDG_CONFIG_HOME/autostart
    sfStartMenu = 11,        // same as sfPrograms: the menus are built from that folder
    sfMusic = 13,            // the XDG music folder
    sfVideo = 14,            // the XDG videos folder
    sfDesktopDirectory = 16, // same as sfDesktop
    sfFonts = 20,            // $XDG_DATA_HOME/fonts
    sfTemplates = 21,        // the XDG templates folder
    sfCommonDesktop = 25,    // none: there is no desktop shared by all users, so ""
    sfAppData = 26,          // $XDG_CONFIG_HOME
    sfLocalAppData = 28,     // $XDG_DATA_HOME
    sfInternetCache = 32,    // $XDG_CACHE_HOME
    sfPictures = 39,         // the XDG pictures folder
    sfProfile = 40,          // the home folder
};

// Resource types for ResourceExists (the Windows numbers).
enum TResourceType : int { rtBitmap = 2, rtRawData = 10 };

class TSysServices {
public:
    virtual ~TSysServices() = default;

    // --- Services the game uses ---

    // The folder's path, or "" when the number has no folder on Linux. The path is what the
    // user's settings name; whether it exists is not checked.
    QString getSpecialFolder(int folder) const;

    // Writes the desktop entry folder/linkName.desktop that starts target with arguments (split
    // at blanks, double quotes grouping, as QProcess::splitCommand does), in target's folder,
    // with description as its comment and icon (a path or an icon theme name) when given. The
    // entry is made executable, as launchers demand, and replaces one of the same name at once.
    // Throws EPlkError when folder does not exist or cannot be written. False, with nothing
    // written, when the entry could not be saved: a link name that is empty or holds a '/', or
    // a text with control characters no desktop entry can carry.
    bool CreateLnk(const QString &target, const QString &arguments, const QString &linkName,
                   const QString &description, const QString &folder,
                   const QString &icon = QString()) const;

    // What a link points at: a symbolic link's target (absolute, one step), the local folder or
    // file of a desktop entry of Type=Link, the program of one of Type=Application (so that the
    // entries CreateLnk writes lead back to their target); "" for anything else.
    QString Dereference(const QString &linkFile) const;

    // Whether the program itself carries a resource of that name and type (rtBitmap, rtRawData).
    bool ResourceExists(const QString &name, int type) const;

    // Qt's modal folder picker; "" when cancelled. flags are the Windows picker's options and
    // have no Linux meaning. Needs a QApplication.
    QString BrowseDialog(const QString &title, int flags) const;

    // A string of a file's version resource, or "". Our own program file carries no such
    // resource on Linux, so its values are built in from the project version; any other file
    // is read as a Windows PE file.
    QString ProcessVersion(const QString &fileName, const QString &key) const;

    // Splits text at every occurrence of separator's first character: "a;;b" gives three
    // tokens, ";a" an empty first one, "a;" only "a", "" none. An empty separator keeps the text
    // whole.
    static void Parse(const QString &text, const QString &separator, QStringList &list);

    // The account name of the user the program runs as; "" when the system knows none.
    QString UserName() const;

    // What the popup window asks to decide on translucency: Linux counts as the NT family, and
    // the version stands for the desktop's ability to show a translucent window. 5.0 (Windows
    // 2000, the first with layered windows) when a compositor runs: always on Wayland, on X11
    // when the _NET_WM_CM_Sn selection has an owner; 4.0 (NT 4, no layered windows) otherwise,
    // including the offscreen platform and programs without a GUI.
    TBetriebsSystem System() const;
    double SystemVersion() const;

    // Keeps the windows of the application out of the taskbar (true) or in it (false): the
    // top-level windows present at that moment become tool windows, which taskbars skip, and
    // back again.
    bool Hide() const { return FHide; }
    void SetHide(bool hide);

    // --- The rest of the surface, which the game does not call ---

    // Memory figures in bytes from /proc/meminfo, capped at the largest 32-bit integer. The
    // page file stands for physical memory and swap together, as the commit limit does.
    qint32 TotalPhysMemory() const;
    qint32 AvailPhysMemory() const;
    qint32 TotalPageFile() const;
    qint32 AvailPageFile() const;
    // Entries of the screen's palette: 0 for the true-colour screens of today.
    int ColorCount() const;
    // Linux has no Windows or system directory: both "".
    QString WindowsDirectory() const;
    QString SystemDirectory() const;
    // $TMPDIR or /tmp.
    QString TempDirectory() const;
    // A new empty file "plk" + six characters in the temporary directory; "" when none could
    // be made.
    QString TempFileName() const;
    // The host name, cut to 15 characters.
    QString ComputerName() const;
    // The Windows processor type names for the machine's architecture; 64-bit machines have
    // none, as on Windows.
    QString ProcessorType() const;
    static QString ProcessorTypeName(int type);
    int ProcessorCount() const;
    // 32, as for the NT family.
    int PlatformType() const;
    // The kernel's version as one number (major * 65536 + minor * 256 + patch): it grows with
    // every release, as Windows build numbers do.
    int SystemBuilt() const;
    // The setting "Sprache" if there is one; else 0 for German, 1000 for Italian, 2000 for
    // French, 3000 for any other system language, stored as "Sprache".
    int WindowsLanguageCode();
    static int LanguageCodeFor(int languageId);
    // Time since boot, suspended time included, in days (whole seconds): below a day a time of
    // day, from a day on whole days before the point, as the date-time values of the game.
    double WindowsLaufzeit() const;
    // ProcessVersion with the key chosen by number: 0 "CompanyName" to 7 "ProductVersion".
    QString getVersionInfo(const QString &fileName, int index) const;
    // Linux keeps no short names beside the long ones: both give the path unchanged.
    QString MakeLongPath(const QString &path) const;
    QString getDosFileName(const QString &path) const;
    // A name ending in ".wav" is played from that file if it exists, any other from the
    // program's raw-data resource of that name; true when playing started.
    bool PlayWave(const QString &name) const;
    // Starts program with parameters (split like CreateLnk's arguments, never by a shell) in
    // workDir (empty: the folder of our own program) and waits up to waitMs for it to end; a
    // program still running then goes on. minimized has no Linux meaning. True if it started.
    bool RunProg(const QString &program, const QString &parameters, const QString &workDir,
                 bool minimized, int waitMs) const;
    // The shell's file types, kept where the user's part of the classes root lives on Windows:
    // "Software\Classes" in the user's hive of our registry stand-in. Nothing on the Linux
    // desktop reads them. RegisterFileType is false when a name is no single key name or the
    // hive cannot be written; getFileExtDescr gives "%%notfound%%" for an unknown extension.
    bool RegisterFileType(const QString &extension, const QString &typeName,
                          const QString &description, const QString &programPath,
                          int iconIndex) const;
    QString getFileExtDescr(const QString &extension) const;
    // Draws picture into bitmap as large as it fits with its proportions kept, centred; the
    // bands it leaves keep what bitmap held.
    static void CenterDraw(const QImage &picture, QImage &bitmap);
    // CreateLnk without arguments into the folder named "Desktop", "Start Menu" or "Programs",
    // under the application's name; false for any other name or a failed save.
    bool CreateShotcut(const QString &target, const QString &location) const;

protected:
    // The settings side keeps "Sprache"; on their own the services store nothing.
    virtual std::optional<int> ReadLanguageSetting() const { return std::nullopt; }
    virtual void SaveLanguageSetting(int /*code*/) {}

private:
    bool FHide = false;
};

} // namespace plk
