#include "i18n/LangSupp.h"

#include "platform/Locale.h"
#include "platform/PeResources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace plk {

namespace {

struct TLangState {
    TModuleHandle LangResHandle = ProgramModule;
    QString SavePath;
    QStringList LangList;
    QString HelpFileName = BuiltinHelpFile;
};

// One per program, whichever instance asks.
TLangState &State()
{
    static TLangState state;
    return state;
}

const QString kLibrarySuffix = QStringLiteral(".dll");

QStringList DefaultLibraryFolders()
{
    // The platform looks beside the program first, and in the current folder later. Its system
    // folders and PATH hold no language files of ours, so they are left out.
    QStringList folders;
    if (QCoreApplication::instance())
        folders.append(QCoreApplication::applicationDirPath());
    const QString current = QDir::currentPath();
    if (!folders.contains(current))
        folders.append(current);
    return folders;
}

// Reads one text of a language file the way LoadStr reads the current language's, so that both
// cut texts alike; the module is gone again afterwards.
QString TextOf(std::shared_ptr<TPeFile> file, int id)
{
    const TModuleHandle handle = RegisterModule(MakePeModule(std::move(file)));
    const QString text = LoadText(handle, id);
    UnregisterModule(handle);
    return text;
}

} // namespace

TLangSupport::TLangSupport(QObject *owner, TLangEnvironment environment)
    : QObject(owner), FEnvironment(std::move(environment))
{
    if (!FEnvironment.SystemLanguage)
        FEnvironment.SystemLanguage = SystemLanguageId;
    if (!FEnvironment.LibraryFolders)
        FEnvironment.LibraryFolders = DefaultLibraryFolders;
    FindLanguageFiles();
}

TModuleHandle TLangSupport::LangResHandle() const { return State().LangResHandle; }

void TLangSupport::SetSavePath(const QString &path) { State().SavePath = path; }

QStringList TLangSupport::LangList() const { return State().LangList; }

QString TLangSupport::HelpFileName() const { return State().HelpFileName; }

// SavePath + "*.dll" as a pattern: the folder is everything up to the last separator, and the rest
// of SavePath has to begin the file name, as it would for the platform's directory search. Like
// that search the listing takes entries of any kind (hidden ones and folders too; a folder just
// never opens), and it compares without regard to case. The platform's file system lists names
// sorted, so we sort them too, ignoring case: which file wins a tie must not depend on the order
// in which the disk happens to hand out names.
void TLangSupport::FindLanguageFiles()
{
    TLangState &state = State();
    state.LangList.clear();
    const QString &savePath = state.SavePath;
    const qsizetype slash = savePath.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : savePath.left(slash);
    const QString prefix = savePath.mid(slash + 1);
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                       QDir::Name | QDir::IgnoreCase);
    for (const QString &entry : entries) {
        if (entry.size() < prefix.size() + kLibrarySuffix.size() || !entry.startsWith(prefix, Qt::CaseInsensitive)
            || !entry.endsWith(kLibrarySuffix, Qt::CaseInsensitive))
            continue;
        state.LangList.append(entry.left(entry.indexOf(u'.')));
    }
}

QString TLangSupport::LanguageFilePath(const QString &name) const
{
    // A language is named by a bare file name; a folder in it would reach files that are not ours.
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(QChar(u'\0')))
        return {};
    const QString fileName = name + kLibrarySuffix;
    for (const QString &folder : FEnvironment.LibraryFolders()) {
        const QDir dir(folder);
        const QFileInfo exact(dir.filePath(fileName));
        if (exact.isFile())
            return exact.filePath();
        const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
        for (const QFileInfo &entry : entries)
            if (entry.fileName().compare(fileName, Qt::CaseInsensitive) == 0)
                return entry.filePath();
    }
    return {};
}

std::shared_ptr<TPeFile> TLangSupport::OpenLanguageFile(const QString &name) const
{
    const QString path = LanguageFilePath(name);
    if (path.isEmpty())
        return nullptr;
    return TPeFile::Open(path);
}

QString TLangSupport::LoadStr(int id) const { return LoadText(State().LangResHandle, id); }

void TLangSupport::setLanguage(const QString &name)
{
    TLangState &state = State();
    if (state.LangResHandle != ProgramModule)
        UnregisterModule(state.LangResHandle);
    state.LangResHandle = ProgramModule;
    if (name == BuiltinLanguageName) {
        state.HelpFileName = BuiltinHelpFile;
    } else {
        // A file that cannot be opened gives handle 0, the built-in table, which has no help file.
        state.LangResHandle = RegisterModule(MakePeModule(OpenLanguageFile(name)));
        state.HelpFileName = LoadStr(LangTextHelpFile);
    }
    if (FEnvironment.HelpFileChanged)
        FEnvironment.HelpFileChanged(state.HelpFileName);
}

QString TLangSupport::getTranslator(const QString &name) const
{
    std::shared_ptr<TPeFile> file = OpenLanguageFile(name);
    if (!file)
        return LoadStr(LangTextNoTranslator);
    return TextOf(std::move(file), LangTextTranslator);
}

QString TLangSupport::FigureOutBestLangFile() const
{
    const QString code = LanguageIdHex(FEnvironment.SystemLanguage());
    QString best;
    for (const QString &name : State().LangList) {
        std::shared_ptr<TPeFile> file = OpenLanguageFile(name);
        if (!file)
            continue;
        // Empty pieces never equal four digits, so how a split treats them does not matter here.
        const QStringList pieces = TextOf(std::move(file), LangTextSystemLanguages).split(u';');
        for (const QString &piece : pieces) {
            if (piece.compare(code, Qt::CaseInsensitive) == 0) {
                best = name;
                break;
            }
        }
    }
    return best;
}

} // namespace plk
