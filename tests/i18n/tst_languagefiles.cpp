// The language files we ship: their text tables (resources/texts) against the English one, and
// the libraries the build made from them, as the game reads them.

#include "i18n/LangSupp.h"
#include "platform/Ansi.h"
#include "platform/Hex.h"
#include "platform/Locale.h"
#include "platform/PeResources.h"
#include "platform/Resources.h"
#include "platform/TextNumbers.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>

using namespace plk;

namespace {

QHash<int, QString> Table(const QString &code)
{
    QFile file(QStringLiteral(PLK_TEXTS "/%1.txt").arg(code));
    return file.open(QIODevice::ReadOnly) ? ParseTextTable(file.readAll()) : QHash<int, QString>();
}

// "%s", "%d", "%1" ... in the order they stand; "%%" is a percent sign, no placeholder.
QStringList Placeholders(const QString &text)
{
    static const QRegularExpression placeholder(QStringLiteral("%(%|[-+ #0]*[0-9]*(?:\\.[0-9]+)?[a-zA-Z]|[0-9]+)"));
    QStringList found;
    for (auto it = placeholder.globalMatch(text); it.hasNext();) {
        const QString p = it.next().captured(0);
        if (p != QLatin1String("%%"))
            found.append(p);
    }
    return found;
}

// Accelerator marks: a single "&" ("&&" is an ampersand).
int Accelerators(const QString &text)
{
    return int(text.count(u'&')) - 2 * int(text.count(QLatin1String("&&")));
}

QString Difference(const QList<int> &numbers)
{
    QStringList out;
    for (int n : numbers)
        out.append(QString::number(n));
    return out.join(u' ');
}

} // namespace

class TstLanguageFiles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void texts_data();
    void texts();
    void library_data() { texts_data(); }
    void library();
    void systemLanguagesDoNotOverlap();

private:
    QHash<int, QString> FEnglish;
};

void TstLanguageFiles::initTestCase()
{
    FEnglish = Table(QStringLiteral("en"));
    QVERIFY(FEnglish.size() > 100);
}

void TstLanguageFiles::texts_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    // "de=Deutsch,fr=Français,..." as the build ships them.
    const QStringList languages = QString::fromUtf8(PLK_LANGUAGES).split(u',', Qt::SkipEmptyParts);
    QVERIFY(languages.size() >= 6);
    for (const QString &language : languages) {
        const QString code = language.section(u'=', 0, 0);
        QTest::newRow(qPrintable(code)) << code << language.section(u'=', 1);
    }
}

// Every text the game shows, none it does not know; the same placeholders, accelerators and
// trailing space as the English text (the program fills or appends to exactly those).
void TstLanguageFiles::texts()
{
    QFETCH(QString, code);
    const QHash<int, QString> table = Table(code);
    QVERIFY2(!table.isEmpty(), qPrintable(code + QStringLiteral(".txt cannot be read")));

    QList<int> missing;
    for (auto it = FEnglish.cbegin(); it != FEnglish.cend(); ++it)
        if (!table.contains(it.key()))
            missing.append(it.key());
    std::sort(missing.begin(), missing.end());
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("missing texts: ") + Difference(missing)));
    QList<int> unknown;
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        if (!FEnglish.contains(it.key()) && it.key() != LangTextHelpFile)
            unknown.append(it.key());
    std::sort(unknown.begin(), unknown.end());
    QVERIFY2(unknown.isEmpty(), qPrintable(QStringLiteral("texts of no use: ") + Difference(unknown)));

    for (auto it = FEnglish.cbegin(); it != FEnglish.cend(); ++it) {
        const int n = it.key();
        const QString &english = it.value();
        const QString &text = table[n];
        const QByteArray where = QByteArray::number(n) + ": " + text.toUtf8();
        QVERIFY2(Placeholders(text) == Placeholders(english), where.constData());
        QVERIFY2(Accelerators(text) == Accelerators(english), where.constData());
        QVERIFY2(text.endsWith(u' ') == english.endsWith(u' '), where.constData());
        // LoadStr reads at most 254 characters.
        QVERIFY2(text.size() <= 254, where.constData());
    }

    // The anonymous player's name is written into score files, whose texts are Windows-1252.
    const QString anonymous = table[kTextAnonymous];
    QCOMPARE(FromAnsi(ToAnsi(anonymous)), anonymous);

    // Four hexadecimal digits a piece, and the language's own among them.
    const QStringList pieces = table[LangTextSystemLanguages].split(u';');
    static const QRegularExpression id(QStringLiteral("^[0-9A-Fa-f]{4}$"));
    for (const QString &piece : pieces)
        QVERIFY2(id.match(piece).hasMatch(), qPrintable(piece));
    QVERIFY(pieces.contains(Hex4(LanguageIdForLocale(code)), Qt::CaseInsensitive));

    // A plain file name: the game looks for it beside itself and in the save folder.
    const QString help = table[LangTextHelpFile];
    QVERIFY(help.endsWith(QLatin1String(".chm")));
    QVERIFY(!help.contains(u'/') && !help.contains(u'\\'));
    QVERIFY(!table[LangTextTranslator].isEmpty());
}

// The library beside the program holds every text exactly, letters beyond any Windows code page
// included (Polish needs 1250, German and French 1252), and the search picks it for its language.
void TstLanguageFiles::library()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    const QHash<int, QString> table = Table(code);
    const QString path = QDir(QStringLiteral(PLK_LANGUAGE_DIR)).filePath(name + QStringLiteral(".dll"));
    QString error;
    const std::unique_ptr<TPeFile> file = TPeFile::Open(path, &error);
    QVERIFY2(file, qPrintable(path + QStringLiteral(": ") + error));
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        QVERIFY2(file->String(it.key()) == it.value(), qPrintable(QString::number(it.key())));

    TLangHost env;
    env.ShippedFolders = [] { return QStringList{QStringLiteral(PLK_LANGUAGE_DIR)}; };
    env.SystemLanguage = [&code] { return LanguageIdForLocale(code); };
    env.SavePath = QDir::tempPath() + QStringLiteral("/no-such-folder-") + code + QLatin1Char('/');
    TLangSupport lang(nullptr, env);
    QVERIFY(lang.LangList().contains(name));
    QCOMPARE(lang.FigureOutBestLangFile(), name);
    lang.setLanguage(name);
    QCOMPARE(lang.LoadStr(1), table[1]);
    QCOMPARE(lang.HelpFileName(), table[LangTextHelpFile]);
    QCOMPARE(lang.getTranslator(name), table[LangTextTranslator]);
    lang.setLanguage(BuiltinLanguageName);
}

// One system language, one language file: otherwise the search would pick by file name.
void TstLanguageFiles::systemLanguagesDoNotOverlap()
{
    QHash<QString, QString> owner;
    for (const QString &language : QString::fromUtf8(PLK_LANGUAGES).split(u',', Qt::SkipEmptyParts)) {
        const QString code = language.section(u'=', 0, 0);
        for (const QString &piece : Table(code)[LangTextSystemLanguages].split(u';')) {
            const QString id = piece.toUpper();
            QVERIFY2(!owner.contains(id), qPrintable(id + QStringLiteral(": ") + owner[id] + QStringLiteral(" and ") + code));
            owner.insert(id, code);
        }
    }
}

QTEST_GUILESS_MAIN(TstLanguageFiles)
#include "tst_languagefiles.moc"
