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

    // The place the result being entered takes, said above the fields: 1 to 10 in the ten best,
    // 0 outside them (the row kept for the last result), negative for no word on it (the
    // dialog's plain layout). Its text comes from the given language, the current one of the
    // caller (the dialog's own texts may have been translated without it since).
    void SetRank(int rank, TModuleHandle language);
    int Rank() const { return FRank; }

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
    // Shown only while a rank is set.
    QLabel *lblRank = nullptr;

private:
    // The rank line and the mail notice take the room their texts need; what lies below them
    // moves down.
    void FitTexts();

    int FRank = -1;
};

} // namespace plk
