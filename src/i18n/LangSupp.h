#pragma once
// Language support: finds the language files ("*.dll" resource libraries with a text table),
// picks the one that fits the system language, switches the current language and hands out
// texts by number. Language files are only read, never loaded as code.

#include "platform/Resources.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace plk {

class TPeFile;

// What the language support asks of the system and of the main window. Empty members take the
// defaults noted; tests put in their own.
struct TLangHost {
    // The system's default language identifier. Default: SystemLanguageId().
    std::function<quint16()> SystemLanguage;
    // The folders whose language files are listed before the save folder's. Default: the
    // program's folder, the folder the installed game keeps the shipped ones in, and the current
    // folder (the one the game was started from).
    std::function<QStringList()> ShippedFolders;
    // The folders a language file is looked for in, in order. Default: the save folder (when
    // SavePath is set), then the shipped folders; a file the player puts into the save folder
    // thus wins over a shipped one of the same name.
    std::function<QStringList()> LibraryFolders;
    // The save path, when it is known before the search: the search then starts there at once.
    // Null leaves SavePath as it is (set by SetSavePath for the next search).
    QString SavePath;
    // Told the new help file name whenever setLanguage sets one (the main window keeps it).
    std::function<void(const QString &)> HelpFileChanged;
};

// Texts that describe a language file itself.
constexpr int LangTextSystemLanguages = 9990;
constexpr int LangTextHelpFile = 9991;
constexpr int LangTextTranslator = 9992;
constexpr int LangTextNoTranslator = 253;

// The name that selects the built-in table; compared with case respected.
inline const QString BuiltinLanguageName = QStringLiteral("english");
inline const QString BuiltinHelpFile = QStringLiteral("PlinkNG.chm");

// The state is the program's, not the instance's: every instance sees the same current language,
// save path and list of language files. GUI thread only.
class TLangSupport : public QObject {
    Q_OBJECT
public:
    // Lists the language files: those of the shipped folders, then SavePath + "*.dll" (the current
    // folder while SavePath is empty); a name found in both is listed once, in the second place.
    explicit TLangSupport(QObject *owner = nullptr, TLangHost host = {});

    // The module whose texts are current; ProgramModule for the built-in English table.
    TModuleHandle LangResHandle() const;
    // Folder prefix for the search for language files; takes effect at the next construction.
    void SetSavePath(const QString &path);
    // Names of the language files found: each file name up to its first dot. When two files
    // fit the system language, the later one wins: the player's own over a shipped one.
    QStringList LangList() const;
    // The help file of the current language: "PlinkNG.chm" for the built-in one, else the
    // language file's text 9991 (empty when it has none or could not be opened).
    QString HelpFileName() const;

    // The text with this number in the current language; empty when it has none.
    QString LoadStr(int id) const;
    // "english" (exactly so) selects the built-in table; any other name the language file
    // name + ".dll". A file that cannot be opened leaves the built-in texts and no help file.
    void setLanguage(const QString &name);
    // Text 9992 of that language file, or text 253 of the current language when it cannot be read.
    QString getTranslator(const QString &name) const;
    // The language file whose text 9990 lists the system language (four hexadecimal digits,
    // pieces separated by ";"); the last fitting one in LangList; empty when none fits.
    QString FigureOutBestLangFile() const;
    // Sets the captions and tooltips of the open form of that name from the current language.
    void ProcStrings(const QString &formName) const;

    // Where the file for a language name is, as the platform's library search would find it: in
    // each folder of the host's list, in order, the file name + ".dll", or else a file whose
    // name differs only in letter case (the platform ignores case in file names). A name with a
    // folder in it finds nothing. Empty when there is no such file.
    QString LanguageFilePath(const QString &name) const;

private:
    void FindLanguageFiles();
    std::shared_ptr<TPeFile> OpenLanguageFile(const QString &name) const;

    TLangHost FHost;
};

// The text with this number in the current language, or the built-in English text where there is
// no language support (a window made without one, as tests do).
QString LangText(const TLangSupport *langSupport, int id);

} // namespace plk
