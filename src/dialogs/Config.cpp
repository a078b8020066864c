#include "dialogs/Config.h"

#include "dialogs/MessageBox.h"
#include "gametype/GameType.h"
#include "i18n/LangSupp.h"
#include "platform/Errors.h"
#include "platform/Resources.h"
#include "platform/TextNumbers.h"
#include "system/SysInfo.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include <type_traits>

namespace plk {

namespace {

const QString kSmallWindow = QStringLiteral("Kleines Fenster verwenden");
const QString kPlaySounds = QStringLiteral("Klänge abspielen");
const QString kShowTooltips = QStringLiteral("Tooltip zeigen");
const QString kPauseWhenHidden = QStringLiteral("Pause wenn versteckt");
const QString kSavePath = QStringLiteral("Savepath");
const QString kLanguage = QStringLiteral("Programmsprache");

// Texts the language files give and paths the player picks are shown as they are, never as markup.
QLabel *MakeLabel(QWidget *parent, const char *name, const QRect &geometry, bool bold = false)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(geometry);
    if (bold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    return label;
}

QCheckBox *MakeCheckBox(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *box = new QCheckBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(geometry);
    return box;
}

QPushButton *MakeButton(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    return button;
}

} // namespace

const QString TfrmCfg::EnglishLine = QStringLiteral("English");

TfrmCfg::TfrmCfg(TCfgHost host, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      FHost(std::move(host))
{
    setObjectName(QStringLiteral("frmCfg"));
    // Metric-compatible with the face the layout was drawn for, so the texts fit the fixed sizes.
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    setFixedSize(309, 210);
    move(388, 126);

    pcMain = new QTabWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    pcMain->setGeometry(8, 8, 289, 161);
    tsMain = new QWidget;
    tsMain->setObjectName(QStringLiteral("tsMain"));
    tsLang = new QWidget;
    tsLang->setObjectName(QStringLiteral("tsLang"));
    pcMain->addTab(tsMain, QString());
    pcMain->addTab(tsLang, QString());

    chkSmallWin = MakeCheckBox(tsMain, "chkSmallWin", QRect(8, 8, 265, 17));
    chkPlaySounds = MakeCheckBox(tsMain, "chkPlaySounds", QRect(8, 24, 265, 17));
    chkShowTooltips = MakeCheckBox(tsMain, "chkShowTooltips", QRect(8, 40, 257, 17));
    lblPath = MakeLabel(tsMain, "lblPath", QRect(8, 64, 265, 13));
    bttSelectPath = MakeButton(tsMain, "bttSelectPath", QRect(8, 80, 75, 25));
    chkPauseHidden = MakeCheckBox(tsMain, "chkPauseHidden", QRect(8, 112, 265, 17));
    connect(bttSelectPath, &QPushButton::clicked, this, [this] { bttSelectPathClick(); });

    lblListTit = MakeLabel(tsLang, "lblListTit", QRect(8, 8, 209, 13), true);
    listLangs = new QListWidget(tsLang);
    listLangs->setObjectName(QStringLiteral("listLangs"));
    listLangs->setGeometry(8, 24, 121, 105);
    listLangs->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(listLangs, &QListWidget::itemSelectionChanged, this, [this] { listLangsClick(); });
    lblTranslTit = MakeLabel(tsLang, "lblTranslTit", QRect(136, 96, 137, 13), true);
    lblTranslator = MakeLabel(tsLang, "lblTranslator", QRect(136, 112, 145, 13));

    bttOK = MakeButton(this, "bttOK", QRect(144, 176, 75, 25));
    bttOK->setDefault(true);
    connect(bttOK, &QPushButton::clicked, this, [this] { bttOKClick(); });
    // Esc and the close box reject through QDialog itself.
    bttCancel = MakeButton(this, "bttCancel", QRect(224, 176, 75, 25));
    connect(bttCancel, &QPushButton::clicked, this, &QDialog::reject);

    FHost.LangSupport->ProcStrings(objectName());
    pcMain->setCurrentIndex(0);
}

QString TfrmCfg::Text(int id) const
{
    return LangText(FHost.LangSupport, id);
}

void TfrmCfg::InitDialog(TGameType *gameType)
{
    FGameType = gameType;
    chkSmallWin->setChecked(FHost.UseSmallWindow());
    chkPlaySounds->setChecked(FHost.SysComp->ReadRegBool(QString(), kPlaySounds, true));
    chkShowTooltips->setChecked(FHost.ShowTooltips());
    chkPauseHidden->setChecked(FHost.SysComp->ReadRegBool(QString(), kPauseWhenHidden, false));
    // Set here, before each showing, in the language of the moment: language files made before
    // the box existed show it in English.
    auto textOrEnglish = [this](int id) {
        const QString text = Text(id);
        return text.isEmpty() ? LoadText(ProgramModule, id) : text;
    };
    chkPauseHidden->setText(textOrEnglish(kTextPauseWhenHidden));
    chkPauseHidden->setToolTip(textOrEnglish(kTextPauseWhenHiddenHint));
    lblPath->setText(FHost.SavePath());
    // No line selected: OK then leaves the language alone. The translator shown stays.
    listLangs->clear();
    listLangs->addItem(EnglishLine);
    listLangs->addItems(FHost.LangSupport->LangList());
}

int TfrmCfg::SelectedLanguage() const
{
    const QList<QListWidgetItem *> selected = listLangs->selectedItems();
    return selected.isEmpty() ? -1 : listLangs->row(selected.first());
}

void TfrmCfg::listLangsClick()
{
    const int row = SelectedLanguage();
    if (row < 0)
        return;
    lblTranslator->setText(row == 0 ? LoadText(ProgramModule, LangTextTranslator)
                                    : FHost.LangSupport->getTranslator(listLangs->item(row)->text()));
}

void TfrmCfg::bttSelectPathClick()
{
    const QString prompt = Text(kTextSelectPathPrompt);
    const QString folder = FHost.BrowseFolder ? FHost.BrowseFolder(prompt) : FHost.SysComp->BrowseDialog(prompt, 0);
    lblPath->setText(folder);
    // Said also after a cancelled choice: the files have to be where the setting points.
    ShowMessageBox(this, QMessageBox::Warning, QCoreApplication::applicationName(), Text(kTextSelectPathWarning));
}

void TfrmCfg::bttOKClick()
{
    // A setting that cannot be written costs only itself: the others and the language still
    // take effect, and the player hears of the first failure once.
    QString failure;
    auto store = [&](const QString &name, const auto &value) {
        try {
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, bool>)
                FHost.SysComp->SaveRegBool(QString(), name, value);
            else
                FHost.SysComp->SaveRegStr(QString(), name, value);
        } catch (const EPlkError &e) {
            if (failure.isEmpty())
                failure = e.Message();
        }
    };

    FHost.SetUseSmallWindow(chkSmallWin->isChecked());
    if (FGameType)
        FGameType->SetPlaySounds(chkPlaySounds->isChecked());
    FHost.SetShowTooltips(chkShowTooltips->isChecked());

    const int language = SelectedLanguage();
    if (language == 0) {
        store(kLanguage, QString());
        FHost.LangSupport->setLanguage(BuiltinLanguageName);
    } else if (language > 0) {
        const QString name = listLangs->item(language)->text();
        FHost.LangSupport->setLanguage(name);
        store(kLanguage, name);
    }

    store(kSmallWindow, FHost.UseSmallWindow());
    store(kPlaySounds, chkPlaySounds->isChecked());
    store(kPauseWhenHidden, chkPauseHidden->isChecked());

    // Only a folder that exists and is not the one in use is taken. The program works with it
    // ending in a separator; the setting keeps it as the player chose it.
    const QString shown = lblPath->text();
    if (!shown.isEmpty() && shown != FHost.SavePath() && QFileInfo(shown).isDir()) {
        QString folder = shown;
        if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
            folder += QLatin1Char('/');
        FHost.SetSavePath(folder);
        store(kSavePath, shown);
    }

    store(kShowTooltips, FHost.ShowTooltips());

    if (language >= 0)
        FHost.TranslateForms();
    if (!failure.isEmpty())
        ShowErrorMessage(failure);
    accept();
}

} // namespace plk
