#include "i18n/LangSupp.h"

#include "platform/Hex.h"
#include "platform/Locale.h"
#include "platform/PeResources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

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

void AddFolder(QStringList &folders, const QString &folder)
{
    if (!folder.isEmpty() && !folders.contains(folder))
        folders.append(folder);
}

QStringList DefaultShippedFolders()
{
    // Beside the program in the build and in a portable copy; the installed game keeps them in
    // its data folder, found from the program's folder wherever the prefix is.
    // The current folder too, as the game always listed it: a language file beside a game
    // started from its own folder works without installing.
    QStringList folders;
    if (QCoreApplication::instance()) {
        const QString program = QCoreApplication::applicationDirPath();
        AddFolder(folders, program);
        AddFolder(folders, QDir::cleanPath(program + QLatin1Char('/') + QStringLiteral(PLK_LANGUAGES_FROM_BIN)));
    }
    AddFolder(folders, QDir::currentPath());
    return folders;
}

// The folder part of SavePath used as a search pattern: everything up to the last separator.
QString FolderOf(const QString &savePath)
{
    const qsizetype slash = savePath.lastIndexOf(u'/');
    return slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : savePath.left(slash);
}

// The names of the entries in folder that begin with prefix and end in ".dll", letter case
// ignored, sorted: each file name up to its first dot.
QStringList LanguageNames(const QString &folder, const QString &prefix)
{
    // Like the platform's directory search the listing takes entries of any kind (hidden ones and
    // folders too; a folder just never opens), and it compares without regard to case. The
    // platform's file system lists names sorted, so we sort them too, ignoring case: which file
    // wins a tie must not depend on the order in which the disk happens to hand out names.
    QStringList names;
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                       QDir::Name | QDir::IgnoreCase);
    for (const QString &entry : entries) {
        if (entry.size() < prefix.size() + kLibrarySuffix.size() || !entry.startsWith(prefix, Qt::CaseInsensitive)
            || !entry.endsWith(kLibrarySuffix, Qt::CaseInsensitive))
            continue;
        names.append(entry.left(entry.indexOf(u'.')));
    }
    return names;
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

TLangSupport::TLangSupport(QObject *owner, TLangHost host)
    : QObject(owner), FHost(std::move(host))
{
    if (!FHost.SystemLanguage)
        FHost.SystemLanguage = SystemLanguageId;
    if (!FHost.ShippedFolders)
        FHost.ShippedFolders = DefaultShippedFolders;
    if (!FHost.LibraryFolders) {
        FHost.LibraryFolders = [shipped = FHost.ShippedFolders] {
            QStringList folders;
            const QString &savePath = State().SavePath;
            if (!savePath.isEmpty())
                AddFolder(folders, FolderOf(savePath));
            for (const QString &folder : shipped())
                AddFolder(folders, folder);
            return folders;
        };
    }
    if (!FHost.SavePath.isNull())
        State().SavePath = FHost.SavePath;
    FindLanguageFiles();
}

TModuleHandle TLangSupport::LangResHandle() const { return State().LangResHandle; }

void TLangSupport::SetSavePath(const QString &path) { State().SavePath = path; }

QStringList TLangSupport::LangList() const { return State().LangList; }

QString TLangSupport::HelpFileName() const { return State().HelpFileName; }

// SavePath + "*.dll" as a pattern: the folder is everything up to the last separator, and the rest
// of SavePath has to begin the file name, as it would for the platform's directory search. The
// shipped language files come first, so that the player's own, later in the list, win the search
// for the best one; a name in both is listed once, where the player's file is.
void TLangSupport::FindLanguageFiles()
{
    TLangState &state = State();
    const QString &savePath = state.SavePath;
    const QStringList own = LanguageNames(FolderOf(savePath), savePath.mid(savePath.lastIndexOf(u'/') + 1));
    QStringList list;
    auto listed = [](const QStringList &names, const QString &name) {
        return names.contains(name, Qt::CaseInsensitive);
    };
    for (const QString &folder : FHost.ShippedFolders()) {
        for (const QString &name : LanguageNames(folder, QString()))
            if (!listed(own, name) && !listed(list, name))
                list.append(name);
    }
    std::sort(list.begin(), list.end(), [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    state.LangList = list + own;
}

QString TLangSupport::LanguageFilePath(const QString &name) const
{
    // A language is named by a bare file name; a folder in it would reach files that are not ours.
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(QChar(u'\0')))
        return {};
    const QString fileName = name + kLibrarySuffix;
    for (const QString &folder : FHost.LibraryFolders()) {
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

QString LangText(const TLangSupport *langSupport, int id)
{
    return langSupport ? langSupport->LoadStr(id) : LoadText(ProgramModule, id);
}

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
    if (FHost.HelpFileChanged)
        FHost.HelpFileChanged(state.HelpFileName);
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
    const QString code = Hex4(FHost.SystemLanguage());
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
