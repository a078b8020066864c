// Why not QSettings: its INI files keep no value kinds (dword, binary, expandable strings come
// back as text), escape key names the game uses, and write back later from a cache, so a failed
// write shows only in a later status() and another running copy's change only after a sync. The
// regedit text form keeps every kind exactly, is what people edit by hand, and each write here
// either lands whole under the lock or reports why not.

// This file holds the key tree in memory: values, keys and the paths between them, compared
// without regard to letter case. RegistryText.cpp reads and writes the text form, RegistryFile.cpp
// keeps it on disk.

#include "platform/Registry.h"

#include <QtEndian>

namespace plk {

TRegValue TRegValue::String(QString name, QStringView text, quint32 type)
{
    // UTF-16LE with a terminating zero character, as the registry holds a string.
    QByteArray data(text.size() * 2 + 2, '\0');
    char *d = data.data();
    for (QChar c : text) {
        qToLittleEndian<quint16>(c.unicode(), d);
        d += 2;
    }
    return TRegValue{std::move(name), type, std::move(data)};
}

TRegValue TRegValue::Dword(QString name, quint32 value)
{
    QByteArray data(4, '\0');
    qToLittleEndian<quint32>(value, data.data());
    return TRegValue{std::move(name), kRegDword, data};
}

TRegValue TRegValue::Binary(QString name, QByteArray bytes)
{
    return TRegValue{std::move(name), kRegBinary, std::move(bytes)};
}

QString TRegValue::Text() const
{
    QString text;
    const qsizetype n = Data.size() / 2;
    text.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = qFromLittleEndian<quint16>(Data.constData() + 2 * i);
        if (c == 0)
            break;
        text += QChar(c);
    }
    return text;
}

QString FoldRegName(QStringView name)
{
    return name.toString().toCaseFolded();
}

bool IsValidRegValueName(QStringView name)
{
    for (QChar c : name)
        if (c.unicode() < 0x20)
            return false;
    return name.isValidUtf16();
}

bool IsValidRegKeyName(QStringView name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('\\')) && IsValidRegValueName(name);
}

bool SplitRegKeyPath(QStringView path, QList<QStringView> &names)
{
    names.clear();
    if (path.isEmpty())
        return true;
    for (QStringView name : path.tokenize(QLatin1Char('\\'))) {
        // One level is the root key's.
        if (!IsValidRegKeyName(name) || names.size() + 1 >= kRegMaxKeyDepth)
            return false;
        names.append(name);
    }
    return true;
}

const TRegValue *TRegKey::Value(QStringView name) const
{
    const QString folded = FoldRegName(name);
    for (const TRegValue &v : Values)
        if (v.Name.size() == name.size() && FoldRegName(v.Name) == folded)
            return &v;
    // Folding can change a name's length only in rare scripts; look again without the shortcut.
    for (const TRegValue &v : Values)
        if (v.Name.size() != name.size() && FoldRegName(v.Name) == folded)
            return &v;
    return nullptr;
}

void TRegKey::SetValue(TRegValue value)
{
    if (const TRegValue *old = Value(value.Name)) {
        // The name keeps the letter case it was first written with, as in the registry.
        value.Name = old->Name;
        Values[old - Values.constData()] = std::move(value);
    }
    else
        Values.append(std::move(value));
}

bool TRegKey::DeleteValue(QStringView name)
{
    const TRegValue *old = Value(name);
    if (!old)
        return false;
    Values.remove(old - Values.constData());
    return true;
}

TRegKey *TRegKey::Subkey(QStringView name) const
{
    const QString folded = FoldRegName(name);
    for (const auto &sub : Subkeys)
        if (FoldRegName(sub->Name) == folded)
            return sub.get();
    return nullptr;
}

TRegKey *TRegKey::AddSubkey(QString name)
{
    Subkeys.push_back(std::make_unique<TRegKey>(std::move(name)));
    return Subkeys.back().get();
}

bool TRegKey::DeleteSubkey(QStringView name)
{
    const TRegKey *sub = Subkey(name);
    for (auto it = Subkeys.begin(); it != Subkeys.end(); ++it) {
        if (it->get() == sub) {
            Subkeys.erase(it);
            return true;
        }
    }
    return false;
}

QStringList TRegKey::SubkeyNames() const
{
    QStringList names;
    for (const auto &sub : Subkeys)
        names.append(sub->Name);
    return names;
}

QStringList TRegKey::ValueNames() const
{
    QStringList names;
    for (const TRegValue &v : Values)
        names.append(v.Name);
    return names;
}

TRegHive::TRegHive(QString rootName) : FRootName(std::move(rootName)) {}

const TRegKey *TRegHive::Key(QStringView path) const
{
    QList<QStringView> names;
    if (!SplitRegKeyPath(path, names))
        return nullptr;
    const TRegKey *key = FTop.Subkey(FRootName);
    for (QStringView name : names) {
        if (!key)
            break;
        key = key->Subkey(name);
    }
    return key;
}

TRegKey *TRegHive::Key(QStringView path)
{
    return const_cast<TRegKey *>(std::as_const(*this).Key(path));
}

TRegKey *TRegHive::CreateKey(QStringView path)
{
    QList<QStringView> names;
    if (!SplitRegKeyPath(path, names) || !IsValidRegKeyName(FRootName) || FRootName.startsWith(QLatin1Char('-')))
        return nullptr;
    TRegKey *key = FTop.Subkey(FRootName);
    if (!key)
        key = FTop.AddSubkey(FRootName);
    for (QStringView name : names) {
        TRegKey *sub = key->Subkey(name);
        key = sub ? sub : key->AddSubkey(name.toString());
    }
    return key;
}

bool TRegHive::DeleteKey(QStringView path)
{
    const qsizetype cut = path.lastIndexOf(QLatin1Char('\\'));
    if (path.isEmpty())
        return false;
    TRegKey *parent = Key(cut < 0 ? QStringView() : path.first(cut));
    return parent && parent->DeleteSubkey(path.sliced(cut + 1));
}

} // namespace plk
