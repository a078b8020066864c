#pragma once
// The about box: the program's logo, the author line, the version, a link to the home page, a
// note on the game designer with a link to its page, and a dedication.

#include <QDialog>
#include <QImage>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;

namespace plk {

class TLangSupport;

// What the box needs of the window that opens it.
struct TAboutHost {
    TLangSupport *LangSupport = nullptr;
    // Opens a web address in the browser; false when it cannot be opened. Empty: the desktop's
    // handler for web addresses.
    std::function<bool(const QString &address)> OpenAddress;
    // Shows a page of the game's help book (a plain page name such as "designer.html") in the
    // help window. Empty: such a link opens nothing and says so.
    std::function<void(const QString &page)> ShowHelpPage;
};

class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    // Translated at once; the logo and the version are set here, once.
    explicit TfrmAbout(TAboutHost host, QWidget *parent = nullptr);

    // The picture of a raw-data resource that holds a JPEG; a null image when there is none.
    static QImage LoadJPEGResource(const QString &name);
    // Only web pages are opened: the address comes from a language file, and anything else
    // (a local program, a file) must not be started from a link.
    static bool IsWebAddress(const QString &address);
    // A page of the help book: a plain name of letters, digits, '-' and '_' ending in ".html",
    // which can lead nowhere outside the book.
    static bool IsHelpPage(const QString &address);

    const QImage &Logo() const { return FLogo; }

    QFrame *panelMain = nullptr;
    QWidget *paintLogo = nullptr;
    QLabel *lblCopyright = nullptr;
    QLabel *lblHomepage = nullptr;
    QLabel *lblEditorInfo = nullptr;
    QLabel *lblEditorLink = nullptr;
    QLabel *lblDedication = nullptr;
    QLabel *lblVers = nullptr;
    QPushButton *bttClose = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void FitEditorInfo();
    void paintLogoPaint();
    void OpenWebLink(QObject *sender);

    TAboutHost FHost;
    QImage FLogo;
};

} // namespace plk
