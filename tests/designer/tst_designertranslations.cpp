// The designer's window in the user's language: the translation that the locale picks is built into
// the program and reaches the window's menus, boxes and buttons (and Qt's own buttons), and every
// translation source covers every text of the code, with its placeholders and its shortcut letter.

#include "designer/DesignerWindow.h"
#include "designer/Translations.h"

#include <QDialogButtonBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>

using namespace plk;

namespace {

// The titles keep their & signs, so a comparison covers the shortcut letters too.
QStringList MenuTitles(QMainWindow &window)
{
    QStringList titles;
    for (QAction *a : window.menuBar()->actions())
        titles << a->text();
    return titles;
}

QStringList BoxTitles(QWidget &window)
{
    QStringList titles;
    for (QGroupBox *box : window.findChildren<QGroupBox *>())
        titles << box->title();
    return titles;
}

// Placeholders (%1 …) of a text, sorted: a translation may move them, not lose or add one.
QStringList Placeholders(const QString &text)
{
    QStringList found;
    for (const QRegularExpressionMatch &m : QRegularExpression(QStringLiteral("%\\d")).globalMatch(text))
        found << m.captured();
    // "%1 of %2" and "%2 of %1" both give %1, %2. Repeats stay in the list, so a text that uses %1
    // twice differs from one that uses it once.
    found.sort();
    return found;
}

} // namespace

// The window tests install the translators first and then call Window(), so that the window is
// built with them in place. cleanup runs after every slot and every data row and takes both away,
// so no language reaches the next row.
class TstDesignerTranslations : public QObject {
    Q_OBJECT

    QTemporaryDir FDir;
    std::unique_ptr<TDesignerWindow> FWindow;

    // Every translator the last install put on the application goes.
    static void RemoveTranslations() { qDeleteAll(qApp->findChildren<QTranslator *>()); }

    // Builds a new window whose list of recent files lies in the temporary folder, not in the
    // user's. The reference holds until cleanup or the next call.
    TDesignerWindow &Window()
    {
        FWindow = std::make_unique<TDesignerWindow>(FDir.filePath(QStringLiteral("recent.txt")));
        FWindow->show();
        return *FWindow;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(FDir.isValid());
        // Set before any window exists, so that settings kept under the XDG configuration folder
        // are neither read from nor written to the user's own.
        qputenv("XDG_CONFIG_HOME", FDir.filePath(QStringLiteral("config")).toUtf8());
        // SDL's dummy driver needs no sound device.
        qputenv("SDL_AUDIODRIVER", "dummy");
    }

    void cleanup()
    {
        // The window goes first: a translator leaves the application in its destructor, and Qt
        // then tells the widgets still there that the language changed.
        FWindow.reset();
        RemoveTranslations();
    }

    // The test runs with LANG and LC_ALL set to German of Germany, as a German desktop starts it.
    void systemLocaleGerman()
    {
        // The install below is given no locale, so the test means something only when the system's
        // is German; a wrong environment shows up here rather than as English titles.
        QCOMPARE(QLocale::system().language(), QLocale::German);
        const QStringList installed = InstallDesignerTranslations(*qApp);
        QVERIFY2(installed.contains(QStringLiteral("plinkora-designer_de")), qPrintable(installed.join(u' ')));
        // Qt's own texts come from the system's Qt translations (Debian's qt6-translations-l10n).
        QVERIFY2(installed.contains(QStringLiteral("qtbase_de")),
                 "Qt's German translation is not installed (Debian package qt6-translations-l10n)");
        TDesignerWindow &w = Window();
        QCOMPARE(MenuTitles(w),
                 (QStringList{QStringLiteral("&Datei"), QStringLiteral("&Bearbeiten"), QStringLiteral("&Vorschau")}));
        QVERIFY(BoxTitles(w).contains(QStringLiteral("Spielfeld")));
        QVERIFY(BoxTitles(w).contains(QStringLiteral("Aktionssteine")));
        // Widgets are found by object name, which no translation changes.
        QCOMPARE(w.findChild<QPushButton *>(QStringLiteral("bttRedeal"))->text(), QStringLiteral("Neu geben"));
        QCOMPARE(w.findChild<QDockWidget *>(QStringLiteral("dockChecks"))->windowTitle(), QStringLiteral("Prüfungen"));
        QVERIFY(w.windowTitle().startsWith(QStringLiteral("Unbenannt")));
        // A standard button of Qt's, as in the designer's dialogs.
        QDialogButtonBox buttons(QDialogButtonBox::Cancel);
        // This text comes from qtbase_de, so it shows that Qt's own translation is in use and not
        // just listed as installed.
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
    }

    // The first four rows take Austria, Canada, Belgium and Mexico to show that the language alone
    // picks the translation.
    void languages_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("fileMenu");
        QTest::addColumn<QString>("boardBox");
        QTest::addColumn<QString>("redeal");
        QTest::newRow("de") << "de_AT"
                            << "&Datei"
                            << "Spielfeld"
                            << "Neu geben";
        QTest::newRow("fr") << "fr_CA"
                            << "&Fichier"
                            << "Plateau"
                            << "Redistribuer";
        QTest::newRow("nl") << "nl_BE"
                            << "&Bestand"
                            << "Speelveld"
                            << "Opnieuw delen";
        QTest::newRow("es") << "es_MX"
                            << "&Archivo"
                            << "Tablero"
                            << "Repartir";
        // The Italian file menu reads like the English one, so only the box and the button tell
        // the two apart.
        QTest::newRow("it") << "it_IT"
                            << "&File"
                            << "Tabellone"
                            << "Ridistribuisci";
        QTest::newRow("pl") << "pl_PL"
                            << "&Plik"
                            << "Plansza"
                            << "Rozdaj ponownie";
        // English is the code's own: nothing to install.
        QTest::newRow("en") << "en_GB"
                            << "&File"
                            << "Board"
                            << "Deal again";
        // A language we have no translation for gets English too.
        QTest::newRow("fi") << "fi_FI"
                            << "&File"
                            << "Board"
                            << "Deal again";
    }

    void languages()
    {
        QFETCH(QString, locale);
        QFETCH(QString, fileMenu);
        QFETCH(QString, boardBox);
        QFETCH(QString, redeal);
        const QStringList installed = InstallDesignerTranslations(*qApp, QLocale(locale));
        const QString code = locale.left(2);
        // Both sides have to agree: de_AT gives "de", a language of the designer that must be
        // installed; fi_FI gives "fi", which must be neither.
        QCOMPARE(installed.contains(QStringLiteral("plinkora-designer_") + code), DesignerLanguages().contains(code));
        TDesignerWindow &w = Window();
        QCOMPARE(MenuTitles(w).value(0), fileMenu);
        QVERIFY2(BoxTitles(w).contains(boardBox), qPrintable(BoxTitles(w).join(u'|')));
        QCOMPARE(w.findChild<QPushButton *>(QStringLiteral("bttRedeal"))->text(), redeal);
    }

    // Every translation source, brought up to date from the code by lupdate (as the build's
    // update_translations target does), has every text translated, with the English text's
    // placeholders and one shortcut letter where the English text has one.
    void translationSources_data()
    {
        QTest::addColumn<QString>("language");
        for (const QString &language : DesignerLanguages())
            QTest::newRow(qPrintable(language)) << language;
    }

    void translationSources()
    {
        QFETCH(QString, language);
        const QString name = QStringLiteral("plinkora-designer_%1.ts").arg(language);
        const QString ts = FDir.filePath(name);
        QFile::remove(ts);
        QVERIFY2(QFile::copy(QStringLiteral(PLK_DESIGNER_TS_DIR "/") + name, ts), qPrintable(name));
        // The copy takes over the permissions of the source, and lupdate could not write to a
        // read-only one.
        QFile::setPermissions(ts, QFile::ReadOwner | QFile::WriteOwner);
        QProcess lupdate;
        // lupdate adds texts that are new in the code as unfinished entries, which the loop then
        // reports, and -no-obsolete drops those the code no longer has, so that they are not
        // judged. It works on the copy, and the source tree stays as it is.
        lupdate.start(QStringLiteral(PLK_LUPDATE),
                      {QStringLiteral("-I"), QStringLiteral(PLK_SOURCE_DIR "/src"), QStringLiteral("-locations"),
                       QStringLiteral("none"), QStringLiteral("-no-obsolete"),
                       QStringLiteral(PLK_SOURCE_DIR "/src/designer"), QStringLiteral("-ts"), ts});
        QVERIFY2(lupdate.waitForFinished(60000), "lupdate did not finish (Debian package qt6-l10n-tools)");
        QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0,
                 qPrintable(QString::fromLocal8Bit(lupdate.readAllStandardError())));

        QFile file(ts);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QStringList faults;
        QString context, source, translation, kind;
        int messages = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            // A territory may follow the language: "de_DE" passes for "de".
            if (xml.isStartElement() && xml.name() == u"TS") {
                if (!xml.attributes().value(QLatin1String("language")).startsWith(language))
                    faults << QStringLiteral("language %1").arg(xml.attributes().value(QLatin1String("language")));
            } else if (xml.isStartElement() && xml.name() == u"name") {
                // A context's name comes before its messages and holds for all of them, so it is
                // not cleared with the other three.
                context = xml.readElementText();
            } else if (xml.isStartElement() && xml.name() == u"source") {
                source = xml.readElementText();
            } else if (xml.isStartElement() && xml.name() == u"translation") {
                // A finished translation has no type, so any type at all, such as "unfinished",
                // counts as untranslated.
                kind = xml.attributes().value(QLatin1String("type")).toString();
                // Plural forms are child elements, on which the default setting would stop with an
                // error.
                translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (xml.isEndElement() && xml.name() == u"message") {
                ++messages;
                const QString where = context + QStringLiteral(": ") + source;
                // A message gives one fault at most. The & signs are only counted, so "&File" and
                // "&Datei" agree with one each, whatever letter the translation picks.
                if (!kind.isEmpty() || translation.isEmpty())
                    faults << QStringLiteral("untranslated (%1) %2").arg(kind, where);
                else if (Placeholders(translation) != Placeholders(source))
                    faults << QStringLiteral("placeholders differ: %1 -> %2").arg(where, translation);
                else if (source.count(u'&') != translation.count(u'&'))
                    faults << QStringLiteral("shortcut letter: %1 -> %2").arg(where, translation);
                // Without this a message lacking one of the elements would be judged by the text
                // of the one before.
                source.clear();
                translation.clear();
                kind.clear();
            }
        }
        // A reading error also ends the loop, so a file broken halfway would otherwise pass on the
        // messages before the break.
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        // Guards against a run in which lupdate found few texts or none, for instance from a wrong
        // source folder, and so nothing to fault.
        QVERIFY2(messages > 100, qPrintable(QStringLiteral("only %1 texts found").arg(messages)));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

// Makes a QApplication, which the widgets need.
QTEST_MAIN(TstDesignerTranslations)
#include "tst_designertranslations.moc"
