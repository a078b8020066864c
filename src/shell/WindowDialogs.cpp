#include "shell/WindowDialogs.h"

#include "dialogs/About.h"
#include "dialogs/Config.h"
#include "dialogs/MessageBox.h"
#include "dialogs/UserName.h"
#include "engine/Spielfeld.h"
#include "help/HelpWindow.h"
#include "platform/TextNumbers.h"
#include "scores/Scores.h"
#include "shell/GameSession.h"
#include "shell/PopupText.h"
#include "shell/WindowFit.h"
#include "system/WindowPlace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

namespace plk {

TWindowDialogs::TWindowDialogs(TDialogsHost host) : FHost(std::move(host))
{
    FFit = new TWindowFit(FHost.Window, FHost.Zoom);
    FAskPlayer = FHost.AskPlayer ? FHost.AskPlayer : TfrmUser::MakeAskPlayer([this] {
        if (!FUserDialog)
            FUserDialog = new TfrmUser(FHost.LangSupport->LangResHandle(), FHost.Window);
        // The place the result is about to take: rows 0 to 9 are ranks, row 10 lies below them.
        const int row = FHost.Session->RecordingRow();
        FUserDialog->SetRank(row < 0 ? -1 : row < 10 ? row + 1 : 0, FHost.LangSupport->LangResHandle());
        return FUserDialog.data();
    });
}

void TWindowDialogs::RunModal(QDialog *dialog)
{
    FHost.Session->RunModal([dialog] { dialog->exec(); });
}

void TWindowDialogs::Rezoom()
{
    FFit->Rezoom();
}

void TWindowDialogs::CloseWindows()
{
    delete FScores;
    delete FHelpWindow;
}

TfrmScores *TWindowDialogs::ScoreWindow() const
{
    return FScores;
}
TfrmCfg *TWindowDialogs::CfgDialog() const
{
    return FCfgDialog;
}
TfrmAbout *TWindowDialogs::AboutDialog() const
{
    return FAboutDialog;
}
TfrmUser *TWindowDialogs::UserDialog() const
{
    return FUserDialog;
}
TfrmHelp *TWindowDialogs::HelpWindow() const
{
    return FHelpWindow;
}
TfrmPopupText *TWindowDialogs::Popup() const
{
    return FPopup;
}

TfrmScores *TWindowDialogs::Scores()
{
    if (FScores)
        return FScores;
    TScoresHost host = FHost.Scores;
    host.SysComp = FHost.SysComp;
    host.LangSupport = FHost.LangSupport;
    host.WebScoreURL = [this] { return FHost.Session->CurrentWebScoreURL(); };
    host.GameName = [this] { return FHost.Session->CurrentGameName(); };
    // Its messages are dialogs of the game like any other: requests wait while one is open.
    auto box = [this](QMessageBox::Icon icon) {
        return [this, icon](const QString &message) {
            FHost.Session->RunModal([&] { ShowMessageBox(FScores, icon, QCoreApplication::applicationName(), message); });
        };
    };
    if (!host.ShowError)
        host.ShowError = box(QMessageBox::Critical);
    if (!host.ShowMessage)
        host.ShowMessage = box(QMessageBox::NoIcon);
    FScores = new TfrmScores(host, FHost.Window);
    return FScores;
}

void TWindowDialogs::RefreshScores(int row)
{
    if (!FScores)
        return;
    const TSpielfeld *board = FHost.Session->Board();
    FScores->UpdateScores(FHost.Session->GameType(), row, board ? board->Bonus() : 0);
    // The values it has just placed, at 100 %, follow the zoom.
    if (FScores->isVisible())
        ZoomWindowTree(FScores, FHost.Zoom());
}

void TWindowDialogs::ShowScores()
{
    Scores();
    RefreshScores(-2);
    if (!FScores->isVisible()) {
        // Zoomed first, so that its size is known: beside the board, where it hides nothing.
        ZoomWindowTree(FScores, FHost.Zoom());
        // Where the player left it is its place, even if it goes beside the board this time.
        FScores->StoredPlace().Follow(FScores);
        PlaceBeside(FScores, FHost.Window);
    }
    FScores->show();
    FScores->raise();
}

void TWindowDialogs::RunConfig()
{
    if (!FCfgDialog)
        FCfgDialog = new TfrmCfg(FHost.Config, FHost.Window);
    FCfgDialog->InitDialog(FHost.Session->GameType());
    RunModal(FCfgDialog);
}

void TWindowDialogs::RunAbout()
{
    if (!FAboutDialog) {
        TAboutHost env;
        env.LangSupport = FHost.LangSupport;
        env.OpenAddress = FHost.OpenAddress;
        env.ShowHelpPage = [this](const QString &page) { ShowHelpPage(page); };
        FAboutDialog = new TfrmAbout(std::move(env), FHost.Window);
    }
    RunModal(FAboutDialog);
}

QString TWindowDialogs::HelpFilePath() const
{
    // The name comes from a language file: only a plain file name beside the program or in the
    // save folder is opened, never a path that leads elsewhere.
    const QString &name = HelpFileName;
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name == QLatin1String("..") || name == QLatin1String("."))
        return QString();
    for (const QString &folder : {QCoreApplication::applicationDirPath(), FHost.Session->SavePath()}) {
        const QFileInfo file(QDir(folder), name);
        if (file.isFile() && file.isReadable())
            return file.absoluteFilePath();
    }
    return QString();
}

void TWindowDialogs::ShowHelp()
{
    // One help window, beside the game and not modal: F1 again brings it to the front.
    if (!FHelpWindow) {
        THelpHost env;
        env.OpenAddress = FHost.OpenAddress;
        FHelpWindow = new TfrmHelp(std::move(env), FHost.Window);
    }
    // The book shows the tiles of the game being played now.
    // Without the file, a language's help file name may stand for a book compiled in.
    FHelpWindow->ShowHelp(HelpFilePath(), THelpTiles::FromGameType(FHost.Session->GameType()), THelpBook::BookLanguage(HelpFileName));
    FHelpWindow->show();
    FHelpWindow->raise();
    FHelpWindow->activateWindow();
}

void TWindowDialogs::ShowHelpPage(const QString &page)
{
    ShowHelp();
    // Named relative to the book's pages, so the book of the current language shows it.
    FHelpWindow->OpenLink(QUrl(page));
}

void TWindowDialogs::CloseHelp()
{
    if (FHelpWindow)
        FHelpWindow->close();
}

TfrmPopupText *TWindowDialogs::PopupWindow()
{
    if (!FPopup)
        FPopup = new TfrmPopupText(FHost.Window);
    return FPopup;
}

void TWindowDialogs::ShowPopupText(const QString &text)
{
    PopupWindow()->ShowText(text);
}

void TWindowDialogs::ShowPopupTextOver(const QString &text, const QRect &area, bool beside)
{
    PopupWindow()->ShowTextOver(text, area, beside);
}

void TWindowDialogs::ShowError(const QString &message)
{
    FHost.Session->RunModal([&] {
        ShowMessageBox(FHost.Window->isVisible() ? FHost.Window : nullptr, QMessageBox::Critical,
                       QCoreApplication::applicationName(), message);
    });
}

bool TWindowDialogs::AskGiveUp()
{
    if (FHost.ConfirmGiveUp)
        return FHost.ConfirmGiveUp();
    return ShowMessageBox(FHost.Window, QMessageBox::Question, QCoreApplication::applicationName(),
                          FHost.LangSupport->LoadStr(kTextGiveUp), QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

bool TWindowDialogs::AskPlayer(QString &name, QString &mail)
{
    return FAskPlayer(name, mail);
}

void TWindowDialogs::Translate()
{
    TLangSupport *lang = FHost.LangSupport;
    for (QWidget *dialog : std::initializer_list<QWidget *>{FCfgDialog, FScores, FUserDialog, FAboutDialog}) {
        if (dialog)
            lang->ProcStrings(dialog->objectName());
    }
    // The rank line is no text of the form's own: it is said again in the new language.
    if (FUserDialog)
        FUserDialog->SetRank(FUserDialog->Rank(), lang->LangResHandle());
    RefreshScores(-2);
}

} // namespace plk
