#pragma once
// The shell and system services of the settings component (TSysComp derives from this): plain
// string and number operations, so that the game's windows never talk to the desktop directly.
// Names and numbers follow the Windows originals the game was written against; each member says
// what it stands for on Linux.

#include <QString>
#include <QStringList>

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

    // The account name of the user the program runs as; "" when the system knows none.
    QString UserName() const;

    // What the popup window asks to decide on translucency: Linux counts as the NT family, and
    // the version stands for the desktop's ability to show a translucent window. 5.0 (Windows
    // 2000, the first with layered windows) when a compositor runs: always on Wayland, on X11
    // when the _NET_WM_CM_Sn selection has an owner; 4.0 (NT 4, no layered windows) otherwise,
    // including the offscreen platform and programs without a GUI.
    TBetriebsSystem System() const;
    double SystemVersion() const;
};

} // namespace plk
