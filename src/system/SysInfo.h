#pragma once
// The settings component: typed values below one root key, kept in the per-user hive file, plus
// the shell and system services of TSysServices. One instance, the main window's SysComp, serves
// the whole program.
//
// The hives are text files in the registry export format (see platform/Registry.h):
//   per user:     $XDG_CONFIG_HOME/plinkora/user.reg        (~/.config/plinkora/user.reg)
//   machine-wide: <first of $XDG_CONFIG_DIRS>/plinkora/machine.reg  (/etc/xdg/plinkora/machine.reg)
// with the key paths of HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE. Both places are taken from the
// environment when the component is made, so pointing those variables elsewhere moves the hives.
//
// Nothing is cached: every read opens the file anew, so what another running copy wrote is seen
// at once; every write locks, reads, changes and replaces the file in one go.

#include "platform/Registry.h"
#include "system/SysServices.h"

#include <QObject>
#include <QString>

#include <optional>

class QWidget;

namespace plk {

// Where the game keeps its settings.
inline const QString kPlinkoraProgRoot = QStringLiteral("\\SOFTWARE\\Tarnwick\\Plinkora vaverav");

class TSysComp : public QObject, public TSysServices {
    Q_OBJECT
    Q_PROPERTY(QString ProgRoot READ ProgRoot WRITE SetProgRoot)
    Q_PROPERTY(bool FirstStart READ FirstStart)
    Q_PROPERTY(bool PositionRestoring READ PositionRestoring)

public:
    explicit TSysComp(QObject *owner = nullptr);

    static QString UserHiveFileName();
    static QString MachineHiveFileName();
    const THiveFile &UserHive() const { return FUser; }
    const THiveFile &MachineHive() const { return FMachine; }

    // The root key of the settings. A leading backslash, usual but not needed, makes the path
    // absolute from the top of the hive. Assigning it notes whether the key existed then.
    QString ProgRoot() const { return FProgRoot; }
    void SetProgRoot(const QString &root);
    bool FirstStart() const { return FFirstStart; }
    bool PositionRestoring() const { return FPositionRestoring; }

    // A section is a key path below the root ("" is the root itself); one with a leading
    // backslash is absolute from the top of the hive. Reads never fail: a missing value, a
    // value of another kind or a damaged hive gives the default. Every string the game keeps is a
    // name or a path: one longer than any path can be (PATH_MAX) is damage and gives the default.
    QString ReadRegStr(const QString &section, const QString &name, const QString &def) const;
    int ReadRegInt(const QString &section, const QString &name, int def) const;
    double ReadRegFloat(const QString &section, const QString &name, double def) const;
    bool ReadRegBool(const QString &section, const QString &name, bool def) const;

    // Writes create the section and its parents. A section that is no valid key path, or a hive
    // folder that cannot be made, drops the write silently; a file that cannot be written
    // throws EPlkError.
    void SaveRegStr(const QString &section, const QString &name, const QString &value);
    void SaveRegInt(const QString &section, const QString &name, qint32 value);
    void SaveRegFloat(const QString &section, const QString &name, double value);
    void SaveRegBool(const QString &section, const QString &name, bool value);

    // A form keeps "Links", "Oben", "Breite" and "Höhe" in the section of its object name, less a
    // leading "frm" (frmScores: "Scores"). Left and top are those of the window frame, width and
    // height those of its inside, as Qt's move() and resize() take them.
    void setWindowPos(QWidget *form, int left, int top, int width, int height);
    void setWindowPosOnly(QWidget *form, int left, int top);
    // Nothing while a position is being restored, nor for a minimized, maximized or full-screen
    // form; errors while writing are ignored.
    void saveWindowPos(QWidget *form);
    static QString FormSection(const QString &formName);

    bool RemoveAppsRegInfo();
    bool RemoveKey(const QString &section);
    bool RemoveValue(const QString &section, const QString &name);

    // Whether the settings exist machine-wide but not for the user.
    bool MigrationNeeded() const;
    // Moves the machine-wide settings to the user's hive. A key leaves the machine-wide hive only
    // when everything in it was carried over: values other than strings, integers and binary
    // data stay there, and so does their key with its parents.
    void MigrateRegistry();

private:
    std::optional<QString> KeyPath(const QString &section) const;
    std::optional<TRegValue> Read(const QString &section, const QString &name) const;
    void Save(const QString &section, const QList<TRegValue> &values);
    bool MoveRegistryKey(const QString &path);

    THiveFile FUser;
    THiveFile FMachine;
    QString FProgRoot;
    bool FPositionRestoring = false;
    bool FFirstStart = false;
};

} // namespace plk
