/*
 * Shows help in a window with a contents tree beside a page browser, taken from the built-in book,
 * an HTML file or a compiled help file. ShowHelp picks the kind; ShowBook, ShowFile and ShowChm
 * then set FKind and its data, fill the tree and hand the start page to Start. The browser holds
 * no files itself: pages, style sheets and pictures are asked of Load, which lets addresses
 * through by way of InternalUrl. FKind decides how addresses are read, so it must be set before
 * contents or pages are. A compiled file is unpacked on a worker thread, and FRequest tells
 * whether its answer is still wanted.
 */
#include "help/HelpWindow.h"

#include "platform/FileRead.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QSplitter>
#include <QStyle>
#include <QTextDocument>
#include <QThread>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <memory>

namespace plk {

namespace {

// Pages beyond this are not laid out: a page of help is a few kilobytes, and laying out
// megabytes of text would stop the game for long.
constexpr qint64 kMaxPageBytes = qint64(4) << 20;
// Limit for reading a file beside or below an HTML help page. It is larger than the page limit, so
// a page of 5 MiB is within this one and is then answered by TooLargePage.
constexpr qint64 kMaxResourceBytes = qint64(16) << 20;
// Counted over the whole tree, not for each level.
constexpr int kMaxContentsItems = 20000;
// Addresses inside a compiled file are given this scheme by UrlOfLocal; InternalUrl knows them
// again by it.
const QString kChmScheme = QStringLiteral("chm");

// The schemes a click may hand to another program. A link with any other scheme that does not lead
// into the help does nothing.
bool IsExternal(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto");
}

// The address comes from a link in the help and goes into HTML, so it is escaped: a "<" in it is
// shown and not read as a tag.
QString MissingPage(const QUrl &url)
{
    return QStringLiteral("<html><body><h2>Page not found</h2><p>This help has no page <i>%1</i>.</p></body></html>")
        .arg(url.toDisplayString(QUrl::RemoveQuery).toHtmlEscaped());
}

QString TooLargePage()
{
    return QStringLiteral("<html><body><h2>Page too large</h2><p>This page is too large to be shown.</p></body></html>");
}

} // namespace

// The browser and its document come here for every page, style sheet and picture. Without a Loader
// the answer is an empty variant, and nothing is read from disk.
QVariant THelpBrowser::loadResource(int type, const QUrl &name)
{
    const QUrl url = name.isRelative() ? FBase.resolved(name) : name;
    return Loader ? Loader(type, url) : QVariant();
}

void THelpBrowser::doSetSource(const QUrl &name, QTextDocument::ResourceType type)
{
    // Relative addresses are read against the page they were found on, before it is replaced.
    const QUrl url = name.isRelative() ? FBase.resolved(name) : name;
    // Set before the base class loads the page, because loading asks loadResource for the page's
    // style sheets and pictures, whose relative names must be read against the new page.
    FBase = url;
    QTextBrowser::doSetSource(url, type);
}

// Builds the window without a page; the first ShowHelp brings one.
TfrmHelp::TfrmHelp(THelpHost host, QWidget *parent) : QWidget(parent, Qt::Window), FHost(std::move(host))
{
    setObjectName(QStringLiteral("frmHelp"));
    // A window of the game's, not one of its own: closing the game's window ends the game with it.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(800, 580);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    FNotice = new QLabel(this);
    FNotice->setObjectName(QStringLiteral("lblNotice"));
    FNotice->setTextFormat(Qt::PlainText);
    FNotice->setWordWrap(false);
    // One line, however long the reason: it must not widen the window.
    FNotice->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    FNotice->setStyleSheet(QStringLiteral("QLabel { background: #FFF4C2; color: #3A3000; border: 1px solid #D8C36A; padding: 3px; }"));
    FNotice->hide();
    layout->addWidget(FNotice);

    auto *bar = new QHBoxLayout;
    bar->setSpacing(2);
    // Adds buttons to the bar from left to right in the order of the calls. The shortcuts work
    // while the window is active, wherever the focus is in it.
    auto makeButton = [this, bar](const char *name, QStyle::StandardPixmap icon, const QString &tip, const QKeySequence &key) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setIcon(style()->standardIcon(icon));
        b->setToolTip(tip);
        b->setShortcut(key);
        b->setAutoRaise(true);
        bar->addWidget(b);
        return b;
    };
    // These are the words of the book's first language; ShowHelp sets the tips again when the
    // language changes.
    const THelpWords &w = FBook.Words();
    FBack = makeButton("bttBack", QStyle::SP_ArrowBack, QString::fromUtf8(w.Back), QKeySequence(Qt::ALT | Qt::Key_Left));
    FForward = makeButton("bttForward", QStyle::SP_ArrowForward, QString::fromUtf8(w.Forward), QKeySequence(Qt::ALT | Qt::Key_Right));
    FHomeButton = makeButton("bttHome", QStyle::SP_DirHomeIcon, QString::fromUtf8(w.Home), QKeySequence(Qt::ALT | Qt::Key_Home));
    bar->addStretch(1);
    layout->addLayout(bar);

    FSplitter = new QSplitter(Qt::Horizontal, this);
    FContents = new QTreeWidget(FSplitter);
    FContents->setObjectName(QStringLiteral("treeContents"));
    FContents->setHeaderHidden(true);
    FContents->setColumnCount(1);
    FContents->setRootIsDecorated(true);
    FContents->setUniformRowHeights(true);
    FBrowser = new THelpBrowser(FSplitter);
    FBrowser->setObjectName(QStringLiteral("browserPage"));
    // The browser must not follow links by itself: a click then only gives anchorClicked, and
    // OpenLink decides where it leads.
    FBrowser->setOpenLinks(false);
    FBrowser->setOpenExternalLinks(false);
    FBrowser->Loader = [this](int type, const QUrl &url) { return Load(type, url); };
    FSplitter->addWidget(FContents);
    FSplitter->addWidget(FBrowser);
    // When the window is resized the page takes the change in width and the contents keep theirs.
    FSplitter->setStretchFactor(0, 0);
    FSplitter->setStretchFactor(1, 1);
    FSplitter->setSizes({210, 590});
    layout->addWidget(FSplitter, 1);

    FBack->setEnabled(false);
    FForward->setEnabled(false);
    connect(FBack, &QToolButton::clicked, FBrowser, &QTextBrowser::backward);
    connect(FForward, &QToolButton::clicked, FBrowser, &QTextBrowser::forward);
    // FHome is read at the click, so the button follows whichever help Start opened last.
    connect(FHomeButton, &QToolButton::clicked, this, [this] { FBrowser->setSource(FHome); });
    connect(FBrowser, &QTextBrowser::backwardAvailable, FBack, &QToolButton::setEnabled);
    connect(FBrowser, &QTextBrowser::forwardAvailable, FForward, &QToolButton::setEnabled);
    connect(FBrowser, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) { OpenLink(url); });
    connect(FBrowser, &QTextBrowser::sourceChanged, this, [this](const QUrl &url) { SourceChanged(url); });
    // Entries that are mere headings carry no address and open nothing. FSyncing is set while
    // SourceChanged moves the selection, so that the tree following a page does not load it again.
    auto openItem = [this](QTreeWidgetItem *item) {
        const QUrl url = item ? item->data(0, Qt::UserRole).toUrl() : QUrl();
        if (url.isValid() && !FSyncing)
            FBrowser->setSource(url);
    };
    connect(FContents, &QTreeWidget::itemClicked, this, openItem);
    connect(FContents, &QTreeWidget::itemActivated, this, openItem);
}

// Asks isHidden and not isVisible, so the text is also given while the window itself is not on
// screen.
QString TfrmHelp::Notice() const
{
    return FNotice->isHidden() ? QString() : FNotice->text();
}

void TfrmHelp::SetNotice(const QString &text)
{
    FNotice->setText(text);
    // The label is a single line that may be cut off; the tip holds the whole text.
    FNotice->setToolTip(text);
    FNotice->setVisible(!text.isEmpty());
}

void TfrmHelp::ShowHelp(const QString &path, const THelpTiles &tiles, const QString &bookLanguage)
{
    // Comes before any reload or new page below, since pages are filled in from the tiles at the
    // time they are loaded.
    FBook.SetTiles(tiles);
    // Compares what the book says before and after, not the argument: a language without its own
    // book gives English, and that is no change when English was already shown.
    const QString before = FBook.Language();
    FBook.SetLanguage(bookLanguage);
    const bool otherBook = FBook.Language() != before;
    if (otherBook) {
        const THelpWords &w = FBook.Words();
        FBack->setToolTip(QString::fromUtf8(w.Back));
        FForward->setToolTip(QString::fromUtf8(w.Forward));
        FHomeButton->setToolTip(QString::fromUtf8(w.Home));
    }
    if (!path.isEmpty()) {
        const QFileInfo info(path);
        // The same file as last time: nothing new to read, whether it was shown, refused or is
        // still being read.
        if (path == FFilePath && info.lastModified() == FFileTime && info.size() == FFileSize && !otherBook) {
            // Here the book stands in for a refused file, and its figures may have changed with
            // the tiles. While a file is being read the reload is left out, as the answer will
            // replace the page anyway.
            if (FKind == TKind::Book && !FReading)
                FBrowser->reload();
            return;
        }
        FFilePath = path;
        FFileTime = info.lastModified();
        FFileSize = info.size();
        QString why;
        // True also when a compiled file has only begun to be read; a later failure reaches
        // FileRefused from the worker's answer.
        if (ShowFile(path, &why)) {
            FFileNotice.clear();
            return;
        }
        FileRefused(why);
        return;
    }
    // A compiled file still being read is of no interest any more.
    ++FRequest;
    FReading = false;
    // Worked out before FFilePath is cleared: a book standing in for a refused file has a path,
    // and must be opened afresh to lose its notice. A book opened for its own sake is only
    // reloaded, so the player stays on the same page.
    const bool wasBook = FKind == TKind::Book && FFilePath.isEmpty() && FBrowser->source().isValid() && !otherBook;
    FFilePath.clear();
    FFileSize = -1;
    if (wasBook)
        FBrowser->reload();
    else
        ShowBook(QString());
}

void TfrmHelp::FileRefused(const QString &why)
{
    // Both texts go in with one call of arg, so a "%2" in the file name is not taken for the
    // second gap.
    FFileNotice = QString::fromUtf8(FBook.Words().FileNotice).arg(QFileInfo(FFilePath).fileName(), why);
    ShowBook(FFileNotice);
}

void TfrmHelp::ReadChmAside(const QByteArray &image)
{
    // A damaged file may keep the child that unpacks it busy until its time is up: the wait for
    // it runs on a thread of its own, and the window goes on answering meanwhile.
    struct TResult {
        TChmArchive Archive;
        QString Why;
        bool Ok = false;
    };
    // Shared by the worker and the answer below, so it lives until the last of them is gone, even
    // when the window closes first.
    auto result = std::make_shared<TResult>();
    QThread *worker = QThread::create([image, result] { result->Ok = ReadChmImage(image, result->Archive, &result->Why); });
    // Each new request takes the next number. If file 5 is still being read when the player opens
    // another help, FRequest becomes 6 and the answer to 5 is dropped when it comes.
    const quint64 request = ++FRequest;
    FReading = true;
    // Gone with this window, the answer is dropped; the thread object always goes when done.
    connect(worker, &QThread::finished, this, [this, result, request] {
        // Runs in the window's thread after the worker has finished, so the result needs no lock.
        if (request != FRequest)
            return;
        FReading = false;
        if (result->Ok)
            ShowChm(std::move(result->Archive));
        else
            FileRefused(result->Why);
    });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    const QString reading = QStringLiteral("Reading the help file %1 …").arg(QFileInfo(FFilePath).fileName());
    // A page already open stays usable meanwhile, with its own FKind and archive; only a window
    // with no page yet gets the book to fill it.
    if (FBrowser->source().isValid())
        SetNotice(reading);
    else
        ShowBook(reading);
    // Started only after both connections are made, so that finished cannot be missed.
    worker->start();
}

void TfrmHelp::ShowBook(const QString &notice)
{
    // Must come first: SetContents and Start turn addresses into book pages by FKind.
    FKind = TKind::Book;
    FArchive = TChmArchive();
    FFolder.clear();
    FTitle = QString::fromUtf8(FBook.Words().Title);
    SetNotice(notice);
    SetContents(ParseSitemap(QString::fromUtf8(FBook.File(THelpBook::ContentsFile(FBook.Language())))));
    Start(THelpBook::Home(FBook.Language()));
}

// On false the shown help is left as it was and the caller turns to FileRefused; on true either
// the page is open or a compiled file is being read.
bool TfrmHelp::ShowFile(const QString &path, QString *why)
{
    // A compiled file still being read is of no interest any more.
    ++FRequest;
    FReading = false;
    // Read through the reader that never waits on a pipe, once for both kinds.
    QByteArray whole;
    if (ReadRegularFile(path, TChmLimits().MaxFileBytes, whole, why) != TFileRead::Ok)
        return false;
    const QString suffix = QFileInfo(path).suffix().toLower();
    const QByteArray lowerHead = whole.left(1024).toLower();
    // Either the signature or the suffix is enough. A ".chm" without the signature still goes to
    // the archive reader, whose own reason then appears in the notice.
    if (whole.startsWith("ITSF") || suffix == QLatin1String("chm")) {
        ReadChmAside(whole);
        return true;
    }
    // A file with another suffix, or none, passes when one of these marks is within its first 1024
    // bytes.
    const bool html = suffix == QLatin1String("htm") || suffix == QLatin1String("html") || suffix == QLatin1String("xhtml")
        || lowerHead.contains("<html") || lowerHead.contains("<!doctype html");
    if (!html) {
        if (why)
            *why = QStringLiteral("it is neither an HTML page nor compiled help");
        return false;
    }
    const QFileInfo info(path);
    FKind = TKind::HtmlFile;
    FArchive = TChmArchive();
    // The canonical folder, with links resolved, because InternalUrl and Load compare paths with
    // it by their beginning.
    FFolder = info.canonicalPath();
    FTitle = info.fileName();
    SetNotice(QString());
    // A single page has no contents of its own to list.
    SetContents({});
    // The text read above served only to tell the kind; the browser gets the page through Load,
    // under the page limit.
    Start(QUrl::fromLocalFile(info.canonicalFilePath()));
    return true;
}

void TfrmHelp::ShowChm(TChmArchive archive)
{
    // Read before the archive is moved away below.
    const std::vector<TSitemapEntry> contents = ParseSitemap(DecodeHelpText(archive.File(archive.ContentsFile)));
    FKind = TKind::Chm;
    FArchive = std::move(archive);
    FFolder.clear();
    FTitle = FArchive.Title.isEmpty() ? QFileInfo(FFilePath).fileName() : FArchive.Title;
    // The start page: the one the file names, else the first of its contents, else its first page.
    QUrl home = FArchive.DefaultTopic.isEmpty() ? QUrl() : UrlOfLocal(FArchive.DefaultTopic);
    // Goes through the tree from the top, each entry before its children, and stops at the first
    // page the archive really holds. An entry whose page is missing is passed over and its
    // children are tried.
    std::function<void(const std::vector<TSitemapEntry> &)> firstPage = [&](const std::vector<TSitemapEntry> &entries) {
        for (const TSitemapEntry &e : entries) {
            if (home.isValid())
                return;
            const QUrl url = UrlOfLocal(e.Local);
            if (url.isValid() && FArchive.Contains(url.path()))
                home = url;
            else
                firstPage(e.Children);
        }
    };
    firstPage(contents);
    if (!home.isValid()) {
        for (const QString &p : FArchive.Paths()) {
            if (p.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive) || p.endsWith(QLatin1String(".html"), Qt::CaseInsensitive)) {
                home = UrlOfLocal(p);
                break;
            }
        }
    }
    SetNotice(QString());
    SetContents(contents);
    Start(home);
}

void TfrmHelp::Start(const QUrl &home)
{
    FHome = home;
    // A help without contents, such as a single HTML page, gets the whole width for the page.
    FContents->setVisible(FContents->topLevelItemCount() > 0);
    FBrowser->clearHistory();
    FBrowser->setSource(home);
    // A new book starts a new history: the first page has nothing behind it.
    FBrowser->clearHistory();
    // Called directly so that title and selection fit the new help even if setSource gave no
    // signal.
    SourceChanged(FBrowser->source());
}

// FKind must already be that of the new help, since the entries' addresses are worked out here.
void TfrmHelp::SetContents(const std::vector<TSitemapEntry> &entries)
{
    FContents->clear();
    int budget = kMaxContentsItems;
    AddContents(nullptr, entries, budget);
    // Opens the top entries only; deeper levels stay closed.
    FContents->expandToDepth(0);
}

// The budget is passed by reference through all levels, so entries are added in reading order
// until it is used up; what follows is left out.
void TfrmHelp::AddContents(QTreeWidgetItem *parent, const std::vector<TSitemapEntry> &entries, int &budget)
{
    for (const TSitemapEntry &e : entries) {
        if (budget-- <= 0)
            return;
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(FContents);
        item->setText(0, e.Name);
        item->setToolTip(0, e.Name);
        const QUrl url = UrlOfLocal(e.Local);
        if (url.isValid())
            item->setData(0, Qt::UserRole, url);
        AddContents(item, e.Children, budget);
    }
}

// Turns an address from a contents list, or the start page a compiled file names, into one that
// Load understands. An invalid address means there is no such page.
QUrl TfrmHelp::UrlOfLocal(const QString &local) const
{
    if (local.trimmed().isEmpty())
        return QUrl();
    switch (FKind) {
    case TKind::Book:
        return InternalUrl(THelpBook::Home(FBook.Language()).resolved(QUrl(local.trimmed())));
    case TKind::Chm: {
        QString path = local.trimmed();
        // "ms-its:file.chm::/page.htm" and the like name a page of this file after the "::".
        const qsizetype inside = path.indexOf(QLatin1String("::"));
        if (inside >= 0)
            path = path.mid(inside + 2);
        // For "ms-its:a.chm::/dir/page.htm#top" the path is by now "/dir/page.htm#top": "top"
        // becomes the fragment and "/dir/page.htm" goes to NormalPath.
        const QString fragment = path.section(QLatin1Char('#'), 1);
        path = TChmArchive::NormalPath(path.section(QLatin1Char('#'), 0, 0));
        if (path.isEmpty())
            return QUrl();
        QUrl url;
        // Put together from parts and not parsed, so that a "?" in the path is not taken for the
        // start of a query.
        url.setScheme(kChmScheme);
        url.setPath(path);
        if (!fragment.isEmpty())
            url.setFragment(fragment);
        return url;
    }
    case TKind::HtmlFile:
        // The slash at the end matters: without it "a.htm" read against "/help/en" would give
        // "/help/a.htm".
        return InternalUrl(QUrl::fromLocalFile(FFolder + QLatin1Char('/')).resolved(QUrl(local.trimmed())));
    }
    return QUrl();
}

// Decides what belongs to the help being shown. Links, contents and resources all pass here, and
// an invalid address means outside.
QUrl TfrmHelp::InternalUrl(const QUrl &url) const
{
    if (!url.isValid())
        return QUrl();
    switch (FKind) {
    case TKind::Book:
        return THelpBook::InBook(url) ? url : QUrl();
    case TKind::Chm: {
        if (url.scheme() == kChmScheme)
            return url;
        const QString text = url.toString();
        const qsizetype inside = text.indexOf(QLatin1String("::"));
        const QString scheme = url.scheme().toLower();
        // The file name before the "::" is not looked at: "ms-its:other.chm::/page.htm" gives
        // "/page.htm" of the open file. The "::" is left in the text for UrlOfLocal to cut off.
        if (inside >= 0 && (scheme == QLatin1String("ms-its") || scheme == QLatin1String("mk") || scheme == QLatin1String("its")))
            return UrlOfLocal(text.mid(inside));
        return QUrl();
    }
    case TKind::HtmlFile: {
        if (!url.isLocalFile())
            return QUrl();
        // Only pages in the help file's own folder and below; the name itself need not exist yet.
        const QString path = QDir::cleanPath(url.toLocalFile());
        // Compared with the slash, so that "/help/enx/a.htm" does not count as inside "/help/en";
        // cleanPath has already worked out any "..".
        return path.startsWith(FFolder + QLatin1Char('/')) ? url : QUrl();
    }
    }
    return QUrl();
}

// A page that cannot be had is answered with a page saying so; a missing picture or style sheet
// gives an empty variant.
QVariant TfrmHelp::Load(int type, const QUrl &url) const
{
    const bool page = type == QTextDocument::HtmlResource;
    if (FKind == TKind::Book && THelpBook::IsPictureUrl(url)) {
        const QImage picture = FBook.Picture(url);
        return picture.isNull() ? QVariant() : QVariant(picture);
    }
    const QUrl inside = InternalUrl(url);
    if (!inside.isValid())
        return page ? QVariant(MissingPage(url)) : QVariant();
    QByteArray bytes;
    switch (FKind) {
    case TKind::Book:
        if (page) {
            // Only a null string means no such page; an empty one is shown as it is.
            const QString text = FBook.Page(inside);
            return text.isNull() ? QVariant(MissingPage(url)) : QVariant(text);
        }
        bytes = FBook.File(inside);
        break;
    case TKind::Chm:
        bytes = FArchive.File(inside.path());
        break;
    case TKind::HtmlFile: {
        // Empty when the file does not exist, which ends in MissingPage for a page.
        const QString path = QFileInfo(inside.toLocalFile()).canonicalFilePath();
        // Links may lead out of the folder on the way; what is read must lie inside it.
        if (path.isEmpty() || !path.startsWith(FFolder + QLatin1Char('/')))
            break;
        ReadRegularFile(path, kMaxResourceBytes, bytes);
        break;
    }
    }
    if (!page)
        return bytes.isEmpty() ? QVariant() : QVariant(bytes);
    if (bytes.isEmpty())
        return QVariant(MissingPage(url));
    if (bytes.size() > kMaxPageBytes)
        return QVariant(TooLargePage());
    return QVariant(DecodeHelpText(bytes));
}

void TfrmHelp::OpenLink(const QUrl &url)
{
    // The link is tried as a help address first; only one that lies outside can go to another
    // program.
    const QUrl inside = InternalUrl(url.isRelative() ? FBrowser->Base().resolved(url) : url);
    if (inside.isValid()) {
        FBrowser->setSource(inside);
        return;
    }
    // Only what the player asked for by a click leaves the help, and only to a browser or mailer.
    if (!IsExternal(url))
        return;
    // The host's own way of opening addresses goes before the desktop's.
    if (FHost.OpenAddress)
        FHost.OpenAddress(url.toString(QUrl::FullyEncoded));
    else
        QDesktopServices::openUrl(url);
}

// Fragments and queries do not count, so a jump within a page keeps its entry selected. In a
// compiled file case does not count either: "/Page.htm#a" and "/page.htm" are the same page.
bool TfrmHelp::SamePage(const QUrl &a, const QUrl &b) const
{
    const QUrl x = a.adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery);
    const QUrl y = b.adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery);
    if (FKind == TKind::Chm)
        return x.scheme() == y.scheme() && x.path().compare(y.path(), Qt::CaseInsensitive) == 0;
    return x == y;
}

void TfrmHelp::SourceChanged(const QUrl &url)
{
    const QString page = FBrowser->documentTitle().trimmed();
    // With the title "Help" a page "Scoring" gives "Help – Scoring"; a page without a title, or
    // with the same one, gives "Help" alone.
    setWindowTitle(page.isEmpty() || page == FTitle ? FTitle : FTitle + QStringLiteral(" – ") + page);
    // The contents list follows the page, without opening it again.
    FSyncing = true;
    QTreeWidgetItem *match = nullptr;
    // The first entry in tree order wins when several lead to the same page.
    for (QTreeWidgetItemIterator it(FContents); *it && !match; ++it)
        if (SamePage((*it)->data(0, Qt::UserRole).toUrl(), url))
            match = *it;
    if (match) {
        FContents->setCurrentItem(match);
        FContents->scrollToItem(match);
    } else {
        FContents->clearSelection();
    }
    FSyncing = false;
}

// Escape arrives here only when the child with the focus has not used it.
void TfrmHelp::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace plk
