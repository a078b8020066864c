/*
 * Checks how the program's language is listed, chosen and searched for, and how locale names
 * become Windows language numbers. A test puts copies of small test libraries into a temporary
 * folder, gets a TLangSupport whose hooks look there, and compares the texts, module handles and
 * help file names that come out. The chosen language, the save path and the file list are shared
 * by all instances in the process, so init() and cleanup() reset language and path through
 * short-lived instances. The current folder and the environment belong to the process as well and
 * are put back after use. Most rules stand as rows in the _data functions, and the function of the
 * same name runs them one at a time.
 */
#include "common/NoHang.h"
#include "i18n/LangSupp.h"
#include "platform/Hex.h"
#include "platform/Locale.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace plk;

namespace {

// The built-in language's text for a file that cannot be opened. With another language chosen the
// text comes from that language's file, as a row of getTranslator_data() shows.
const QString kNoTranslator = QStringLiteral("Could not get translator name.");

// Saves environment variables and puts them back, also when a test fails.
class TEnvGuard {
public:
    // Has to be made before the first variable is changed, since it saves what it finds. It keeps
    // the name pointers and not copies, so the names must outlive it, as string literals do.
    explicit TEnvGuard(QList<const char *> names)
    {
        // Whether a variable was set is kept apart from its value, because qgetenv() gives an
        // empty array both for an unset variable and for an empty one.
        for (const char *n : names)
            FSaved.append({n, qEnvironmentVariableIsSet(n), qgetenv(n)});
    }
    // A failed QVERIFY or QCOMPARE leaves the test function with a return, so the destructor runs
    // then too and the next test finds the environment as it was.
    ~TEnvGuard()
    {
        for (const TSaved &s : FSaved) {
            if (s.Set)
                qputenv(s.Name, s.Value);
            else
                qunsetenv(s.Name);
        }
    }

private:
    struct TSaved {
        const char *Name;
        bool Set;
        QByteArray Value;
    };
    QList<TSaved> FSaved;
};

} // namespace

// Every test works in a fresh folder "lang" inside a temporary one: the current folder (where the
// language files are listed) and the one folder the library search looks in.
class TstLangSupp : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void langList_data();
    void langList();
    void savePath_data();
    void savePath();
    void setLanguage_data();
    void setLanguage();
    void switchingReleasesTheOldFile();
    void languageFilesThatAreNoFiles_data();
    void languageFilesThatAreNoFiles();
    void missingTextIsEmpty();
    void getTranslator_data();
    void getTranslator();
    void figureOutBestLangFile_data();
    void figureOutBestLangFile();
    void figureOutFromEnvironment();
    void shippedAndOwnFiles_data();
    void shippedAndOwnFiles();
    void languageIdForLocale_data();
    void languageIdForLocale();
    void systemLanguageId_data();
    void systemLanguageId();

private:
    // "name.dll=source": a copy of the test library source ("deutsch" is 64-bit, "deutsch32" the
    // 32-bit one), "garbage" for bytes that are no library; a name ending in "/" makes a folder.
    // Paths are relative to the lang folder.
    void Install(const QStringList &files);
    std::unique_ptr<TLangSupport> Make();

    // Held by pointer so that each test gets a folder of its own and cleanup() decides when it is
    // deleted.
    std::unique_ptr<QTemporaryDir> FRoot;
    QString FLang;
    // The current folder belongs to the whole process, so it is noted in init() and restored in
    // cleanup().
    QString FOldCurrent;
    // German of Germany unless a test sets another. The hook made in Make() reads it when it is
    // called, not when the instance is made.
    quint16 FSystemLanguage = 0x0407;
    QStringList FHelpFiles; // as the main window was told them
};

void TstLangSupp::init()
{
    FRoot = std::make_unique<QTemporaryDir>();
    QVERIFY(FRoot->isValid());
    FLang = FRoot->filePath(QStringLiteral("lang"));
    QVERIFY(QDir().mkpath(FLang));
    // Has to be noted before the next line changes it, or cleanup() would go back into a folder it
    // is about to delete.
    FOldCurrent = QDir::currentPath();
    QVERIFY(QDir::setCurrent(FLang));
    FSystemLanguage = 0x0407;
    // The language change in cleanup() is reported through the same hook, so without this the list
    // would begin with a leftover from the test before.
    FHelpFiles.clear();
    // The state outlives instances; every test starts from the built-in language.
    Make()->SetSavePath(QString());
}

void TstLangSupp::cleanup()
{
    // Comes first because it releases the language file the test had open; after it nothing holds
    // on to the folder that is deleted two lines below.
    Make()->setLanguage(BuiltinLanguageName);
    // Some systems refuse to delete a folder that is the current one, so the process leaves it
    // before the folder is removed.
    QDir::setCurrent(FOldCurrent);
    FRoot.reset();
}

// Entries are handled in order, and writing a file does not create its folder, so a folder entry
// such as "../save/" must come before the files in it. A name without "=" and one with nothing
// after it both give an empty file.
void TstLangSupp::Install(const QStringList &files)
{
    for (const QString &entry : files) {
        const QString name = entry.section(u'=', 0, 0);
        const QString source = entry.section(u'=', 1);
        const QString path = QDir(FLang).filePath(name);
        if (name.endsWith(u'/')) {
            QVERIFY(QDir().mkpath(path));
            continue;
        }
        // A pipe is made and then left alone: opening it to write, as is done for files below,
        // would wait for a reader that never comes.
        if (source == QLatin1String("fifo")) {
            QVERIFY(test::MakeFifo(path));
            continue;
        }
        QByteArray bytes;
        if (source == QLatin1String("garbage")) {
            // Begins with "MZ" as a real Windows library does, so looking at the first two bytes
            // alone would not find it out.
            bytes = QByteArray("MZ this is not a library at all");
        } else if (!source.isEmpty()) {
            const bool small = source.endsWith(QLatin1String("32"));
            // "deutsch32" loses its last two characters and picks "deutsch-i686.dll"; plain
            // "deutsch" picks "deutsch-x86_64.dll".
            const QString base = small ? source.chopped(2) : source;
            QFile f(QStringLiteral(PLK_LANGFILES "/%1-%2.dll").arg(base, small ? QStringLiteral("i686") : QStringLiteral("x86_64")));
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
            bytes = f.readAll();
        }
        QFile out(path);
        QVERIFY2(out.open(QIODevice::WriteOnly), qPrintable(path));
        QCOMPARE(out.write(bytes), bytes.size());
    }
}

// The hooks keep a pointer to the test object, so the instance must not outlive it. The tests hold
// it in a local variable, and init() and cleanup() drop it at once.
std::unique_ptr<TLangSupport> TstLangSupp::Make()
{
    TLangHost env;
    env.SystemLanguage = [this] { return FSystemLanguage; };
    env.LibraryFolders = [this] { return QStringList{FLang}; };
    // Only what a test installs: no language files of the build or of an installed game.
    env.ShippedFolders = [] { return QStringList{}; };
    // Collects all reports in order, so a test can see a missing or a doubled one as well as a
    // wrong name.
    env.HelpFileChanged = [this](const QString &name) { FHelpFiles.append(name); };
    return std::make_unique<TLangSupport>(nullptr, env);
}

void TstLangSupp::langList_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("none") << QStringList{} << QStringList{};
    QTest::newRow("one") << QStringList{"deutsch.dll"} << QStringList{"deutsch"};
    // The name ends at the first dot, not at the extension. Other rows below show that such a name
    // is listed but cannot be opened.
    QTest::newRow("two dots: up to the first") << QStringList{"deutsch.alt.dll"} << QStringList{"deutsch"};
    // In plain character order "Beta" and "Zulu" would come before "alpha", since capitals sort
    // first. The extension is matched without letter case too.
    QTest::newRow("sorted, letter case ignored")
        << QStringList{"Zulu.dll", "alpha.dll", "Beta.DLL"} << QStringList{"alpha", "Beta", "Zulu"};
    // The last two names end in "dll" but have no dot before it.
    QTest::newRow("other extensions") << QStringList{"readme.txt", "x.dll.bak", "dll", "xdll"} << QStringList{};
    QTest::newRow("hidden file: empty name") << QStringList{".dll"} << QStringList{""};
    // A folder is listed like a file; languageFilesThatAreNoFiles() covers what happens when it is
    // chosen.
    QTest::newRow("folder of any name") << QStringList{"sub.dll/"} << QStringList{"sub"};
}

// The file contents do not matter for the list.
void TstLangSupp::langList()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, expected);
    Install(files);
    QCOMPARE(Make()->LangList(), expected);
}

void TstLangSupp::savePath_data()
{
    QTest::addColumn<QString>("savePath"); // below the temporary folder
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("folder") << QStringLiteral("save/") << QStringList{"de", "langde"};
    QTest::newRow("prefix without separator") << QStringLiteral("save/lang") << QStringList{"langde"};
}

// Later instances search SavePath + "*.dll", and every instance sees the list the last one made.
void TstLangSupp::savePath()
{
    QFETCH(QString, savePath);
    QFETCH(QStringList, expected);
    // cwd.dll lies in the current folder, so its name shows which of the two places was listed.
    Install({"cwd.dll", "../save/", "../save/langde.dll", "../save/de.dll"});
    const auto first = Make();
    QCOMPARE(first->LangList(), QStringList{"cwd"});
    first->SetSavePath(FRoot->filePath(savePath));
    // Setting the path does not list again; that waits for the next instance.
    QCOMPARE(first->LangList(), QStringList{"cwd"});
    const auto second = Make();
    QCOMPARE(second->LangList(), expected);
    // The older instance was not touched, yet it shows the new list, because the list is shared.
    QCOMPARE(first->LangList(), expected);
}

void TstLangSupp::setLanguage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("text1");
    QTest::addColumn<QString>("help");
    QTest::addColumn<bool>("builtin");

    const QStringList de{"deutsch.dll=deutsch"};
    // "english" in lower case is the built-in language and has a help file. The same word with a
    // capital, three rows below, is looked up as a file; if there is none, the texts are still the
    // built-in ones, but no help file is named.
    QTest::newRow("english") << "english" << de << "New" << "PlinkNG.chm" << true;
    QTest::newRow("64-bit file") << "deutsch" << de << "Neu" << "PlinkNG_de.chm" << false;
    QTest::newRow("32-bit file") << "deutsch" << QStringList{"deutsch.dll=deutsch32"} << "Neu" << "PlinkNG_de.chm" << false;
    QTest::newRow("English is a file name") << "English" << de << "New" << "" << true;
    // A file called English.dll is really opened, which shows that the name with a capital is not
    // a second spelling of the built-in one.
    QTest::newRow("English.dll exists") << "English" << QStringList{"English.dll=alpha"} << "Alpha" << "alpha.chm" << false;
    // Has to work on file systems that tell letter case apart as well, so the search cannot rely
    // on opening the name as given.
    QTest::newRow("file name case differs") << "DEUTSCH" << de << "Neu" << "PlinkNG_de.chm" << false;
    QTest::newRow("no help file named") << "beta" << QStringList{"beta.dll=beta"} << "Beta" << "" << false;
    QTest::newRow("missing") << "missing" << de << "New" << "" << true;
    QTest::newRow("not a library") << "broken" << QStringList{"broken.dll=garbage"} << "New" << "" << true;
    QTest::newRow("empty file") << "empty" << QStringList{"empty.dll="} << "New" << "" << true;
    // The list shows "deutsch" for this file, but choosing it looks for "deutsch.dll", which is
    // not there, so the built-in language stays.
    QTest::newRow("listed from two dots, opened as one")
        << "deutsch" << QStringList{"deutsch.alt.dll=deutsch"} << "New" << "" << true;
    // The file does exist, one folder up. The name is still refused, because a language name may
    // not lead out of the folders that are searched.
    QTest::newRow("a folder in the name") << "../deutsch" << QStringList{"../deutsch.dll=deutsch"} << "New" << "" << true;
}

void TstLangSupp::setLanguage()
{
    QFETCH(QString, name);
    QFETCH(QStringList, files);
    QFETCH(QString, text1);
    QFETCH(QString, help);
    QFETCH(bool, builtin);
    Install(files);
    const auto lang = Make();
    lang->setLanguage(name);
    QCOMPARE(lang->LoadStr(1), text1);
    QCOMPARE(lang->HelpFileName(), help);
    // Exactly one report for each choice, and it comes even when the name is empty, so the main
    // window learns that there is no help file.
    QCOMPARE(FHelpFiles, QStringList{help});
    QCOMPARE(lang->LangResHandle() == ProgramModule, builtin);
    // The state is the program's: another instance sees the same language.
    const auto other = Make();
    QCOMPARE(other->LangResHandle(), lang->LangResHandle());
    QCOMPARE(other->LoadStr(1), text1);
}

void TstLangSupp::languageFilesThatAreNoFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("a named pipe") << "fifo" << QStringList{"fifo.dll=fifo"};
    // The exact name fails here and the file is found by comparing names, a second way to the same
    // pipe that must not wait either.
    QTest::newRow("a named pipe found by letter case") << "FIFO" << QStringList{"fifo.dll=fifo"};
    QTest::newRow("a folder") << "sub" << QStringList{"sub.dll/"};
}

// Whatever somebody put beside the program under a language's name, choosing that language, asking
// for its translator or searching for the best language neither waits nor leaves English.
void TstLangSupp::languageFilesThatAreNoFiles()
{
    QFETCH(QString, name);
    QFETCH(QStringList, files);
    Install(files);
    const auto lang = Make();
    QString translator;
    // Differs from the expected empty result, so the last check fails if the search never stored
    // its answer.
    QString best = QStringLiteral("unset");
    // Opening a named pipe for reading normally waits until somebody writes to it. All three calls
    // that may open language files are made inside, so none of them can do so unnoticed.
    QVERIFY(test::ReturnsWithoutAWriter(QDir(FLang).filePath(QStringLiteral("fifo.dll")), [&] {
        lang->setLanguage(name);
        translator = lang->getTranslator(name);
        best = lang->FigureOutBestLangFile();
    }));
    // A file that cannot be used has to leave the language as it was before the choice: the
    // built-in one, set by cleanup() or never changed.
    QCOMPARE(lang->LangResHandle(), ProgramModule);
    QCOMPARE(lang->LoadStr(1), QStringLiteral("New"));
    QCOMPARE(translator, kNoTranslator);
    QCOMPARE(best, QString());
}

// The game type keeps a copy of the handle; once the language changes, that copy must find
// nothing rather than a released file.
void TstLangSupp::switchingReleasesTheOldFile()
{
    Install({"deutsch.dll=deutsch", "beta.dll=beta"});
    const auto lang = Make();
    lang->setLanguage(QStringLiteral("deutsch"));
    const TModuleHandle first = lang->LangResHandle();
    QVERIFY(ModuleFor(first));
    // Choosing the same language again loads the file anew and releases the old one. Any handle
    // kept from before is stale from here on, even though the language has not changed.
    lang->setLanguage(QStringLiteral("deutsch"));
    const TModuleHandle again = lang->LangResHandle();
    QVERIFY(again != first);
    QVERIFY(!ModuleFor(first));
    lang->setLanguage(QStringLiteral("beta"));
    QVERIFY(!ModuleFor(again));
    // Asking through a stale handle gives an empty text, so a kept copy shows nothing instead of
    // reaching into a released file.
    QCOMPARE(LoadText(again, 1), QString());
    QCOMPARE(lang->LoadStr(1), QStringLiteral("Beta"));
    const TModuleHandle beta = lang->LangResHandle();
    lang->setLanguage(QStringLiteral("english"));
    QVERIFY(!ModuleFor(beta));
    // The built-in language has no file to release; its handle is ProgramModule.
    QCOMPARE(lang->LangResHandle(), ProgramModule);
    QCOMPARE(lang->LoadStr(1), QStringLiteral("New"));
}

void TstLangSupp::missingTextIsEmpty()
{
    Install({"deutsch.dll=deutsch"});
    const auto lang = Make();
    QCOMPARE(lang->LoadStr(3), QStringLiteral("Undo"));
    QCOMPARE(lang->LoadStr(9990), QStringLiteral("English"));
    // A number without a text gives an empty string, in the built-in language as well.
    QCOMPARE(lang->LoadStr(9991), QString());
    QCOMPARE(lang->LoadStr(9992), QStringLiteral("Aldren Vossberg"));
    lang->setLanguage(QStringLiteral("deutsch"));
    // The built-in language does have a text 3, as checked above, so an empty answer proves that
    // gaps in a language file are not filled from it.
    QCOMPARE(lang->LoadStr(3), QString()); // not English
    QCOMPARE(lang->LoadStr(29), QStringLiteral("Punkte: 5 €"));
}

void TstLangSupp::getTranslator_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("64-bit file") << "english" << "deutsch" << "Jörg Übelhör";
    QTest::newRow("32-bit file") << "english" << "deutsch32" << "Jörg Übelhör";
    // The file opens but names no translator, so the answer is empty. The message is kept for
    // files that cannot be opened.
    QTest::newRow("file without 9992") << "english" << "beta" << "";
    QTest::newRow("missing file") << "english" << "missing" << kNoTranslator;
    // The message is a text like any other and comes from the language in use, here the German
    // file.
    QTest::newRow("missing file, German current") << "deutsch" << "missing" << "Übersetzer unbekannt.";
    QTest::newRow("not a library") << "english" << "broken" << kNoTranslator;
    // setLanguage() takes "english" for the built-in language, but here it is looked up as a file,
    // and there is none.
    QTest::newRow("english is a file name here too") << "english" << "english" << kNoTranslator;
}

void TstLangSupp::getTranslator()
{
    QFETCH(QString, current);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    Install({"deutsch.dll=deutsch", "deutsch32.dll=deutsch32", "beta.dll=beta", "broken.dll=garbage"});
    const auto lang = Make();
    lang->setLanguage(current);
    const TModuleHandle before = lang->LangResHandle();
    QCOMPARE(lang->getTranslator(name), expected);
    // The named file is opened on the side and must not replace the language in use.
    QCOMPARE(lang->LangResHandle(), before);
}

void TstLangSupp::figureOutBestLangFile_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<quint16>("system");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no files") << QStringList{} << quint16(0x0407) << "";
    QTest::newRow("one fits") << QStringList{"alpha.dll=alpha"} << quint16(0x0407) << "alpha";
    QTest::newRow("lower-case piece fits") << QStringList{"alpha.dll=alpha"} << quint16(0x0C07) << "alpha";
    // Both files fit, and the search keeps the last fit in list order, so "beta" replaces "alpha".
    QTest::newRow("two fit: the later wins")
        << QStringList{"alpha.dll=alpha", "beta.dll=beta"} << quint16(0x0C07) << "beta";
    // "zeta" was installed first but comes after "beta" in the sorted list, so it is the sorting
    // that decides and not the order of the files' creation.
    QTest::newRow("two fit, other order")
        << QStringList{"zeta.dll=alpha", "beta.dll=beta"} << quint16(0x0C07) << "zeta";
    QTest::newRow("only the earlier fits")
        << QStringList{"alpha.dll=alpha", "beta.dll=beta"} << quint16(0x0407) << "alpha";
    QTest::newRow("none fits") << QStringList{"alpha.dll=alpha", "beta.dll=beta"} << quint16(0x0409) << "";
    QTest::newRow("pieces of other forms") << QStringList{"gamma.dll=gamma"} << quint16(0x0407) << "";
    // 1031 is the decimal form of 0x0407, yet the row above finds nothing for 0x0407 while 0x1031
    // fits here: the digits are read as hexadecimal.
    QTest::newRow("four digits are hexadecimal") << QStringList{"gamma.dll=gamma"} << quint16(0x1031) << "gamma";
    // The unusable entries come after "alpha" in the list. They must neither end the search nor
    // replace the fit already found.
    QTest::newRow("broken files are skipped")
        << QStringList{"alpha.dll=alpha", "alpine.dll=garbage", "zz.dll=garbage", "zzz.dll/"} << quint16(0x0407)
        << "alpha";
    QTest::newRow("32-bit file") << QStringList{"deutsch.dll=deutsch32"} << quint16(0x0807) << "deutsch";
    QTest::newRow("listed from two dots, opened as one")
        << QStringList{"alpha.old.dll=alpha"} << quint16(0x0407) << "";
}

void TstLangSupp::figureOutBestLangFile()
{
    QFETCH(QStringList, files);
    QFETCH(quint16, system);
    QFETCH(QString, expected);
    Install(files);
    FSystemLanguage = system;
    const auto lang = Make();
    QCOMPARE(lang->FigureOutBestLangFile(), expected);
    // Looking does not choose.
    QCOMPARE(lang->LangResHandle(), ProgramModule);
}

// Without a hook the system language comes from the locale settings.
void TstLangSupp::figureOutFromEnvironment()
{
    // Made before the variables are changed, so that the values the tests were started with come
    // back at the end.
    const TEnvGuard guard({"LC_ALL", "LC_MESSAGES", "LANG"});
    // Both count more than LANG; left set, they would decide the result in place of the value
    // below.
    qunsetenv("LC_ALL");
    qunsetenv("LC_MESSAGES");
    qputenv("LANG", "de_AT.UTF-8");
    Install({"alpha.dll=alpha", "beta.dll=beta", "gamma.dll=gamma"});
    // SystemLanguage is left without a hook on purpose, so the number has to come from the
    // environment. "de_AT" gives 0x0C07, which "alpha" and "beta" both fit, and the later one
    // wins.
    TLangHost env;
    env.LibraryFolders = [this] { return QStringList{FLang}; };
    env.ShippedFolders = [] { return QStringList{}; };
    const TLangSupport lang(nullptr, env);
    QCOMPARE(lang.FigureOutBestLangFile(), QStringLiteral("beta"));
}

void TstLangSupp::shippedAndOwnFiles_data()
{
    QTest::addColumn<QStringList>("files"); // the save folder is "lang", the shipped ones "../shipped/"
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("best");   // for German of Germany
    QTest::addColumn<QString>("chosen"); // set as the language
    QTest::addColumn<QString>("text1");
    const QString shipped = QStringLiteral("../shipped/Deutsch.dll=deutsch");
    QTest::newRow("shipped only") << QStringList{shipped} << QStringList{"Deutsch"} << "Deutsch" << "Deutsch" << "Neu";
    // The names differ in letter case alone and count as one language. It is listed once, in the
    // player's spelling, and choosing it under the shipped spelling still opens the player's file:
    // the text is "Alpha", not "Neu".
    QTest::newRow("the player's file of the same name wins")
        << QStringList{shipped, "deutsch.dll=alpha"} << QStringList{"deutsch"} << "deutsch" << "Deutsch" << "Alpha";
    // Both files fit German of Germany. "Mine" sorts after "Deutsch" and so wins the search,
    // although "Deutsch" can still be chosen.
    QTest::newRow("the player's own language comes later and wins the search")
        << QStringList{shipped, "Mine.dll=alpha"} << QStringList{"Deutsch", "Mine"} << "Mine" << "Deutsch" << "Neu";
    // Of two shipped files with one name the first folder's counts: the text is "Neu" from
    // "shipped", not "Alpha" from "more". "beta" does not fit 0x0407, so it does not disturb the
    // search.
    QTest::newRow("a language in both shipped folders is listed once")
        << QStringList{shipped, "../more/deutsch.dll=alpha", "../more/beta.dll=beta"} << QStringList{"beta", "Deutsch"}
        << "Deutsch" << "deutsch" << "Neu";
}

// The game's own language files (beside the program, or where the installed game keeps them) are
// listed with those of the save folder, whichever folder that is; the player's file wins.
void TstLangSupp::shippedAndOwnFiles()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, list);
    QFETCH(QString, best);
    QFETCH(QString, chosen);
    QFETCH(QString, text1);
    // Both folders have to exist before Install() writes into them. The second stays empty in most
    // rows and must then add nothing to the list.
    QVERIFY(QDir().mkpath(FRoot->filePath(QStringLiteral("shipped"))));
    QVERIFY(QDir().mkpath(FRoot->filePath(QStringLiteral("more"))));
    Install(files);
    TLangHost env;
    env.SystemLanguage = [] { return quint16(0x0407); };
    env.ShippedFolders = [this] { return QStringList{FRoot->filePath(QStringLiteral("shipped")), FRoot->filePath(QStringLiteral("more"))}; };
    // The separator at the end makes this a folder; without it the path would be a prefix for file
    // names, as savePath() shows.
    env.SavePath = FLang + QLatin1Char('/');
    TLangSupport lang(nullptr, env);
    QCOMPARE(lang.LangList(), list);
    QCOMPARE(lang.FigureOutBestLangFile(), best);
    lang.setLanguage(chosen);
    QCOMPARE(lang.LoadStr(1), text1);
}

void TstLangSupp::languageIdForLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<quint16>("id");
    QTest::addColumn<QString>("hex");
    // An empty locale gets a readable row name, since its own would be blank in the output.
    const auto row = [](const char *locale, quint16 id, const char *hex) {
        QTest::newRow(*locale ? locale : "(empty)") << QString::fromLatin1(locale) << id << QString::fromLatin1(hex);
    };
    // The low ten bits are the language and the upper six the sublanguage: 0x0C07 is 3 * 0x400 +
    // 7, Austrian German, and 0x0407 is 1 * 0x400 + 7, German of Germany.
    row("de_DE.UTF-8", 0x0407, "0407");
    row("de_AT", 0x0C07, "0C07");
    row("de_CH.UTF-8", 0x0807, "0807");
    // The encoding and the modifier are cut off and do not change the number; for Serbian below,
    // "@latin" does.
    row("de_AT.ISO-8859-15@euro", 0x0C07, "0C07");
    row("de", 0x0407, "0407");
    row("de_BE", 0x0407, "0407"); // territory not listed: default sublanguage
    // A hyphen serves as well as an underscore, and letter case does not matter in either part.
    row("de-AT", 0x0C07, "0C07");
    row("DE_at", 0x0C07, "0C07");
    row("en_US.UTF-8", 0x0409, "0409");
    row("en_GB", 0x0809, "0809");
    row("en_AU", 0x0C09, "0C09");
    row("fr_FR", 0x040C, "040C");
    row("fr_CA", 0x0C0C, "0C0C");
    row("it_IT", 0x0410, "0410");
    row("it_CH", 0x0810, "0810");
    row("es_ES", 0x0C0A, "0C0A");
    row("es_MX", 0x080A, "080A");
    // The territory is not listed, so sublanguage 1 is taken. For Spanish that differs from Spain
    // itself, which has 3 and so 0x0C0A.
    row("es_GQ", 0x040A, "040A");
    row("nl_NL", 0x0413, "0413");
    row("nl_BE", 0x0813, "0813");
    row("pl_PL", 0x0415, "0415");
    row("pt_BR", 0x0416, "0416");
    row("pt_PT", 0x0816, "0816");
    row("ru_RU.KOI8-R", 0x0419, "0419");
    row("cs_CZ", 0x0405, "0405");
    row("hu_HU", 0x040E, "040E");
    row("sv_SE", 0x041D, "041D");
    row("sv_FI", 0x081D, "081D");
    row("da_DK", 0x0406, "0406");
    row("fi_FI", 0x040B, "040B");
    row("nb_NO", 0x0414, "0414");
    row("nn_NO", 0x0814, "0814");
    // Both Norwegian languages share the low bits 0x14, so "nn" needs sublanguage 2 even without a
    // territory; the usual default of 1 would make it 0x0414, which is "nb".
    row("nn", 0x0814, "0814");
    row("ja_JP.eucJP", 0x0411, "0411");
    row("zh_CN.GB18030", 0x0804, "0804");
    row("zh_TW", 0x0404, "0404");
    row("hr_HR", 0x041A, "041A");
    // Serbian shares the low bits 0x1A with Croatian, so the sublanguage has to tell language,
    // country and script apart. "@latin" picks the Latin script, both with a territory and
    // without.
    row("sr_RS", 0x281A, "281A");
    row("sr_RS@latin", 0x241A, "241A");
    row("sr", 0x0C1A, "0C1A");
    row("sr@latin", 0x081A, "081A");
    // The plain C locale, its other spellings and an empty name all count as US English.
    row("C", 0x0409, "0409");
    row("POSIX", 0x0409, "0409");
    row("C.UTF-8", 0x0409, "0409");
    row("", 0x0409, "0409");
    // An unknown or unreadable name gives 0x1000, a number of its own, so it is not mistaken for
    // English.
    row("xx_YY", 0x1000, "1000");
    row("not a locale!", 0x1000, "1000");
}

void TstLangSupp::languageIdForLocale()
{
    QFETCH(QString, locale);
    QFETCH(quint16, id);
    QFETCH(QString, hex);
    QCOMPARE(LanguageIdForLocale(locale), id);
    // Four digits, capitals, with leading zeros: 0x0407 has to give "0407" and not "407".
    QCOMPARE(Hex4(LanguageIdForLocale(locale)), hex);
}

void TstLangSupp::systemLanguageId_data()
{
    QTest::addColumn<QByteArray>("lcAll");
    QTest::addColumn<QByteArray>("lcMessages");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<quint16>("id");
    // A null array stands for a variable that is not set, an empty one for a variable set to
    // nothing. The row "empty counts as unset" depends on the difference.
    QTest::newRow("LANG alone") << QByteArray() << QByteArray() << QByteArray("de_AT.UTF-8") << quint16(0x0C07);
    QTest::newRow("LC_MESSAGES before LANG") << QByteArray() << QByteArray("it_IT") << QByteArray("de_DE") << quint16(0x0410);
    QTest::newRow("LC_ALL before all") << QByteArray("fr_FR") << QByteArray("it_IT") << QByteArray("de_DE") << quint16(0x040C);
    QTest::newRow("empty counts as unset") << QByteArray("") << QByteArray("") << QByteArray("pl_PL") << quint16(0x0415);
    QTest::newRow("nothing set") << QByteArray() << QByteArray() << QByteArray() << quint16(0x0409);
}

void TstLangSupp::systemLanguageId()
{
    QFETCH(QByteArray, lcAll);
    QFETCH(QByteArray, lcMessages);
    QFETCH(QByteArray, lang);
    QFETCH(quint16, id);
    const TEnvGuard guard({"LC_ALL", "LC_MESSAGES", "LANG"});
    // Asks isNull() and not isEmpty(), or the row with empty values would remove the variables and
    // repeat the case of LANG alone.
    const auto set = [](const char *name, const QByteArray &v) {
        if (v.isNull())
            qunsetenv(name);
        else
            qputenv(name, v);
    };
    set("LC_ALL", lcAll);
    set("LC_MESSAGES", lcMessages);
    set("LANG", lang);
    QCOMPARE(SystemLanguageId(), id);
}

// No window is opened here, so a plain QCoreApplication is enough and the tests run without a
// display.
QTEST_GUILESS_MAIN(TstLangSupp)
#include "tst_langsupp.moc"
