// The designer's window driven as a user drives it: fields typed into, files opened, pictures and
// sounds imported, saves that work and saves that fail. Nothing modal opens: the window's ask and
// tell hooks are replaced by the fixture.

#include "designer/DesignerWindow.h"
#include "designer/NewFrom.h"
#include "designer/PreviewBoard.h"
#include "designer/RecentFiles.h"
#include "engine/Stein.h"
#include "gametype/GameType.h"
#include "platform/FileRead.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <sys/resource.h>
#include <csignal>
#include <functional>
#include <memory>

using namespace plk;

namespace {

QByteArray FileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A picture of w x h in distinct colours per tile-wide stripe, so cutting and order show.
QImage Stripes(int w, int h, int stripe, bool transparentCorner = false)
{
    QImage img(w, h, QImage::Format_ARGB32);
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            img.setPixel(x, y, qRgb(40 * (x / stripe) % 256, 200, 30));
    if (transparentCorner)
        img.setPixel(0, 0, qRgba(0, 0, 0, 0));
    return img;
}

QByteArray Encoded(const QImage &img, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, format);
    return bytes;
}

// A short, real RIFF WAVE image: 8-bit mono silence.
QByteArray Wave(int samples = 800)
{
    QByteArray w;
    auto u32 = [&](quint32 v) { for (int i = 0; i < 4; ++i) w += char((v >> (8 * i)) & 0xFF); };
    auto u16 = [&](quint16 v) { w += char(v & 0xFF); w += char(v >> 8); };
    w += "RIFF";
    u32(36 + samples);
    w += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(8000);
    u16(1);
    u16(8);
    w += "data";
    u32(samples);
    w += QByteArray(samples, char(0x80));
    return w;
}

// A PNG whose header claims a picture of w x h and holds no pixels at all.
QByteArray PngClaiming(quint32 w, quint32 h)
{
    auto be = [](quint32 v) {
        const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        return QByteArray(bytes, 4);
    };
    auto crc = [](const QByteArray &data) {
        quint32 c = 0xFFFFFFFFu;
        for (char ch : data) {
            c ^= quint8(ch);
            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return ~c;
    };
    auto chunk = [&](const QByteArray &type, const QByteArray &data) {
        return be(quint32(data.size())) + type + data + be(crc(type + data));
    };
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + chunk("IHDR", be(w) + be(h) + QByteArray("\x08\x02\x00\x00\x00", 5))
        + chunk("IEND", QByteArray());
}

// A tile whose click removes something, or none.
TStein *PlayableTile(TSpielfeld *board)
{
    for (TStein *t : board->Children())
        if (!board->RemovedByClick(t).empty())
            return t;
    return nullptr;
}

const QString kSvg = QStringLiteral(
    "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
    "<circle cx='50' cy='50' r='40' fill='#2060ff'/></svg>");

QString Shipped(const QString &name)
{
    return QStringLiteral(PLK_SHIPPED_GAMES "/") + name;
}

} // namespace

class TstDesignerWindow : public QObject {
    Q_OBJECT

    QTemporaryDir FDir;
    std::unique_ptr<TDesignerWindow> FWindow;
    QStringList FErrors;
    int FConfirmations = 0;
    bool FAcceptScaling = true;

    QString Path(const QString &name) const { return FDir.filePath(name); }
    template <class T> T *Child(const char *name) const
    {
        T *w = FWindow->findChild<T *>(QLatin1String(name));
        if (!w)
            qFatal("no widget %s", name);
        return w;
    }
    const TGameTypeFile &Doc() const { return FWindow->Document()->Doc(); }
    bool FRecentHas(const QString &path)
    {
        return TRecentFiles(Path(QStringLiteral("recent.txt"))).Load().value(0) == QFileInfo(path).absoluteFilePath();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(FDir.isValid());
        qputenv("XDG_CONFIG_HOME", Path(QStringLiteral("config")).toUtf8());
        qputenv("SDL_AUDIODRIVER", "dummy");
        // Files the imports and opens below use.
        WriteBytes(Path(QStringLiteral("strip.png")), Encoded(Stripes(75, 25, 25), "PNG"));
        WriteBytes(Path(QStringLiteral("square50.png")), Encoded(Stripes(50, 50, 50), "PNG"));
        WriteBytes(Path(QStringLiteral("wide100x50.png")), Encoded(Stripes(100, 50, 50), "PNG"));
        WriteBytes(Path(QStringLiteral("tile.bmp")), Encoded(Stripes(25, 25, 25).convertToFormat(QImage::Format_RGB32), "BMP"));
        WriteBytes(Path(QStringLiteral("pair.jpg")), Encoded(Stripes(50, 25, 25).convertToFormat(QImage::Format_RGB32), "JPEG"));
        WriteBytes(Path(QStringLiteral("ball.svg")), kSvg.toUtf8());
        WriteBytes(Path(QStringLiteral("corner.png")), Encoded(Stripes(25, 25, 25, true), "PNG"));
        WriteBytes(Path(QStringLiteral("garbage.png")), QByteArray("\x89PNG\r\n\x1A\n", 8) + QByteArray(300, 'x'));
        const QByteArray png = Encoded(Stripes(200, 200, 20), "PNG");
        WriteBytes(Path(QStringLiteral("cut.png")), png.left(png.size() / 2));
        WriteBytes(Path(QStringLiteral("notasvg.svg")), "<svg this is not xml");
        WriteBytes(Path(QStringLiteral("huge.png")), PngClaiming(60000, 60000));
        WriteBytes(Path(QStringLiteral("sound.wav")), Wave());
        WriteBytes(Path(QStringLiteral("sound.mp3")), QByteArray("ID3\x03\x00", 5) + QByteArray(500, '\x11'));
        WriteBytes(Path(QStringLiteral("background.png")), Encoded(Stripes(200, 300, 10), "PNG"));
        QVERIFY(QDir(FDir.path()).mkdir(QStringLiteral("folder.plk")));
        const QByteArray zovoz = FileBytes(Shipped(QStringLiteral("ZovozUvid.plk")));
        QVERIFY(zovoz.size() > 1000);
        WriteBytes(Path(QStringLiteral("cut.plk")), zovoz.left(zovoz.size() - 700));
        WriteBytes(Path(QStringLiteral("version2.plk")), QByteArray("\x19\0\0\0PlinkoraNG-Datei.Version2", 29));
    }

    void init()
    {
        FWindow = std::make_unique<TDesignerWindow>(Path(QStringLiteral("recent.txt")));
        FErrors.clear();
        FConfirmations = 0;
        FAcceptScaling = true;
        FWindow->ShowError = [this](const QString &m) { FErrors << m; };
        FWindow->ConfirmScaling = [this](const QString &, const TTileCut &) {
            ++FConfirmations;
            return FAcceptScaling;
        };
        FWindow->AskSaveChanges = [] { return int(QMessageBox::Discard); };
        FWindow->Preview()->SetAnimationInterval(0);
        FWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(FWindow.get()));
    }

    void cleanup()
    {
        // The board must have returned from its deal before it goes.
        QTRY_VERIFY(!FWindow->Preview()->Busy());
        FWindow.reset();
    }

    // Open a shipped game type, change it through the form, save with Ctrl+S: the game reads
    // the changes back, the window no longer counts them as unsaved, and the preview deals the
    // changed board and plays a click.
    void openEditSave()
    {
        const QString path = Path(QStringLiteral("edited.plk"));
        QVERIFY(QFile::copy(Shipped(QStringLiteral("ZovozUvid.plk")), path));
        QVERIFY(FWindow->OpenFile(path));
        QVERIFY(FWindow->windowTitle().contains(QLatin1String("edited.plk")));
        QVERIFY(!FWindow->isWindowModified());
        const TGameTypeFile opened = Doc();

        auto *description = Child<QLineEdit>("editDescription");
        description->selectAll();
        QTest::keyClicks(description, QStringLiteral("Dug up again"));
        Child<QSpinBox>("spinColumns")->setValue(opened.Columns + 3);
        Child<QCheckBox>("chkAction4")->click();
        QVERIFY(FWindow->isWindowModified());

        QTest::keyClick(FWindow.get(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY2(FErrors.isEmpty(), qPrintable(FErrors.join('\n')));
        QVERIFY(!FWindow->isWindowModified());

        TGameTypeFile saved;
        QString error;
        QVERIFY2(LoadGameTypeFile(path, saved, &error), qPrintable(error));
        QCOMPARE(saved.Beschreibung, QStringLiteral("Dug up again"));
        QCOMPARE(saved.Columns, opened.Columns + 3);
        QCOMPARE(bool(saved.ActionTiles.ActionTypes & 0x10), !(opened.ActionTiles.ActionTypes & 0x10));
        QCOMPARE(saved.GameName, opened.GameName);
        // The game itself takes the file, not its default game in its place.
        TGameType game(nullptr, QStringLiteral("[New]"), FDir.path() + QLatin1Char('/'));
        game.ReadGameFileBytes(FileBytes(path));
        QCOMPARE(game.GameName(), opened.GameName);
        QCOMPARE(game.Columns(), opened.Columns + 3);
        QCOMPARE(game.Beschreibung(), QStringLiteral("Dug up again"));
        QVERIFY(FRecentHas(path));

        // The preview follows: a board of the new width, and a click on a group takes it away.
        TPreviewBoard *preview = FWindow->Preview();
        QTRY_VERIFY(preview->Board() && preview->Board()->Columns() == opened.Columns + 3 && !preview->Busy());
        TSpielfeld *board = preview->Board();
        const int before = board->StonesLeft();
        TStein *target = PlayableTile(board);
        QVERIFY(target);
        QTest::mouseClick(preview, Qt::LeftButton, {}, target->BoundsRect().center());
        QTRY_VERIFY(!preview->Busy());
        QVERIFY(board->StonesLeft() < before);
    }

    // The board plays a move in an event loop of its own, during which the user may edit on
    // and even close the window: the preview waits for the move to end before it deals the
    // changed game type, and the window closes only then.
    void previewWaitsForTheMove()
    {
        TPreviewBoard *preview = FWindow->Preview();
        QTRY_VERIFY(preview->Board() && !preview->Busy());
        preview->SetAnimationInterval(20); // real steps, so the move takes a while
        TSpielfeld *board = preview->Board();
        TStein *target = PlayableTile(board);
        QVERIFY(target);
        bool editedDuringMove = false;
        QTimer::singleShot(5, this, [&] {
            editedDuringMove = preview->Busy() && preview->Board() == board;
            Child<QSpinBox>("spinRows")->setValue(7);
            preview->ShowGameType(WriteGameTypeFile(Doc()));
            FWindow->close();
            QVERIFY(FWindow->isVisible()); // not while the move runs
        });
        QTest::mouseClick(preview, Qt::LeftButton, {}, target->BoundsRect().center());
        QVERIFY(editedDuringMove);
        QTRY_VERIFY(!FWindow->isVisible());
        QVERIFY(preview->Board() && !preview->Busy());
        QCOMPARE(preview->Board()->Rows(), 7);
    }

    // Every kind of edit is one step back and one step forward: undo gives the document it
    // changed, redo the changed one, and the unsaved mark follows.
    void undoRedo_data()
    {
        QTest::addColumn<int>("edit");
        const char *names[] = {"typing a name",   "rows",          "tile width",       "draw type",
                               "no bg colour",    "action type",   "web address",      "sound",
                               "background",      "tile import",   "tile removal",     "animation flag",
                               "background kind", "default flag",  "animation frames", "tile moved",
                               "tiles fitted"};
        for (int i = 0; i < int(std::size(names)); ++i)
            QTest::newRow(names[i]) << i;
    }

    void undoRedo()
    {
        QFETCH(int, edit);
        const std::function<void()> edits[] = {
            [&] { QTest::keyClicks(Child<QLineEdit>("editName"), QStringLiteral("abc")); },
            [&] { Child<QSpinBox>("spinRows")->setValue(17); },
            [&] { Child<QSpinBox>("spinTileWidth")->setValue(31); },
            [&] { auto *c = Child<QComboBox>("comboDrawType"); c->setCurrentIndex(1 - c->currentIndex()); },
            [&] { Child<QCheckBox>("chkBgColorNone")->click(); },
            [&] { Child<QCheckBox>("chkAction2")->click(); },
            [&] { QTest::keyClicks(Child<QLineEdit>("editWebScore"), QStringLiteral("https://x.example/")); },
            [&] { QVERIFY(FWindow->ImportSound(3, Path(QStringLiteral("sound.wav")))); },
            [&] { QVERIFY(FWindow->ImportBackground(Path(QStringLiteral("background.png")))); },
            [&] { QVERIFY(FWindow->ImportPictures({Path(QStringLiteral("strip.png"))}, false, 1)); },
            [&] { Child<QListWidget>("listTiles")->setCurrentRow(2); Child<QPushButton>("bttTilesRemove")->click(); },
            [&] { Child<QCheckBox>("chkAnimateRemoval")->click(); },
            [&] { auto *c = Child<QComboBox>("comboBackgroundKind"); c->setCurrentIndex(1 - c->currentIndex()); },
            [&] { Child<QCheckBox>("chkDefault")->click(); },
            [&] { Child<QSpinBox>("spinAnimationFrames")->setValue(6); },
            [&] { Child<QListWidget>("listTiles")->setCurrentRow(0); Child<QPushButton>("bttTilesRight")->click(); },
            [&] {
                // Three steps for the user (width, height, fit), grouped here so that the
                // table's one-step check holds; the fit must leave every tile at the new size.
                FWindow->Document()->UndoStack()->beginMacro(QStringLiteral("bigger tiles"));
                Child<QSpinBox>("spinTileWidth")->setValue(32);
                Child<QSpinBox>("spinTileHeight")->setValue(32);
                Child<QPushButton>("bttTilesFit")->click();
                FWindow->Document()->UndoStack()->endMacro();
                for (const QImage &tile : Doc().TileImages())
                    QCOMPARE(tile.size(), QSize(32, 32));
                QVERIFY(!HasErrors(FWindow->Problems()));
            },
        };
        const TGameTypeFile before = Doc();
        QUndoStack *stack = FWindow->Document()->UndoStack();
        edits[edit]();
        QVERIFY(FErrors.isEmpty());
        QCOMPARE(stack->count(), 1); // typing a whole word is one step too
        const TGameTypeFile after = Doc();
        QVERIFY(!CompareGameTypeFiles(before, after).isEmpty());
        QVERIFY(FWindow->isWindowModified());

        stack->undo();
        QCOMPARE(CompareGameTypeFiles(before, Doc()), QString());
        QCOMPARE(Doc().Records, before.Records);
        QVERIFY(!FWindow->isWindowModified());
        stack->redo();
        QCOMPARE(CompareGameTypeFiles(after, Doc()), QString());
        QCOMPARE(Doc().Records, after.Records);
        QVERIFY(FWindow->isWindowModified());
        // The form shows what the document holds after the redo.
        QCOMPARE(Child<QLineEdit>("editName")->text(), Doc().GameName);
        QCOMPARE(Child<QSpinBox>("spinRows")->value(), Doc().Rows);
        QCOMPARE(Child<QListWidget>("listTiles")->count() >= Doc().TileImages().size(), true);
    }

    // Pictures come in as the game would cut them; a picture of the wrong size is shown scaled
    // and taken only when confirmed; the key colour stands for transparency both ways.
    void importPictures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("added"); // -1: refused with a message naming the file
        QTest::addColumn<int>("confirmations");

        QTest::newRow("strip of three") << "strip.png" << true << 3 << 0;
        QTest::newRow("bitmap tile") << "tile.bmp" << true << 1 << 0;
        QTest::newRow("jpeg pair") << "pair.jpg" << true << 2 << 0;
        QTest::newRow("svg drawn at tile size") << "ball.svg" << true << 1 << 0;
        QTest::newRow("square scaled") << "square50.png" << true << 1 << 1;
        QTest::newRow("wide scaled to two") << "wide100x50.png" << true << 2 << 1;
        QTest::newRow("scaling declined") << "square50.png" << false << 0 << 1;
        QTest::newRow("transparent corner") << "corner.png" << true << 1 << 0;
        QTest::newRow("garbage") << "garbage.png" << true << -1 << 0;
        QTest::newRow("cut png") << "cut.png" << true << -1 << 0;
        QTest::newRow("broken svg") << "notasvg.svg" << true << -1 << 0;
        QTest::newRow("huge claimed size") << "huge.png" << true << -1 << 0;
        QTest::newRow("a sound") << "sound.wav" << true << -1 << 0;
        QTest::newRow("missing") << "nothing.png" << true << -1 << 0;
    }

    void importPictures()
    {
        QFETCH(QString, file);
        QFETCH(bool, accept);
        QFETCH(int, added);
        QFETCH(int, confirmations);
        FAcceptScaling = accept;
        const QList<QImage> before = Doc().TileImages();
        const bool ok = FWindow->ImportPictures({Path(file)}, false);
        QCOMPARE(FConfirmations, confirmations);
        const QList<QImage> after = Doc().TileImages();
        if (added < 0) {
            QVERIFY(!ok);
            QCOMPARE(FErrors.size(), 1);
            QVERIFY2(FErrors.first().contains(file), qPrintable(FErrors.first()));
            QCOMPARE(after.size(), before.size());
            return;
        }
        QCOMPARE(ok, added > 0);
        QCOMPARE(after.size(), before.size() + added);
        for (qsizetype i = before.size(); i < after.size(); ++i)
            QCOMPARE(after[i].size(), QSize(Doc().Steinbreite, Doc().Steinhoehe));
        if (file == QLatin1String("strip.png")) {
            // Left to right, the stripes' colours in order.
            for (int i = 0; i < 3; ++i)
                QCOMPARE(qRed(after[before.size() + i].pixel(10, 10)), 40 * i);
        }
        if (file == QLatin1String("corner.png")) {
            const QImage &tile = after.last();
            QCOMPARE(tile.pixel(0, 0) | 0xFF000000u, 0xFFFF00FFu);
            QCOMPARE(qAlpha(ShowKeyTransparent(tile).pixel(0, 0)), 0);
            QCOMPARE(qAlpha(ShowKeyTransparent(tile).pixel(5, 5)), 255);
        }
        if (file == QLatin1String("ball.svg")) {
            const QImage &tile = after.last();
            QCOMPARE(tile.pixel(0, 0) | 0xFF000000u, 0xFFFF00FFu); // outside the circle
            QCOMPARE(qBlue(tile.pixel(12, 12)), 0xFF);
        }
        // What the game reads back from the saved bytes holds the same tiles.
        TGameType game(nullptr, QStringLiteral("[New]"), FDir.path() + QLatin1Char('/'));
        game.ReadGameFileBytes(WriteGameTypeFile(Doc()));
        QCOMPARE(game.BallsList().Count(), int(after.size()));
        QCOMPARE(game.BallsList().GetImage(int(after.size()) - 1), after.last().convertToFormat(QImage::Format_RGB32));
    }

    // A file that cannot be used is named in a clear message, and the document open stays as it
    // was, unsaved changes included.
    void hostileFilesKeepDocument_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("file");
        QTest::newRow("cut game type") << "open" << "cut.plk";
        QTest::newRow("other version") << "open" << "version2.plk";
        QTest::newRow("folder") << "open" << "folder.plk";
        QTest::newRow("missing") << "open" << "missing.plk";
        QTest::newRow("picture as game type") << "open" << "strip.png";
        QTest::newRow("mp3 as sound") << "sound" << "sound.mp3";
        QTest::newRow("picture as sound") << "sound" << "strip.png";
        QTest::newRow("garbage background") << "background" << "garbage.png";
    }

    void hostileFilesKeepDocument()
    {
        QFETCH(QString, kind);
        QFETCH(QString, file);
        QTest::keyClicks(Child<QLineEdit>("editName"), QStringLiteral("Kept"));
        const TGameTypeFile before = Doc();
        const int steps = FWindow->Document()->UndoStack()->count();
        const QString fileName = FWindow->Document()->FileName();
        bool ok = true;
        if (kind == QLatin1String("open"))
            ok = FWindow->OpenFile(Path(file));
        else if (kind == QLatin1String("sound"))
            ok = FWindow->ImportSound(0, Path(file));
        else
            ok = FWindow->ImportBackground(Path(file));
        QVERIFY(!ok);
        QCOMPARE(FErrors.size(), 1);
        QVERIFY2(FErrors.first().contains(file), qPrintable(FErrors.first()));
        QCOMPARE(CompareGameTypeFiles(before, Doc()), QString());
        QCOMPARE(FWindow->Document()->UndoStack()->count(), steps);
        QCOMPARE(FWindow->Document()->FileName(), fileName);
        QVERIFY(FWindow->isWindowModified());
    }

    // A save that fails (here: the disk refuses to hold the new file, like a full disk) or that
    // the checks refuse leaves the old file byte for byte and the document open and unsaved.
    void failedSaveKeepsOldFile_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::newRow("disk full") << "disk";
        QTest::newRow("errors in the checks") << "errors";
    }

    void failedSaveKeepsOldFile()
    {
        QFETCH(QString, cause);
        const QString path = Path(QStringLiteral("kept-%1.plk").arg(cause));
        QVERIFY(FWindow->SaveTo(path));
        const QByteArray old = FileBytes(path);
        QVERIFY(!old.isEmpty());
        if (cause == QLatin1String("disk")) {
            // Some megabytes of sound make the new file larger than the limit set below.
            QByteArray big = Wave(4 * 1024 * 1024);
            WriteBytes(Path(QStringLiteral("big.wav")), big);
            QVERIFY(FWindow->ImportSound(1, Path(QStringLiteral("big.wav"))));
        } else {
            // More tiles than the game deals.
            Child<QSpinBox>("spinColumns")->setValue(5000);
            Child<QSpinBox>("spinRows")->setValue(5000);
            QVERIFY(HasErrors(FWindow->Problems()));
        }
        const TGameTypeFile edited = Doc();
        QVERIFY(FWindow->isWindowModified());

        rlimit saved{};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
        if (cause == QLatin1String("disk")) {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit small = saved;
            small.rlim_cur = rlim_t(old.size() + 4096);
            QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
        }
        const bool ok = FWindow->SaveTo(path);
        QVERIFY(setrlimit(RLIMIT_FSIZE, &saved) == 0);

        QVERIFY(!ok);
        QCOMPARE(FErrors.size(), 1);
        QVERIFY2(FErrors.first().contains(QFileInfo(path).fileName()), qPrintable(FErrors.first()));
        QCOMPARE(FileBytes(path), old);
        QCOMPARE(CompareGameTypeFiles(edited, Doc()), QString());
        QVERIFY(FWindow->isWindowModified());
        // No temporary file is left beside it.
        const QStringList left = QDir(FDir.path()).entryList({QStringLiteral("kept-%1*").arg(cause)}, QDir::Files | QDir::Hidden);
        QCOMPARE(left, QStringList{QFileInfo(path).fileName()});
        if (cause == QLatin1String("errors"))
            QCOMPARE(FWindow->focusWidget(), FWindow->FieldWidget(FWindow->Problems().first().Field));
    }

    // New from the default game and from a file: only name, size and colours change; every
    // colour gets a picture of its own, and the game reads the result as it is.
    void newFrom_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("colours");
        QTest::newRow("default, fewer colours") << "default" << 3;
        QTest::newRow("default, more colours") << "default" << 8;
        QTest::newRow("shipped file") << Shipped(QStringLiteral("ZovozUvid.plk")) << 4;
    }

    void newFrom()
    {
        QFETCH(QString, source);
        QFETCH(int, colours);
        TGameTypeFile from;
        if (source == QLatin1String("default"))
            from = DefaultGameDocument();
        else
            QVERIFY(LoadGameTypeFile(source, from));
        const TGameTypeFile doc = NewFromSource(from, QStringLiteral("Mine"), 6, 9, colours);
        QCOMPARE(doc.NrOfColors, colours);
        const QList<QImage> tiles = doc.TileImages();
        QCOMPARE(tiles.size(), from.TileImages().size() - qMin(from.NrOfColors, int(from.TileImages().size())) + colours);
        for (int a = 0; a < colours; ++a)
            for (int b = a + 1; b < colours; ++b)
                QVERIFY2(tiles[a] != tiles[b], qPrintable(QStringLiteral("colours %1 and %2 look alike").arg(a).arg(b)));
        QVERIFY(!HasErrors(CheckGameType(doc)));
        // Nothing the source had right goes wrong on the way (the animations of the action
        // tiles follow the colours' as their pictures do).
        QVERIFY2(CheckGameType(doc).size() <= CheckGameType(from).size(),
                 qPrintable(CheckGameType(doc).value(0).Message));
        TGameType game(nullptr, QStringLiteral("[New]"), FDir.path() + QLatin1Char('/'));
        game.ReadGameFileBytes(WriteGameTypeFile(doc));
        QCOMPARE(game.GameName(), QStringLiteral("Mine"));
        QCOMPARE(game.Rows(), 6);
        QCOMPARE(game.Columns(), 9);
        QCOMPARE(game.BallsList().Count(), int(tiles.size()));
        QCOMPARE(game.Steinbreite(), from.Steinbreite);
    }

    // The dialog as "--new-from FILE" opens it: it starts from the file, the answers make the
    // document, and the result counts as unsaved until it is saved.
    void newFromDialog()
    {
        bool answered = false;
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<TNewFromDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QCOMPARE(dialog->ColumnsSpin()->value(), 10); // the shipped file's
            dialog->NameEdit()->setText(QStringLiteral("Narrow"));
            dialog->ColumnsSpin()->setValue(5);
            dialog->ColorsSpin()->setValue(6);
            answered = true;
            dialog->accept();
        });
        FWindow->NewFrom(Shipped(QStringLiteral("ZovozUvid.plk")));
        QVERIFY(answered);
        QCOMPARE(Doc().GameName, QStringLiteral("Narrow"));
        QCOMPARE(Doc().Columns, 5);
        QCOMPARE(Doc().NrOfColors, 6);
        QVERIFY(FWindow->Document()->FileName().isEmpty());
        QVERIFY(FWindow->isWindowModified());
    }

    // The recent list is read as hostile: only sensible absolute paths, at most ten, newest first.
    void recentList()
    {
        const QString file = Path(QStringLiteral("hostile-recent.txt"));
        WriteBytes(file, QByteArray("relative.plk\n/ok/one.plk\n\x01/bad\x02.plk\n/ok/one.plk\n") + QByteArray(5000, 'x')
                             + "\n/ok/two.plk\n");
        TRecentFiles recent(file);
        QCOMPARE(recent.Load(), (QStringList{QStringLiteral("/ok/one.plk"), QStringLiteral("/ok/two.plk")}));
        for (int i = 0; i < 12; ++i)
            QVERIFY(recent.Add(QStringLiteral("/games/%1.plk").arg(i)));
        const QStringList list = recent.Load();
        QCOMPARE(list.size(), TRecentFiles::MaxEntries);
        QCOMPARE(list.first(), QStringLiteral("/games/11.plk"));
    }
};

QTEST_MAIN(TstDesignerWindow)
#include "tst_designerwindow.moc"
