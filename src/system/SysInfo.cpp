#include "system/SysInfo.h"

#include "platform/Errors.h"
#include "platform/FileLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QtEndian>

#include <bit>
#include <climits>
#include <cstdio>
#include <exception>

namespace plk {

namespace {

const QString kUserRoot = QStringLiteral("HKEY_CURRENT_USER");
const QString kMachineRoot = QStringLiteral("HKEY_LOCAL_MACHINE");

// What the move between the hives carries over; the game never writes anything else.
bool IsCarriedOver(quint32 type)
{
    return type == kRegSz || type == kRegExpandSz || type == kRegDword || type == kRegBinary;
}

// Copies a key's subkeys (first) and values into its new, empty place in the user's hive, and
// takes out of the machine-wide key every subkey that went over completely. True when nothing of
// the key stays behind, so that the key itself may go.
bool CopyOver(TRegKey &from, TRegKey &to, bool &removed)
{
    bool complete = true;
    std::vector<std::unique_ptr<TRegKey>> stays;
    for (auto &sub : from.Subkeys) {
        if (!CopyOver(*sub, *to.AddSubkey(sub->Name), removed)) {
            stays.push_back(std::move(sub));
            complete = false;
        } else {
            removed = true;
        }
    }
    from.Subkeys = std::move(stays);
    for (const TRegValue &v : from.Values) {
        if (IsCarriedOver(v.Type))
            to.Values.append(v); // the names are unique in from already
        else
            complete = false;
    }
    return complete;
}

// Moves one key with its subkeys; false when the machine-wide hive lacks it or the user's has it.
// Below a key the user's hive lacks, it lacks every subkey too, so nothing there needs looking up:
// a hive with many thousand keys moves in one pass.
bool MoveKey(TRegHive &machine, TRegHive &user, const QString &path, bool &machineChanged)
{
    TRegKey *from = machine.Key(path);
    if (!from || user.Key(path))
        return false;
    TRegKey *to = user.CreateKey(path);
    if (!to)
        return false;
    if (CopyOver(*from, *to, machineChanged) && machine.DeleteKey(path))
        machineChanged = true;
    return true;
}

} // namespace

TSysComp::TSysComp(QObject *owner)
    : QObject(owner), FUser(UserHiveFileName(), kUserRoot), FMachine(MachineHiveFileName(), kMachineRoot)
{
}

QString TSysComp::UserHiveFileName()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The XDG rules say a relative path is to be ignored.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/plinkora/user.reg");
}

QString TSysComp::MachineHiveFileName()
{
    QString base = QStringLiteral("/etc/xdg");
    const QStringList dirs = qEnvironmentVariable("XDG_CONFIG_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString &dir : dirs) {
        if (!QDir::isRelativePath(dir)) {
            base = dir;
            break;
        }
    }
    return base + QStringLiteral("/plinkora/machine.reg");
}

void TSysComp::SetProgRoot(const QString &root)
{
    FProgRoot = root;
    const std::optional<QString> path = KeyPath(QString());
    FFirstStart = !path || !FUser.KeyExists(*path);
}

std::optional<QString> TSysComp::KeyPath(const QString &section) const
{
    QStringView path;
    QString joined;
    if (section.startsWith(QLatin1Char('\\'))) {
        path = section;
    } else {
        QStringView root = FProgRoot;
        if (root.endsWith(QLatin1Char('\\')))
            root.chop(1);
        if (section.isEmpty()) {
            path = root;
        } else {
            joined = root.toString() + QLatin1Char('\\') + section;
            path = joined;
        }
    }
    if (path.startsWith(QLatin1Char('\\')))
        path = path.sliced(1);
    if (path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    QList<QStringView> names;
    if (!SplitRegKeyPath(path, names))
        return std::nullopt;
    return path.toString();
}

std::optional<TRegValue> TSysComp::Read(const QString &section, const QString &name) const
{
    const std::optional<QString> path = KeyPath(section);
    if (!path)
        return std::nullopt;
    return FUser.ReadValue(*path, name);
}

QString TSysComp::ReadRegStr(const QString &section, const QString &name, const QString &def) const
{
    const std::optional<TRegValue> v = Read(section, name);
    // An expandable string comes back as stored: nothing expands its %references%.
    if (!v || (v->Type != kRegSz && v->Type != kRegExpandSz))
        return def;
    QString text = v->Text();
    return text.size() > PATH_MAX ? def : text;
}

int TSysComp::ReadRegInt(const QString &section, const QString &name, int def) const
{
    const std::optional<TRegValue> v = Read(section, name);
    if (!v || v->Type != kRegDword || v->Data.size() != 4)
        return def;
    return qFromLittleEndian<qint32>(v->Data.constData());
}

double TSysComp::ReadRegFloat(const QString &section, const QString &name, double def) const
{
    const std::optional<TRegValue> v = Read(section, name);
    if (!v || v->Type != kRegBinary || v->Data.size() != 8)
        return def;
    return std::bit_cast<double>(qFromLittleEndian<quint64>(v->Data.constData()));
}

bool TSysComp::ReadRegBool(const QString &section, const QString &name, bool def) const
{
    const std::optional<TRegValue> v = Read(section, name);
    if (!v || v->Type != kRegDword || v->Data.size() != 4)
        return def;
    return qFromLittleEndian<quint32>(v->Data.constData()) != 0;
}

void TSysComp::Save(const QString &section, const QList<TRegValue> &values)
{
    const std::optional<QString> path = KeyPath(section);
    if (!path)
        return;
    for (const TRegValue &v : values)
        if (!IsValidRegValueName(v.Name))
            throw EPlkError(QStringLiteral("Failed to set data for '%1': a value name cannot hold control characters")
                                .arg(v.Name));
    QString why;
    const TRegResult result = FUser.Modify(
        [&](TRegHive &hive) {
            TRegKey *key = hive.CreateKey(*path);
            if (!key)
                return TRegResult::NoKey;
            for (const TRegValue &v : values)
                key->SetValue(v);
            return TRegResult::Done;
        },
        &why);
    if (result == TRegResult::Busy) {
        // Somebody else sits on the settings: this one value is lost, the game goes on.
        std::fprintf(stderr, "%s: the settings file %s is locked by another program; \"%s\" was not saved\n",
                     qPrintable(QCoreApplication::applicationName()), qPrintable(FUser.FileName()),
                     qPrintable(values.value(0).Name));
        std::fflush(stderr);
        return;
    }
    if (result == TRegResult::Failed)
        throw EPlkError(QStringLiteral("Failed to set data for '%1': %2").arg(values.value(0).Name, why));
}

void TSysComp::SaveRegStr(const QString &section, const QString &name, const QString &value)
{
    Save(section, {TRegValue::String(name, value)});
}

void TSysComp::SaveRegInt(const QString &section, const QString &name, qint32 value)
{
    Save(section, {TRegValue::Dword(name, quint32(value))});
}

void TSysComp::SaveRegFloat(const QString &section, const QString &name, double value)
{
    QByteArray data(8, '\0');
    qToLittleEndian<quint64>(std::bit_cast<quint64>(value), data.data());
    Save(section, {TRegValue::Binary(name, data)});
}

void TSysComp::SaveRegBool(const QString &section, const QString &name, bool value)
{
    Save(section, {TRegValue::Dword(name, value ? 1 : 0)});
}

QString TSysComp::FormSection(const QString &formName)
{
    return formName.startsWith(QLatin1String("frm")) ? formName.mid(3) : formName;
}

bool TSysComp::RemoveAppsRegInfo()
{
    return RemoveKey(QString());
}

bool TSysComp::RemoveKey(const QString &section)
{
    const std::optional<QString> path = KeyPath(section);
    return path && FUser.DeleteKey(*path) == TRegResult::Done;
}

bool TSysComp::RemoveValue(const QString &section, const QString &name)
{
    const std::optional<QString> path = KeyPath(section);
    return path && FUser.DeleteValue(*path, name) == TRegResult::Done;
}

bool TSysComp::MigrationNeeded() const
{
    const std::optional<QString> path = KeyPath(QString());
    if (!path || FUser.KeyExists(*path))
        return false;
    return FMachine.KeyExists(*path);
}

void TSysComp::MigrateRegistry()
{
    try {
        const std::optional<QString> path = KeyPath(QString());
        if (path && FMachine.KeyExists(*path))
            MoveRegistryKey(*path);
    } catch (const std::exception &) {
        ShowErrorMessage(QStringLiteral("Error while copying the registry information."));
    }
}

bool TSysComp::MoveRegistryKey(const QString &path)
{
    // Both hives change under their locks, the user's always taken first. Without the
    // machine-wide lock (no right to write there) the values are still carried over and the
    // machine-wide hive is left as it is, as a refused deletion would leave it.
    QDir().mkpath(QFileInfo(FUser.FileName()).absolutePath());
    const TFileLock userLock(FUser.FileName() + QStringLiteral(".lock"), TFileLock::LockFile);
    if (!userLock.IsLocked())
        return false;
    const TFileLock machineLock(FMachine.FileName() + QStringLiteral(".lock"), TFileLock::LockFile);
    TRegHive user(kUserRoot);
    TRegHive machine(kMachineRoot);
    const THiveRead userRead = FUser.Load(user);
    const THiveRead machineRead = FMachine.Load(machine);
    if (machineRead != THiveRead::Ok && machineRead != THiveRead::Partly)
        return false;
    bool machineChanged = false;
    if (!MoveKey(machine, user, path, machineChanged))
        return false;
    // The user's copy must be safe before anything leaves the machine-wide hive. Lines of that
    // hive that could not be read were not carried over, so it is then left as it is.
    if (FUser.Store(user, userRead) != TRegResult::Done)
        return false;
    if (machineChanged && machineLock.IsLocked() && machineRead == THiveRead::Ok)
        FMachine.Store(machine, THiveRead::Ok);
    return true;
}

} // namespace plk
