#pragma once
// The configuration dialog: window mode, sounds, tooltips and the save folder on the first page,
// the language of the user interface on the second. OK stores every setting and applies the
// language at once; the main window applies mode, tooltips and game list once the dialog closes.

#include <QDialog>
#include <QPointer>
#include <QString>
#include <functional>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace plk {

class TGameType;
class TLangSupport;
class TSysComp;

// What the dialog reads and changes of the program. The flags and the save folder are the main
// window's; the settings component and the language support are the ones it owns.
struct TCfgHost {
    TSysComp *SysComp = nullptr;
    TLangSupport *LangSupport = nullptr;
    std::function<bool()> UseSmallWindow;
    std::function<void(bool)> SetUseSmallWindow;
    std::function<bool()> ShowTooltips;
    std::function<void(bool)> SetShowTooltips;
    // The save folder always ends in a separator.
    std::function<QString()> SavePath;
    std::function<void(const QString &)> SetSavePath;
    // Translates every open window after a language change.
    std::function<void()> TranslateForms;
    // Lets the player choose a folder, with the prompt above it; "" when cancelled. Empty: the
    // settings component's folder picker.
    std::function<QString(const QString &prompt)> BrowseFolder;
};

class TfrmCfg : public QDialog {
    Q_OBJECT
public:
    // Translated at once, and showing its first page.
    explicit TfrmCfg(TCfgHost host, QWidget *parent = nullptr);

    // Fills the controls from the program's state before each showing; the game type is the
    // one whose sounds OK switches.
    void InitDialog(TGameType *gameType);

    // The language names offered: "English" (the built-in texts) first, then the language files.
    static const QString EnglishLine;

    QTabWidget *pcMain = nullptr;
    QWidget *tsMain = nullptr;
    QWidget *tsLang = nullptr;
    QCheckBox *chkSmallWin = nullptr;
    QCheckBox *chkPlaySounds = nullptr;
    QCheckBox *chkShowTooltips = nullptr;
    // Hiding the game (Esc) or minimising it pauses it.
    QCheckBox *chkPauseHidden = nullptr;
    QLabel *lblPath = nullptr;
    QPushButton *bttSelectPath = nullptr;
    QLabel *lblListTit = nullptr;
    QListWidget *listLangs = nullptr;
    QLabel *lblTranslTit = nullptr;
    QLabel *lblTranslator = nullptr;
    QPushButton *bttOK = nullptr;
    QPushButton *bttCancel = nullptr;

private:
    void listLangsClick();
    void bttSelectPathClick();
    void bttOKClick();
    // The selected line of the language list; -1 when none is selected.
    int SelectedLanguage() const;
    QString Text(int id) const;

    TCfgHost FHost;
    // The game may be replaced while the dialog is open; its successor reads the stored setting.
    QPointer<TGameType> FGameType;
};

} // namespace plk
