#pragma once
// Resource modules: numbered texts, pictures and raw data by name. Handle 0 is the program
// itself (compiled-in English texts, pictures and icons); language files register further
// modules and are addressed by the handle they get.

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QImage>
#include <QString>
#include <memory>

namespace plk {

using TModuleHandle = quintptr;
constexpr TModuleHandle ProgramModule = 0;

// LoadBitmapResource and LoadDataResource hand names to a module in upper case, as the platform's
// own resource lookup does; a module that keeps its names in upper case is thus case-insensitive.
class TResourceModule {
public:
    virtual ~TResourceModule() = default;
    // The text with this number, or a null QString when the module has none.
    virtual QString Text(int id) const = 0;
    // A bitmap resource as a complete BMP file image, or empty.
    virtual QByteArray Bitmap(const QString &name) const = 0;
    // A raw data resource, or empty.
    virtual QByteArray Data(const QString &name) const = 0;
};

// Makes a module available under a new non-zero handle; handles are never reused. A null module
// gets 0, the program's own, like a language file that could not be opened. GUI thread only, as
// are UnregisterModule and ModuleFor.
TModuleHandle RegisterModule(std::shared_ptr<TResourceModule> module);
void UnregisterModule(TModuleHandle handle);
// The module behind a handle; the program's own for 0; none for an unknown handle.
std::shared_ptr<TResourceModule> ModuleFor(TModuleHandle handle);

// A text by number: at most 254 characters; a missing number or module gives an empty text.
QString LoadText(TModuleHandle module, int id);
// The same, in English where the module lacks the text: language files made before a text
// existed must not show a blank.
QString LoadTextOrEnglish(TModuleHandle module, int id);
// A text with one "%s" place (a name, a path, a number) filled in with value.
QString InsertValue(QString text, const QString &value);
// A bitmap resource by name (case-insensitive), decoded; a null image when missing or damaged.
QImage LoadBitmapResource(TModuleHandle module, const QString &name);
// Raw data by name (case-insensitive); empty when missing.
QByteArray LoadDataResource(TModuleHandle module, const QString &name);

// The program carries each of its own pictures twice: as designed, and as a twin with
// ResourceRatio2x times the pixels each way, for screens and zoom levels that show one design
// pixel with more than one device pixel. The twin's name (a module may have none).
constexpr int ResourceRatio2x = 2;
QString ResourceName2x(const QString &name);
// The @2x twin of the bitmap resource name whose designed picture has the given size, with
// its devicePixelRatio set; a null image when there is none of exactly twice that size.
QImage LoadBitmapResource2x(TModuleHandle module, const QString &name, const QSize &designed);

// A text table in our plain format (UTF-8; "number<TAB>text" a line, # comments; escapes \n line
// break, \t tab, \s space, \\ backslash). Damaged lines are skipped; numbers run 0 to 65535; the
// first text for a number wins; empty texts are left out, as they cannot be told from missing ones.
QHash<int, QString> ParseTextTable(QByteArrayView utf8);

} // namespace plk
