#pragma once
// Reads the resources of a Windows resource-only DLL (PE32 or PE32+) from its bytes: string
// tables, version resource and raw data. It never loads or runs the file; every offset, size
// and count is checked against the file before use.

#include "platform/Resources.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <utility>

namespace plk {

struct TPeVersionInfo {
    std::array<quint16, 4> FileVersion{};    // major, minor, release, build
    std::array<quint16, 4> ProductVersion{};
    // The string values of the first string table ("CompanyName", "FileVersion", ...).
    QMap<QString, QString> Strings;
    // That table's name: language and code page as eight hexadecimal digits ("040904E4").
    QString StringTableName;
    // "\VarFileInfo\Translation": (language id, code page) pairs in file order.
    QList<std::pair<quint16, quint16>> Translations;
};

class TPeFile {
public:
    // Reads the file; none (with a reason in error) when it cannot be opened or is no PE image
    // whose resources hold together.
    static std::unique_ptr<TPeFile> Open(const QString &fileName, QString *error = nullptr);
    static std::unique_ptr<TPeFile> FromBytes(const QByteArray &bytes, QString *error = nullptr);

    // A string table entry (UTF-16 in the file), or a null QString when missing.
    QString String(int id) const;
    // A resource of type RCDATA (or BITMAP for Bitmap) by name, case-insensitive; empty when missing.
    // A BITMAP resource comes back as a complete BMP file image (file header added).
    QByteArray RawData(const QString &name) const;
    QByteArray Bitmap(const QString &name) const;
    std::optional<TPeVersionInfo> Version() const;

private:
    TPeFile() = default;
    struct TData;
    std::shared_ptr<const TData> FData;
};

// A language file as a resource module, for RegisterModule.
std::shared_ptr<TResourceModule> MakePeModule(std::shared_ptr<TPeFile> file);

} // namespace plk
