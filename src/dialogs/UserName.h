#pragma once
// The player dialog: asks for the name and the mail address or comment that go with a result
// in the score list. It only edits the two texts; the score list fills them in and takes them.

#include "platform/Resources.h"

#include <QDialog>
#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace plk {

class TfrmUser : public QDialog {
    Q_OBJECT
public:
    // Translated from the given language at once, as every form is on creation.
    explicit TfrmUser(TModuleHandle language = ProgramModule, QWidget *parent = nullptr);

    // Sets the title, labels, buttons and tooltips from the language (texts 500 to 507).
    void Retranslate(TModuleHandle language);

    // Shows the dialog modally with name and mail filled in; on OK they get the edited texts
    // and the result is true, otherwise they stay as they were.
    bool Ask(QString &name, QString &mail);

    // An asking function for the score list. The dialog comes from the given function each
    // time, so whoever owns it can create it on first use and keep it; none means cancel.
    static std::function<bool(QString &name, QString &mail)> MakeAskPlayer(std::function<TfrmUser *()> dialog);

    QFrame *panelMain = nullptr;
    QLabel *lblName = nullptr;
    QLineEdit *editName = nullptr;
    QLabel *lblMail = nullptr;
    QLineEdit *editMail = nullptr;
    QPushButton *bttOK = nullptr;
    QPushButton *bttCancel = nullptr;

private:
    void FitMailText();
};

} // namespace plk
