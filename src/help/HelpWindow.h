#pragma once
// The help window: the game's own book, or the help file the current language names (HTML
// pages, or compiled help with its contents), with a contents list beside the pages. One window,
// not modal; it belongs to the main window and goes with it.

#include "help/ChmArchive.h"
#include "help/HelpBook.h"
#include "help/Sitemap.h"

#include <QDateTime>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

#include <functional>

class QLabel;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace plk {

// What the help window needs of the window that opens it.
struct THelpHost {
    // Opens a web or mail address of a link the player clicked; false when it cannot be opened.
    // The desktop's browser when unset.
    std::function<bool(const QString &address)> OpenAddress;
};

// A text browser that takes every page, picture and style sheet from its window, never from
// wherever an address would lead.
class THelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit THelpBrowser(QWidget *parent = nullptr) : QTextBrowser(parent) {}
    QVariant loadResource(int type, const QUrl &name) override;
    // The page being shown, against which relative addresses are read.
    const QUrl &Base() const { return FBase; }
    std::function<QVariant(int type, const QUrl &url)> Loader;

protected:
    void doSetSource(const QUrl &name, QTextDocument::ResourceType type) override;

private:
    QUrl FBase;
};

class TfrmHelp : public QWidget {
    Q_OBJECT
public:
    enum class TKind { Book, HtmlFile, Chm };

    explicit TfrmHelp(THelpHost host, QWidget *parent = nullptr);

    // Shows the help file at path, or the game's own book when path is empty or the file cannot
    // be read (then with a one-line notice that says so). The book shows the given tiles, in the
    // given language where it has one (THelpBook::BookLanguage). A file already shown keeps its
    // page; the book is redrawn with the new tiles.
    void ShowHelp(const QString &path, const THelpTiles &tiles, const QString &bookLanguage = QString());

    TKind Kind() const { return FKind; }
    // A compiled help file is being unpacked; it shows (or the refusal does) once that is done,
    // and the notice says so meanwhile.
    bool Reading() const { return FReading; }
    // The notice above the pages; empty when there is none.
    QString Notice() const;
    THelpBrowser *Browser() const { return FBrowser; }
    QTreeWidget *Contents() const { return FContents; }
    const THelpBook &Book() const { return FBook; }
    // Opens a page as a click on a link to it does: pages of the help in this window, web and
    // mail addresses in the browser, anything else not at all.
    void OpenLink(const QUrl &url);
    // What the window gives the browser for an address (a page as text, a picture, a style sheet),
    // or nothing for one outside the help.
    QVariant Load(int type, const QUrl &url) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void ShowBook(const QString &notice);
    bool ShowFile(const QString &path, QString *why);
    void ReadChmAside(const QByteArray &image);
    void ShowChm(TChmArchive archive);
    // The help file asked for cannot be shown: the book, with a notice that says why.
    void FileRefused(const QString &why);
    void SetContents(const std::vector<TSitemapEntry> &entries);
    void AddContents(QTreeWidgetItem *parent, const std::vector<TSitemapEntry> &entries, int &budget);
    void SetNotice(const QString &text);
    void Start(const QUrl &home);
    void SourceChanged(const QUrl &url);
    // The address in the help of a contents entry or link; invalid when it is none.
    QUrl InternalUrl(const QUrl &url) const;
    QUrl UrlOfLocal(const QString &local) const;
    bool SamePage(const QUrl &a, const QUrl &b) const;

    THelpHost FHost;
    THelpBook FBook;
    TKind FKind = TKind::Book;
    TChmArchive FArchive;
    QString FFolder; // of an HTML help file: its pages are read from here and below only
    QString FTitle;
    QUrl FHome;
    // The help file last asked for, and what became of it: it is read again only when it changed.
    QString FFilePath;
    QDateTime FFileTime;
    qint64 FFileSize = -1;
    QString FFileNotice;
    // Each compiled file read gets a number; only the answer to the latest is used.
    quint64 FRequest = 0;
    bool FReading = false;

    QLabel *FNotice = nullptr;
    QToolButton *FBack = nullptr;
    QToolButton *FForward = nullptr;
    QToolButton *FHomeButton = nullptr;
    QSplitter *FSplitter = nullptr;
    QTreeWidget *FContents = nullptr;
    THelpBrowser *FBrowser = nullptr;
    bool FSyncing = false;
};

} // namespace plk
