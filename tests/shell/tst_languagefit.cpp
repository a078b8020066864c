// Every window in every language we ship: the texts sit in fixed-size labels, boxes, buttons and
// tabs, and none may need more room than it has. The statistics titles of the score window must
// also end before their values begin.

#include "dialogs/About.h"
#include "dialogs/Config.h"
#include "dialogs/UserName.h"
#include "i18n/LangSupp.h"
#include "scores/Scores.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace plk;

namespace {

QString Plain(QString text)
{
    text.replace(QLatin1String("&&"), QString(QChar(1)));
    text.remove(u'&');
    text.replace(QChar(1), u'&');
    return text;
}

QString Where(const QWidget *w, const QString &text)
{
    return w->objectName() + QStringLiteral(" \"") + text + QLatin1Char('"');
}

// The texts of form that do not fit their widgets.
QStringList CutTexts(const QWidget *form)
{
    QStringList cut;
    for (const QLabel *l : form->findChildren<QLabel *>()) {
        if (l->isHidden() || l->text().isEmpty())
            continue;
        const bool fits = l->wordWrap() ? l->heightForWidth(l->width()) <= l->height() : l->sizeHint().width() <= l->width();
        if (!fits)
            cut.append(Where(l, l->text()));
    }
    for (const QCheckBox *b : form->findChildren<QCheckBox *>())
        if (!b->isHidden() && b->sizeHint().width() > b->width())
            cut.append(Where(b, b->text()));
    // A push button's size hint has a minimum width of its own; the text and its margins count.
    for (const QPushButton *b : form->findChildren<QPushButton *>())
        if (!b->isHidden() && b->fontMetrics().horizontalAdvance(Plain(b->text())) + 12 > b->width())
            cut.append(Where(b, b->text()));
    for (const QTabWidget *t : form->findChildren<QTabWidget *>())
        if (t->tabBar()->sizeHint().width() > t->width())
            cut.append(Where(t, t->tabText(0) + QLatin1Char('|') + t->tabText(1)));
    return cut;
}

} // namespace

class TstLanguageFit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void windows_data();
    void windows();

private:
    QTemporaryDir FHome;
};

void TstLanguageFit::initTestCase()
{
    // The score window reads its place from the settings: a home of its own.
    QVERIFY(FHome.isValid());
    qputenv("HOME", FHome.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (FHome.path() + QStringLiteral("/config")).toUtf8());
}

void TstLanguageFit::cleanup()
{
    TLangSupport().setLanguage(BuiltinLanguageName);
}

void TstLanguageFit::windows_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("en") << BuiltinLanguageName;
    for (const QString &language : QString::fromUtf8(PLK_LANGUAGES).split(u',', Qt::SkipEmptyParts))
        QTest::newRow(qPrintable(language.section(u'=', 0, 0))) << language.section(u'=', 1);
}

void TstLanguageFit::windows()
{
    QFETCH(QString, name);
    TLangHost env;
    env.ShippedFolders = [] { return QStringList{QStringLiteral(PLK_LANGUAGE_DIR)}; };
    TLangSupport lang(nullptr, env);
    lang.setLanguage(name);
    QVERIFY(name == BuiltinLanguageName || lang.LangResHandle() != ProgramModule);

    TCfgHost cfgEnv;
    cfgEnv.LangSupport = &lang;
    TfrmCfg cfg(cfgEnv);
    TAboutHost aboutEnv;
    aboutEnv.LangSupport = &lang;
    TfrmAbout about(aboutEnv);
    TfrmUser user(lang.LangResHandle());
    TScoresHost scoresEnv;
    scoresEnv.LangSupport = &lang;
    scoresEnv.WebScoreURL = [] { return QStringLiteral("https://scores.example/"); };
    TfrmScores scores(scoresEnv);

    QStringList cut;
    for (const QWidget *form : std::initializer_list<const QWidget *>{&cfg, &about, &user, &scores})
        cut += CutTexts(form);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));

    // Both layouts of the score window, with values as wide as they get in practice.
    QLabel *titles[] = {scores.lblTit1, scores.lblTit2, scores.lblTit3, scores.lblTit4};
    QLabel *values[] = {scores.lbl1, scores.lbl2, scores.lbl3, scores.lbl4};
    const char *wide[] = {"9999", "99.9", "99:59", "999"};
    for (int i = 0; i < 4; ++i)
        values[i]->setText(QLatin1String(wide[i]));
    for (const bool big : {true, false}) {
        if (scores.BigWindow() != big)
            scores.bttSwitchStateClick();
        for (int i = 0; i < 4; ++i) {
            const int end = titles[i]->x() + titles[i]->fontMetrics().horizontalAdvance(titles[i]->text());
            QVERIFY2(end + 3 <= values[i]->x() + values[i]->width() - values[i]->fontMetrics().horizontalAdvance(values[i]->text()),
                     qPrintable(QStringLiteral("%1 (%2 window) runs into its value").arg(Where(titles[i], titles[i]->text()), big ? "big" : "small")));
        }
    }
}

QTEST_MAIN(TstLanguageFit)
#include "tst_languagefit.moc"
