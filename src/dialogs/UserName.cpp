#include "dialogs/UserName.h"

#include "platform/TextNumbers.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace plk {

namespace {
// The same limits as the player's name and mail of a game type.
constexpr int MaxName = 30;
constexpr int MaxMail = 50;
} // namespace

TfrmUser::TfrmUser(TModuleHandle language, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmUser"));
    // Metric-compatible with the face the layout was drawn for, so the texts fit the fixed sizes.
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    setFixedSize(328, 169);
    move(201, 114);

    panelMain = new QFrame(this);
    panelMain->setObjectName(QStringLiteral("panelMain"));
    panelMain->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panelMain->setGeometry(8, 8, 313, 121);

    // Created in tab order: name first, then mail, then the buttons.
    lblName = new QLabel(panelMain);
    lblName->setObjectName(QStringLiteral("lblName"));
    lblName->setGeometry(8, 8, 297, 13);

    editName = new QLineEdit(panelMain);
    editName->setObjectName(QStringLiteral("editName"));
    editName->setGeometry(8, 24, 297, 21);
    editName->setMaxLength(MaxName);
    lblName->setBuddy(editName);

    lblMail = new QLabel(panelMain);
    lblMail->setObjectName(QStringLiteral("lblMail"));
    lblMail->setGeometry(8, 56, 297, 33);
    lblMail->setWordWrap(true);
    lblMail->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    editMail = new QLineEdit(panelMain);
    editMail->setObjectName(QStringLiteral("editMail"));
    editMail->setGeometry(8, 88, 297, 21);
    editMail->setMaxLength(MaxMail);
    lblMail->setBuddy(editMail);

    bttOK = new QPushButton(this);
    bttOK->setObjectName(QStringLiteral("bttOK"));
    bttOK->setGeometry(160, 136, 75, 25);
    bttOK->setDefault(true);
    connect(bttOK, &QPushButton::clicked, this, &QDialog::accept);

    // Esc rejects through QDialog itself.
    bttCancel = new QPushButton(this);
    bttCancel->setObjectName(QStringLiteral("bttCancel"));
    bttCancel->setGeometry(248, 136, 75, 25);
    connect(bttCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Above the fields, where the player looks first; in the dialog's own font, bold.
    lblRank = new QLabel(this);
    lblRank->setObjectName(QStringLiteral("lblRank"));
    lblRank->setWordWrap(true);
    lblRank->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont rankFont = font();
    rankFont.setBold(true);
    lblRank->setFont(rankFont);
    lblRank->setGeometry(8, 8, 313, 13);
    lblRank->hide();

    setTabOrder(editName, editMail);
    setTabOrder(editMail, bttOK);
    setTabOrder(bttOK, bttCancel);

    Retranslate(language);
}

void TfrmUser::Retranslate(TModuleHandle language)
{
    setWindowTitle(LoadText(language, 500));
    lblName->setText(LoadText(language, 501));
    editName->setToolTip(LoadText(language, 502));
    lblMail->setText(LoadText(language, 503));
    bttOK->setText(LoadText(language, 504));
    bttOK->setToolTip(LoadText(language, 505));
    bttCancel->setText(LoadText(language, 506));
    bttCancel->setToolTip(LoadText(language, 507));
    SetRank(FRank, language);
}

void TfrmUser::SetRank(int rank, TModuleHandle language)
{
    FRank = rank;
    if (rank > 0)
        lblRank->setText(InsertValue(LoadTextOrEnglish(language, kTextScoreRank), QString::number(rank)));
    else if (rank == 0)
        lblRank->setText(LoadTextOrEnglish(language, kTextNotInTopTen));
    lblRank->setVisible(rank >= 0);
    FitTexts();
}

void TfrmUser::FitTexts()
{
    // The rank line pushes the whole form down by its height; without it the form is as drawn.
    const int shift = FRank >= 0 ? qMax(13, lblRank->heightForWidth(lblRank->width())) + 6 : 0;
    if (FRank >= 0)
        lblRank->resize(lblRank->width(), shift - 6);
    // The mail notice takes two lines in the face the layout was drawn for; where it wraps to
    // more, the dialog grows below it instead of cutting the notice off.
    const int height = qMax(33, lblMail->heightForWidth(lblMail->width()));
    const int extra = height - 33;
    lblMail->resize(lblMail->width(), height);
    editMail->move(8, 88 + extra);
    panelMain->setGeometry(8, 8 + shift, 313, 121 + extra);
    bttOK->move(160, 136 + extra + shift);
    bttCancel->move(248, 136 + extra + shift);
    setFixedSize(328, 169 + extra + shift);
}

bool TfrmUser::Ask(QString &name, QString &mail)
{
    editName->setText(name);
    editMail->setText(mail);
    // The texts may have been translated since.
    FitTexts();
    // Typing replaces the name shown, the way the player expects from a prefilled field.
    editName->setFocus();
    editName->selectAll();
    if (exec() != QDialog::Accepted)
        return false;
    name = editName->text();
    mail = editMail->text();
    return true;
}

std::function<bool(QString &name, QString &mail)> TfrmUser::MakeAskPlayer(std::function<TfrmUser *()> dialog)
{
    return [dialog = std::move(dialog)](QString &name, QString &mail) {
        TfrmUser *d = dialog ? dialog() : nullptr;
        return d && d->Ask(name, mail);
    };
}

} // namespace plk
