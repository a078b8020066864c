#include "platform/Errors.h"
#include "system/DesktopEntry.h"
#include "system/SaveFolder.h"
#include "system/WebBrowser.h"
#include "system/SysServices.h"

#include <QApplication>
#include <QFileDialog>
#include <QWindow>
#include <QtTest>

#include <optional>

#include <unistd.h>

#ifdef PLK_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

using namespace plk;

namespace {

// Sets an environment variable (or removes it, for none) until the end of the scope.
class TEnvVar {
public:
    // The old state is read in the initialiser list, before the body changes the variable. The
    // name is kept as a pointer, so it has to outlive the object; string literals do.
    TEnvVar(const char *name, const std::optional<QString> &value)
        : FName(name), FHad(qEnvironmentVariableIsSet(name)), FOld(qgetenv(name))
    {
        // An empty string still sets the variable; only std::nullopt removes it.
        if (value)
            qputenv(name, value->toUtf8());
        else
            qunsetenv(name);
    }
    // Goes by FHad and not by the old bytes, so a variable that was set but empty comes back as
    // set and empty instead of being removed.
    ~TEnvVar()
    {
        if (FHad)
            qputenv(FName, FOld);
        else
            qunsetenv(FName);
    }

private:
    const char *FName;
    bool FHad;
    QByteArray FOld;
};

// QVERIFY2 returns from this helper only: after a failed open the test is marked as failed, but
// the caller runs on. The file is closed when the helper returns, so its bytes can then be read by
// other programs.
void WriteFile(const QString &fileName, const QByteArray &bytes)
{
    // Makes missing parent folders, such as the .config folder that desktopFolder leaves to this
    // call.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QFile file(fileName);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(fileName));
    file.write(bytes);
}

QStringList FilesIn(const QString &folder)
{
    // Hidden entries and, through System, dangling symbolic links are listed as well, so a
    // leftover temporary file shows up in the callers' comparisons.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// What desktop-file-validate says about a file; "" when it has nothing to complain about.
QString ValidatorComplaints(const QString &fileName)
{
    // A missing tool is returned as a complaint, which makes the caller's comparison with "" fail
    // with the hint in its message.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (tool.isEmpty())
        return QStringLiteral("desktop-file-validate is missing: install desktop-file-utils (scripts/deps.sh)");
    QProcess validator;
    // Both output channels count, so a mere warning is a complaint too.
    validator.setProcessChannelMode(QProcess::MergedChannels);
    validator.start(tool, {fileName});
    if (!validator.waitForFinished(-1))
        return QStringLiteral("desktop-file-validate did not run");
    QString said = QString::fromUtf8(validator.readAll()).trimmed();
    // A failure without any output still gives a text here, so it can't pass for a clean result.
    if (validator.exitStatus() != QProcess::NormalExit || validator.exitCode() != 0)
        said += QStringLiteral(" (exit code %1)").arg(validator.exitCode());
    return said;
}

// A program that writes its arguments, each ended by a zero byte, to "args.out" in its working
// folder. Written first to another name, so the file is complete once it is there.
void WriteArgumentRecorder(const QString &fileName)
{
    // The doubled backslash leaves \0 for the shell's printf to turn into a zero byte. The output
    // names are relative: where args.out turns up shows which working folder the launcher used.
    WriteFile(fileName, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > args.tmp && mv args.tmp args.out\n");
    // Adds the execute bits to those the file has; without them a launcher could not start the
    // script.
    QFile::setPermissions(fileName, QFile::permissions(fileName) | QFile::ExeOwner | QFile::ExeUser);
}

// Gives back the list that WriteArgumentRecorder's script was started with. An unreadable file
// gives a marker text, not an empty list, since an empty list is the right result for a program
// started without arguments.
QStringList ReadRecordedArguments(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<nothing recorded>")};
    QStringList args;
    // Two arguments are stored as "a\0b\0" and split into "a", "b" and "". A program without
    // arguments leaves an empty file, which splits into a single "", so there is always a last
    // element to remove. Empty arguments in between are kept.
    for (const QByteArray &arg : file.readAll().split('\0'))
        args += QString::fromUtf8(arg);
    args.removeLast(); // after the last terminator
    return args;
}

} // namespace

// One TSysServices object serves all tests and rows, so no row may depend on what an earlier one
// asked of it. The slots have to stay private slots, and a "_data" slot has to keep the name of
// its test, because Qt Test finds both by name.
class TestServices : public QObject {
    Q_OBJECT

private:
    QTemporaryDir FTemp;
    TSysServices FServices;

    QString Temp(const QString &name = QString()) const
    {
        return name.isEmpty() ? FTemp.path() : FTemp.filePath(name);
    }

private slots:
    // Runs before the other slots; when it fails, Qt Test does not run them.
    void initTestCase() { QVERIFY(FTemp.isValid()); }

    // Whether the browser could be started is told as the desktop's opener finds: an opener that
    // fails is a failure (it would only have said so on stderr), one that ends well or keeps
    // running (a browser in the foreground) a success.
    void openInBrowser_data()
    {
        QTest::addColumn<QString>("opener"); // the body of the stand-in xdg-open
        QTest::addColumn<bool>("opened");
        QTest::newRow("no browser found") << "echo 'xdg-open: no method available' >&2; exit 3" << false;
        QTest::newRow("browser started") << "exit 0" << true;
        // Eight seconds lie inside the ten that the test waits for an answer.
        QTest::newRow("browser kept in the foreground") << "sleep 8" << true;
    }

    // Puts a script called xdg-open in front of the real one, lets OpenInBrowser start it, and
    // then checks both the answer and the address the script was given.
    void openInBrowser()
    {
        QFETCH(QString, opener);
        QFETCH(bool, opened);
        QTemporaryDir bin;
        QVERIFY(bin.isValid());
        QFile script(bin.filePath(QStringLiteral("xdg-open")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The address is written to "asked" beside the script before the row's own lines run, so
        // it is recorded also when the opener then fails.
        script.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >\"$(dirname \"$0\")/asked\"\n" + opener.toUtf8() + "\n");
        // Closing writes out the buffered text; Linux can also refuse to run a file that is still
        // open for writing.
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QByteArray oldPath = qgetenv("PATH");
        qputenv("PATH", bin.path().toUtf8() + ':' + oldPath);
        QObject context;
        QList<bool> answers;
        OpenInBrowser(QUrl(QStringLiteral("https://scores.example/plk/Showscore.php?&GameID=g&Status=x%2Ey")), &context,
                      [&answers](bool ok) { answers << ok; });
        // Restored before the answer is there and before any check can leave the function. The
        // test therefore relies on the opener being looked up during the call itself.
        qputenv("PATH", oldPath);
        // Keeps the event loop running while it waits, so that the answer can be delivered.
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 1, 10000);
        QCOMPARE(answers.at(0), opened);
        QFile asked(bin.filePath(QStringLiteral("asked")));
        QVERIFY(asked.open(QIODevice::ReadOnly));
        // The address went in with "x%2Ey" and arrives as "x.y": a dot needs no percent encoding,
        // so QUrl writes it plainly. The line end comes from the script's printf.
        QCOMPARE(asked.readAll(), QByteArray("https://scores.example/plk/Showscore.php?&GameID=g&Status=x.y\n"));
        // Told once only, also when the opener ends later.
        QTest::qWait(100);
        QCOMPARE(answers.size(), 1);
    }

    // The default save folder: the program's own in the build tree; for a program installed with
    // its shipped game types in <prefix>/share/plinkora/games, the user's data folder, given those
    // game types when it has none, even where the program's folder could be written.
    void defaultSaveFolder_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QStringList>("before"); // files in the data folder beforehand
        QTest::addColumn<QStringList>("after");  // game types in the save folder afterwards
        // No game types are expected: the save folder is then the empty bin folder.
        QTest::newRow("build tree") << false << QStringList() << QStringList();
        QTest::newRow("installed, first start") << true << QStringList() << QStringList{"Shipped"};
        // The data folder exists but holds no .plk file. That counts as having no game types, so
        // the shipped one is still added.
        QTest::newRow("installed, data folder without games")
            << true << QStringList{"Deutsch.dll"} << QStringList{"Shipped"};
        // One game type of the player's own is enough to keep the shipped ones out: the result is
        // "Mine" alone, not "Mine" and "Shipped".
        QTest::newRow("installed, the player's games kept as they are")
            << true << QStringList{"Mine.plk"} << QStringList{"Mine"};
    }

    // Builds an installation below a temporary folder, asks DefaultSavePath for the save folder
    // with XDG_DATA_HOME pointing there too, and compares the folder and the game types in it.
    void defaultSaveFolder()
    {
        QFETCH(bool, installed);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString bin = root.filePath(QStringLiteral("prefix/bin"));
        // Resolves to prefix/share/plinkora/games. The path goes through bin, so bin has to exist
        // before the file system can follow the "..".
        const QString games = bin + QStringLiteral("/../share/plinkora/games");
        const QString data = root.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(bin));
        // In the build tree row this folder is never made, which is what has to make
        // IsInstalledProgram(games) false.
        if (installed) {
            QVERIFY(QDir().mkpath(games));
            QFile shipped(games + QStringLiteral("/Shipped.plk"));
            // write() returns the number of bytes taken, 7 for "shipped", so a short write fails
            // here and not as a puzzling result later.
            QVERIFY(shipped.open(QIODevice::WriteOnly) && shipped.write("shipped") == 7);
        }
        // With an empty list not even the data folder exists, so the first start also covers its
        // creation.
        for (const QString &name : before) {
            QVERIFY(QDir().mkpath(data + QStringLiteral("/plinkora")));
            QFile file(data + QStringLiteral("/plinkora/") + name);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("mine") == 4);
        }
        const QByteArray oldData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", data.toUtf8());
        const QString save = DefaultSavePath(bin, games);
        // A null value means the variable was not set, which differs from set but empty. This is
        // undone before the comparisons, because a failing one returns at once and would leave the
        // changed variable to later tests.
        if (oldData.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", oldData);
        QCOMPARE(IsInstalledProgram(games), installed);
        // cleanPath removes differences of spelling such as "bin/../" or a trailing slash, so only
        // the folder itself is compared.
        QCOMPARE(QDir::cleanPath(save), installed ? data + QStringLiteral("/plinkora") : bin);
        QStringList names = GameTypeNames(save);
        names.sort();
        QCOMPARE(names, after);
        // Nothing was put beside the program.
        QCOMPARE(QDir(bin).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    void desktopFolder_data();
    void desktopFolder();
    void foldersWithoutLinuxMeaning();

    void createLnk_data();
    void createLnk();
    void createLnkReplacesOldEntry();
    void createLnkRefuses_data();
    void createLnkRefuses();

    void dereference_data();
    void dereference();

    void processVersionOfProgram();
    void processVersionOfLibrary_data();
    void processVersionOfLibrary();


    void translucencyNotOffered();
    void translucencyFollowsX11Compositor();
    void browseDialog_data();
    void browseDialog();
};

// ---- Special folders --------------------------------------------------------------------------

void TestServices::desktopFolder_data()
{
    QTest::addColumn<QString>("configHome"); // "set", "unset" or "relative"
    QTest::addColumn<QByteArray>("userDirs"); // null: no settings file
    QTest::addColumn<QString>("expected");    // "~" stands for the home folder

    // A null byte array means that no user-dirs.dirs is written; an empty one would write an empty
    // file.
    QTest::newRow("no settings") << "set" << QByteArray() << "~/Desktop";
    QTest::newRow("below home") << "set" << QByteArray("XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n") << "~/Schreibtisch";
    QTest::newRow("absolute") << "set" << QByteArray("XDG_DESKTOP_DIR=\"/srv/shared desk\"\n") << "/srv/shared desk";
    QTest::newRow("escaped quote and backslash")
        << "set" << QByteArray(R"(XDG_DESKTOP_DIR="$HOME/My \"Desk\" \\ top")" "\n") << R"(~/My "Desk" \ top)";
    QTest::newRow("home itself") << "set" << QByteArray("XDG_DESKTOP_DIR=\"$HOME\"\n") << "~";
    QTest::newRow("trailing slash") << "set" << QByteArray("XDG_DESKTOP_DIR=\"$HOME/Desk/\"\n") << "~/Desk";
    // The bytes c3 bc are "ü" in UTF-8, so the file has to be read as UTF-8 whatever the locale.
    QTest::newRow("non-ASCII") << "set" << QByteArray("XDG_DESKTOP_DIR=\"$HOME/B\xc3\xbcro\"\n") << "~/Büro";
    // Three near misses: the right key in a comment, another key, and a key that merely begins
    // with the right name. None may be taken, so the default remains.
    QTest::newRow("comments and other keys")
        << "set"
        << QByteArray("# XDG_DESKTOP_DIR=\"$HOME/commented\"\nXDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
                      "XDG_DESKTOP_DIR2=\"$HOME/other\"\n")
        << "~/Desktop";
    QTest::newRow("last line wins")
        << "set" << QByteArray("XDG_DESKTOP_DIR=\"$HOME/first\"\nXDG_DESKTOP_DIR=\"$HOME/second\"\n") << "~/second";
    // Together with the row before: the last valid line wins. A value that is neither absolute nor
    // begins with $HOME is passed over and does not undo the good one.
    QTest::newRow("invalid later line")
        << "set" << QByteArray("XDG_DESKTOP_DIR=\"$HOME/good\"\nXDG_DESKTOP_DIR=\"relative\"\n") << "~/good";
    // $HOME counts only when a slash or the end of the value follows; "$HOMEWORK/x" is then no
    // absolute path and the default is used.
    QTest::newRow("$HOME only as a prefix") << "set" << QByteArray("XDG_DESKTOP_DIR=\"$HOMEWORK/x\"\n") << "~/Desktop";
    QTest::newRow("unclosed quote") << "set" << QByteArray("XDG_DESKTOP_DIR=\"$HOME/open\n") << "~/Desktop";
    QTest::newRow("unquoted") << "set" << QByteArray("XDG_DESKTOP_DIR=$HOME/bare\n") << "~/Desktop";
    QTest::newRow("blanks around") << "set" << QByteArray("  XDG_DESKTOP_DIR = \"$HOME/spaced\"  \n") << "~/spaced";
    QTest::newRow("CRLF line ends") << "set" << QByteArray("XDG_DESKTOP_DIR=\"$HOME/dos\"\r\n") << "~/dos";
    QTest::newRow("XDG_CONFIG_HOME unset") << "unset" << QByteArray("XDG_DESKTOP_DIR=\"$HOME/default\"\n") << "~/default";
    QTest::newRow("XDG_CONFIG_HOME relative is ignored")
        << "relative" << QByteArray("XDG_DESKTOP_DIR=\"$HOME/default\"\n") << "~/default";
}

// Gives the program a home folder and a settings file of the row's making, then asks for the
// desktop folder under both of its numbers, which have to agree.
void TestServices::desktopFolder()
{
    QFETCH(QString, configHome);
    QFETCH(QByteArray, userDirs);
    QFETCH(QString, expected);

    QTemporaryDir root;
    // The blank in the name checks that a home folder with blanks survives the lookup.
    const QString home = root.filePath(QStringLiteral("home dir"));
    QVERIFY(QDir().mkpath(home));
    // Declared after root, so the old value of HOME is back before the temporary folder is
    // deleted.
    const TEnvVar homeVar("HOME", home);
    // In the "unset" and "relative" rows the settings file is put into ~/.config, so these rows
    // succeed only if the lookup goes there.
    const QString configDir = configHome == u"set" ? root.filePath(QStringLiteral("config")) : home + QStringLiteral("/.config");
    const TEnvVar configVar("XDG_CONFIG_HOME", configHome == u"set"        ? std::optional<QString>(configDir)
                                               : configHome == u"relative" ? std::optional<QString>(QStringLiteral("config"))
                                                                           : std::nullopt);
    if (!userDirs.isNull())
        WriteFile(configDir + QStringLiteral("/user-dirs.dirs"), userDirs);

    // "~/Desk" becomes the home folder plus "/Desk", and "~" alone the home folder plus nothing.
    if (expected.startsWith(u'~'))
        expected = home + expected.mid(1);
    QCOMPARE(FServices.getSpecialFolder(sfDesktop), expected);
    QCOMPARE(FServices.getSpecialFolder(sfDesktopDirectory), expected);
}

void TestServices::foldersWithoutLinuxMeaning()
{
    // The desktop link falls back to the user's desktop only when the all-users one is "".
    QCOMPARE(FServices.getSpecialFolder(sfCommonDesktop), QString());
    // The Windows, system and program files folders, the recycle bin and a number nobody uses.
    for (const int folder : {36, 37, 38, 10, 999, -1})
        QCOMPARE(FServices.getSpecialFolder(folder), QString());
}

// ---- Desktop links ----------------------------------------------------------------------------

void TestServices::createLnk_data()
{
    QTest::addColumn<QString>("targetFolder"); // below the test's folder
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("arguments");
    // What the program has to receive, written out by hand and not split by code that might share
    // a mistake with CreateLnk.
    QTest::addColumn<QStringList>("expectedArgs");
    QTest::addColumn<QString>("linkName");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("icon");

    QTest::newRow("plain") << "bin" << "plinkora" << "" << QStringList() << "Plinkora Divo Razududuro"
                           << "An addictive puzzle game" << "";
    // The double quotes group words and are themselves dropped: two arguments, not three.
    QTest::newRow("spaces") << "my games" << "plink ora" << "--level \"two words\""
                            << QStringList{"--level", "two words"} << "Plinkora Spiel" << "With spaces"
                            << "/usr/share/icons/my icon.png";
    // Three double quotes in a row stand for one literal quote, so """quoted""" arrives as
    // "quoted" with its quotes. Single quotes group nothing and are ordinary characters.
    QTest::newRow("quotes") << "say \"hi\"" << "it's" << R"("""quoted""" 'single')"
                            << QStringList{"\"quoted\"", "'single'"} << "Say \"hi\"" << "It's quoted" << "";
    // Backslashes are ordinary characters in the arguments. In the description, backslash and n
    // have to come back as these two characters, although an entry file uses that pair for a line
    // break.
    QTest::newRow("backslashes") << R"(back\slash)" << R"(c:\prog.exe)" << R"(c:\dir\file.txt \\server\share)"
                                 << QStringList{R"(c:\dir\file.txt)", R"(\\server\share)"} << R"(Plink\ora)"
                                 << R"(a \n is no line break)" << R"(/usr/share/icons/back\slash.png)";
    // Folder and program really bear these names; nothing may be expanded as a variable or run as
    // a command on the way to the program.
    QTest::newRow("dollars and backticks") << "$HOME" << "$(id)" << "$PATH `id` ${x}"
                                           << QStringList{"$PATH", "`id`", "${x}"} << "Cost $5" << "`id`" << "";
    // Percent signs only in the arguments: GLib looks for the program before it undoes "%%".
    QTest::newRow("percent signs") << "bin" << "plinkora" << "%u 100% %% %" << QStringList{"%u", "100%", "%%", "%"}
                                   << "100% Plinkora" << "%s %d" << "";
    // Only blanks separate arguments here, so "a;b" stays whole and "|c" is an argument, not a
    // pipe.
    QTest::newRow("shell operators") << "a;b|c&d" << "x>y<z*?#~" << "a;b |c &d >e <f * ? # ~ (x) {y} =z"
                                     << QStringList{"a;b", "|c", "&d", ">e", "<f", "*", "?", "#", "~", "(x)", "{y}", "=z"}
                                     << "Plinkora; rm -rf ~" << "(sub) & more" << "";
    QTest::newRow("non-ASCII") << "Spiele" << "Plinkörä €" << "Größe=ü 日本" << QStringList{"Größe=ü", "日本"}
                               << "Plinkörä Spiel ✓" << "Ein süchtig machendes Spiel" << "plinkora";
    // Blanks next to the "=" of an entry line are ignored by readers, so these survive only if
    // they are written as escapes.
    QTest::newRow("blanks at the ends") << "bin" << "plinkora" << "" << QStringList() << " Plinkora "
                                        << " leading and trailing " << "";
    // These three control characters are allowed, as an entry can escape them; createLnkRefuses
    // has one that is not.
    QTest::newRow("line breaks and tabs") << "bin" << "plinkora" << "" << QStringList() << "Plinkora"
                                          << "first line\nsecond\tcolumn\r" << "";
    QTest::newRow("no description") << "bin" << "plinkora" << "" << QStringList() << "Plinkora" << "" << "";
}

// Writes a link to a recorder program and checks it from several sides: the folder's listing, the
// validator, the values read back, the target followed from the link, and at last a real start.
void TestServices::createLnk()
{
    QFETCH(QString, targetFolder);
    QFETCH(QString, program);
    QFETCH(QString, arguments);
    QFETCH(QStringList, expectedArgs);
    QFETCH(QString, linkName);
    QFETCH(QString, description);
    QFETCH(QString, icon);

    QTemporaryDir root;
    const QString desktop = root.filePath(QStringLiteral("Desk top"));
    const QString programFolder = root.filePath(targetFolder);
    QVERIFY(QDir().mkpath(desktop));
    QVERIFY(QDir().mkpath(programFolder));
    const QString target = programFolder + u'/' + program;
    WriteArgumentRecorder(target);

    QVERIFY(FServices.CreateLnk(target, arguments, linkName, description, desktop, icon));

    const QString link = desktop + u'/' + linkName + QStringLiteral(".desktop");
    // Exactly one entry, so a temporary file left behind by the writing fails here.
    QCOMPARE(FilesIn(desktop), QStringList{QFileInfo(link).fileName()});
    QVERIFY(QFileInfo(link).isExecutable());
    QCOMPARE(ValidatorComplaints(link), QString());

    // The values are compared with the originals, so every escape made in writing has to be undone
    // in reading.
    const QHash<QString, QString> entry = ReadDesktopEntry(link);
    QCOMPARE(entry.value(QStringLiteral("Name")), linkName);
    // QCOMPARE treats a null and an empty string as equal, so for an empty description, and
    // likewise an empty icon below, the key may be absent or empty.
    QCOMPARE(entry.value(QStringLiteral("Comment")), description);
    QCOMPARE(entry.value(QStringLiteral("Path")), programFolder);
    QCOMPARE(entry.value(QStringLiteral("Icon")), icon);
    // The way back: the quoting of the command line has to be undone to the exact path of the
    // program.
    QCOMPARE(FServices.Dereference(link), target);

    // The real test of the quoting: a launcher that is not ours starts the entry, and the
    // program sees exactly the arguments, in the folder the entry names.
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    // Fails rather than skips, so that a machine without the tool can't pass with the quoting
    // untested.
    if (gio.isEmpty())
        QFAIL("gio is missing: install libglib2.0-bin (scripts/deps.sh)");
    QProcess launcher;
    launcher.setProcessChannelMode(QProcess::ForwardedChannels);
    launcher.start(gio, {QStringLiteral("launch"), link});
    QVERIFY(launcher.waitForFinished(-1));
    QCOMPARE(launcher.exitCode(), 0);
    const QString recorded = programFolder + QStringLiteral("/args.out");
    // gio may return before the started program is done, hence the wait. The script renames its
    // output into place, so once the file exists it is complete.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(recorded), 60000);
    QCOMPARE(ReadRecordedArguments(recorded), expectedArgs);
}

// Writes two links of the same name; the second has to replace the first completely and still be
// executable. The test creates neither program, so CreateLnk has to accept targets that do not
// exist.
void TestServices::createLnkReplacesOldEntry()
{
    QTemporaryDir desktop;
    QVERIFY(FServices.CreateLnk(QStringLiteral("/usr/games/plinkora"), QString(), QStringLiteral("Plinkora"),
                                QStringLiteral("old words"), desktop.path()));
    QVERIFY(FServices.CreateLnk(QStringLiteral("/opt/plinkora/plinkora"), QString(), QStringLiteral("Plinkora"),
                                QStringLiteral("new words"), desktop.path()));

    const QString link = desktop.filePath(QStringLiteral("Plinkora.desktop"));
    QCOMPARE(FilesIn(desktop.path()), QStringList{QStringLiteral("Plinkora.desktop")});
    QVERIFY(QFileInfo(link).isExecutable());
    QCOMPARE(ReadDesktopEntry(link).value(QStringLiteral("Comment")), QStringLiteral("new words"));
    QCOMPARE(FServices.Dereference(link), QStringLiteral("/opt/plinkora/plinkora"));
}

void TestServices::createLnkRefuses_data()
{
    QTest::addColumn<QString>("folder"); // below the test's folder; "-" for the empty path
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("linkName");
    QTest::addColumn<QString>("description");
    // Trouble with the folder is an EPlkError, while a name or text that can't go into an entry
    // gives false.
    QTest::addColumn<bool>("throws"); // else it returns false

    const QString target = QStringLiteral("/usr/games/plinkora");
    QTest::newRow("missing folder") << "missing" << target << "Plinkora" << "" << true;
    QTest::newRow("folder is a file") << "file" << target << "Plinkora" << "" << true;
    QTest::newRow("read-only folder") << "read-only" << target << "Plinkora" << "" << true;
    QTest::newRow("empty folder path") << "-" << target << "Plinkora" << "" << true;
    // The name would lead out of the folder, to a link beside "desk"; the count at the end of the
    // test watches for that.
    QTest::newRow("slash in link name") << "desk" << target << "../Plinkora" << "" << false;
    QTest::newRow("empty link name") << "desk" << target << "" << "" << false;
    QTest::newRow("control character in description") << "desk" << target << "Plinkora" << "bell\a" << false;
    // The hex escape ends before the "o", which is no hex digit, so the target has an escape
    // character between "plink" and "ora".
    QTest::newRow("control character in target") << "desk" << "/usr/games/plink\x1bora" << "Plinkora" << "" << false;
}

// Prepares the folder the row names, expects the refusal in the row's form, and then checks that
// no file was left. For "missing" and "-" nothing is prepared.
void TestServices::createLnkRefuses()
{
    QFETCH(QString, folder);
    QFETCH(QString, target);
    QFETCH(QString, linkName);
    QFETCH(QString, description);
    QFETCH(bool, throws);

    QTemporaryDir root;
    const QString path = folder == u"-" ? QString() : root.filePath(folder);
    if (folder == u"file")
        WriteFile(path, "not a folder");
    if (folder == u"desk" || folder == u"read-only")
        QVERIFY(QDir().mkpath(path));
    if (folder == u"read-only") {
        // Permission bits do not stop root, so CreateLnk would succeed and the row would fail for
        // no fault of its own.
        if (geteuid() == 0)
            QSKIP("root writes into read-only folders");
        // Readable and searchable but not writable, so the folder can be listed while no file can
        // be made in it.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner));
    }

    if (throws)
        QVERIFY_THROWS_EXCEPTION(EPlkError, FServices.CreateLnk(target, QString(), linkName, description, path));
    else
        QVERIFY(!FServices.CreateLnk(target, QString(), linkName, description, path));

    if (folder == u"read-only")
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Nothing was written, in the folder or beside it.
    if (QFileInfo(path).isDir())
        QCOMPARE(FilesIn(path), QStringList());
    // The test itself makes at most one entry here. A link that escaped through "../" would stand
    // beside "desk" and make it two.
    QVERIFY(FilesIn(root.path()).size() <= 1);
}

// ---- Following links --------------------------------------------------------------------------

void TestServices::dereference_data()
{
    QTest::addColumn<QString>("kind"); // "symlink", "file", "folder" or "missing"
    QTest::addColumn<QByteArray>("content"); // the symbolic link's target or the file's text
    QTest::addColumn<QString>("expected");   // "@" stands for the test's folder

    // A relative target counts from the folder of the link, not from the working folder.
    QTest::newRow("symbolic link, relative") << "symlink" << QByteArray("pics") << "@/pics";
    // The target is given back although it does not exist.
    QTest::newRow("symbolic link, dangling") << "symlink" << QByteArray("/nowhere/pics") << "/nowhere/pics";
    // As a file address the value is decoded, so %20 becomes a blank.
    QTest::newRow("link entry, file address")
        << "file" << QByteArray("[Desktop Entry]\nType=Link\nName=Pics\nURL=file://@/my%20pics\n") << "@/my pics";
    QTest::newRow("link entry, plain path")
        << "file" << QByteArray("[Desktop Entry]\nType=Link\nName=Pics\nURL=@/pics\n") << "@/pics";
    QTest::newRow("link entry, escaped value")
        << "file" << QByteArray("# made by hand\n[Desktop Entry]\nName=Pics\nType = Link\nURL=@/a\\sb\\\\c\n") << "@/a b\\c";
    QTest::newRow("link entry, web address")
        << "file" << QByteArray("[Desktop Entry]\nType=Link\nName=Web\nURL=https://www.plinkora.example/\n") << "";
    // Two layers are undone. The file's \\$ is first read as \$ by the rule for values, then as $
    // by the rule for quoted commands. Only the program is returned; %U is dropped.
    QTest::newRow("application entry")
        << "file" << QByteArray("[Desktop Entry]\nType=Application\nName=P\nExec=\"/opt/my \\\\$dir/prog\" %U\n")
        << "/opt/my $dir/prog";
    QTest::newRow("application entry, broken quotes")
        << "file" << QByteArray("[Desktop Entry]\nType=Application\nName=P\nExec=\"/opt/prog\n") << "";
    // The URL alone is not enough: the type has to be Link for it to be followed.
    QTest::newRow("directory entry")
        << "file" << QByteArray("[Desktop Entry]\nType=Directory\nName=D\nURL=file:///tmp\n") << "";
    // The entry's group has to be the first one in the file, so the valid group further down does
    // not count.
    QTest::newRow("another group first")
        << "file" << QByteArray("[Other]\nType=Link\n[Desktop Entry]\nType=Link\nURL=file:///tmp\n") << "";
    QTest::newRow("plain file") << "file" << QByteArray("Type=Link\nURL=file:///tmp\n") << "";
    QTest::newRow("folder") << "folder" << QByteArray() << "";
    QTest::newRow("missing") << "missing" << QByteArray() << "";
}

// Makes the link the row describes, or nothing for "missing", and compares what Dereference finds.
// An empty string is the answer for whatever can't be followed.
void TestServices::dereference()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);

    QTemporaryDir root;
    const QByteArray rootPath = QFile::encodeName(root.path());
    // The temporary folder has a new name in each run, so the rows write "@" for it.
    content.replace('@', rootPath);
    expected.replace(u'@', root.path());
    // The name is the same in every row, so the kind of link has to be told from the file itself
    // and not from a ".desktop" ending.
    const QString link = root.filePath(QStringLiteral("Plinkora.lnk"));
    if (kind == u"symlink")
        QVERIFY(QFile::link(QFile::decodeName(content), link));
    else if (kind == u"file")
        WriteFile(link, content);
    else if (kind == u"folder")
        QVERIFY(QDir().mkpath(link));

    QCOMPARE(FServices.Dereference(link), expected);
}

// ---- Version resources ------------------------------------------------------------------------

void TestServices::processVersionOfProgram()
{
    // The about box shows "Vers. " and the four numbers of the program's file version.
    QStringList parts = QStringLiteral(PLK_PROJECT_VERSION).split(u'.');
    while (parts.size() < 4)
        parts += QStringLiteral("0");
    const QString version = parts.join(u'.');
    const QString program = QCoreApplication::applicationFilePath();

    QCOMPARE(FServices.ProcessVersion(program, QStringLiteral("FileVersion")), version);
    // Reached through a symbolic link, it is still our own file.
    QTemporaryDir root;
    QVERIFY(QFile::link(program, root.filePath(QStringLiteral("plinkora"))));
    QCOMPARE(FServices.ProcessVersion(root.filePath(QStringLiteral("plinkora")), QStringLiteral("FileVersion")), version);

    QCOMPARE(FServices.ProcessVersion(program, QStringLiteral("NoSuchKey")), QString());
    // Another file that is no Windows program has no version.
    const QString text = root.filePath(QStringLiteral("notes.txt"));
    // The text mentions the key and a number, which must not be taken for a version.
    WriteFile(text, "FileVersion 1.0");
    QCOMPARE(FServices.ProcessVersion(text, QStringLiteral("FileVersion")), QString());
}

void TestServices::processVersionOfLibrary_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    QTest::newRow("file version") << "version" << "FileVersion" << "1.2.3.4";
    QTest::newRow("non-ASCII value") << "version" << "CompanyName" << "Tarnwick Übersetzungen";
    // Keys are found without regard to letter case.
    QTest::newRow("key in other letter case") << "version" << "productname" << "Plinkora Sprachdatei";
    QTest::newRow("missing key") << "version" << "LegalCopyright" << "";
    QTest::newRow("first translation has no strings") << "otherblock" << "FileVersion" << "";
    QTest::newRow("no version resource") << "noversion" << "FileVersion" << "";
}

// Reads the version from small Windows libraries that the build makes when its tools are there;
// otherwise the rows are skipped.
void TestServices::processVersionOfLibrary()
{
#ifndef PLK_VERSION_LIBS
    QSKIP("binutils-mingw-w64 missing: no Windows libraries to read (scripts/test installs it)");
#else
    QFETCH(QString, library);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    const QString file = QStringLiteral(PLK_VERSION_LIBS "/") + library + QStringLiteral(".dll");
    // A library that was not built has to fail here and not be mistaken for one without a version.
    QVERIFY2(QFile::exists(file), qPrintable(file));
    QCOMPARE(FServices.ProcessVersion(file, key), expected);
#endif
}

// ---- Registry, language, desktop --------------------------------------------------------------

void TestServices::translucencyNotOffered()
{
    // The popup window asks for layered windows with NT above 4.9; the offscreen platform has
    // no compositor, so it must not get them.
    QCOMPARE(FServices.System(), bsWinNT);
    // The compositor test below expects 4 without a compositor and 5 with one, so 4.9 separates
    // the two.
    QVERIFY(!(FServices.SystemVersion() > 4.9));
}

#ifdef PLK_HAVE_XCB
namespace {

// Set only in the environment of the child process, so the normal test run never takes the probe's
// path in main().
constexpr char kProbeVariable[] = "PLK_COMPOSITOR_PROBE";

// Run in a copy of the test on an X server: prints SystemVersion, then takes the selection a
// compositing manager owns and prints it again.
int CompositorProbe(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TSysServices services;
    QTextStream out(stdout);
    // The same object is asked again further down, so the second answer shows whether a compositor
    // that appears later is noticed.
    out << services.SystemVersion() << ' ';
    QWindow owner;
    // A selection needs a native window as its owner; create() makes one without showing it.
    owner.create();
    xcb_connection_t *connection = app.nativeInterface<QNativeInterface::QX11Application>()->connection();
    // The selection name for screen 0; whoever owns it counts as that screen's compositing
    // manager.
    const QByteArray name = "_NET_WM_CM_S0";
    // The 0 asks the server to create the atom if it is new, as it may be on a server where no
    // compositor has run. The reply is allocated by xcb and has to be freed here.
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, quint16(name.size()), name.constData()), nullptr);
    // The output then ends after the first number, so the comparison with "4 5" fails in the test.
    if (!atom)
        return 2;
    xcb_set_selection_owner(connection, xcb_window_t(owner.winId()), atom->atom, XCB_CURRENT_TIME);
    free(atom);
    // xcb only queues requests. Without the flush the server might not know the new owner yet when
    // the version is asked again.
    xcb_flush(connection);
    out << services.SystemVersion() << Qt::endl;
    return 0;
}

} // namespace
#endif

// Starts this same program as a child on a private X server, because the platform is fixed once an
// application object exists and the tests themselves may run on another one.
void TestServices::translucencyFollowsX11Compositor()
{
#ifndef PLK_HAVE_XCB
    QSKIP("built without xcb: X11 desktops are never taken to composite");
#else
    // A server of its own, started beside the test by tests/common/with-xvfb.sh (ctest does).
    const QByteArray display = qgetenv("PLK_TEST_XVFB_DISPLAY");
    if (display.isEmpty())
        QFAIL("no private X server: run the test through tests/common/with-xvfb.sh, as ctest does");

    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Makes main() run CompositorProbe in the child instead of the tests, which would otherwise
    // start further children.
    env.insert(QString::fromLatin1(kProbeVariable), QStringLiteral("1"));
    probe.setProcessEnvironment(env);
    // Error messages go straight to the test's own output, so standard output holds nothing but
    // the two numbers.
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(probe.waitForFinished(-1));
    // Without a compositor the popup stays opaque; with one it may be translucent.
    QCOMPARE(QString::fromLatin1(probe.readAllStandardOutput()).trimmed(), QStringLiteral("4 5"));
#endif
}

void TestServices::browseDialog_data()
{
    QTest::addColumn<bool>("choose");
    QTest::newRow("cancelled") << false;
    QTest::newRow("folder chosen") << true;
}

// BrowseDialog does not return until its dialog closes, so the player's part is queued before the
// call and runs inside it.
void TestServices::browseDialog()
{
    QFETCH(bool, choose);
    QTemporaryDir root;
    const QString chosen = root.filePath(QStringLiteral("Bilder für Plinkora"));
    QVERIFY(QDir().mkpath(chosen));

    // Runs once the picker's own event loop does.
    QTimer::singleShot(0, this, [&] {
        // The picker is reached from outside as the active modal widget; the cast also checks that
        // it is Qt's own file dialog.
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        if (!choose) {
            dialog->reject();
            return;
        }
        dialog->setDirectory(chosen);
        // accept() as the OK button calls it, checks included.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const QString result = FServices.BrowseDialog(QStringLiteral("Select the path"), 0);
    // Cancelling has to give an empty string, not the folder the dialog last showed.
    QCOMPARE(result, choose ? chosen : QString());
}

// Written out instead of using QTEST_MAIN, because the probe has to be chosen before an
// application object exists: a process can have only one, and the probe makes its own.
int main(int argc, char **argv)
{
#ifdef PLK_HAVE_XCB
    if (qEnvironmentVariableIsSet(kProbeVariable))
        return CompositorProbe(argc, argv);
#endif
    // A QApplication and not a QGuiApplication, as the folder picker is made of widgets.
    QApplication app(argc, argv);
    TestServices test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_services.moc"
