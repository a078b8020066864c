#include "shell/MainForm.h"

#include "media/KeyColour.h"
#include "platform/Resources.h"
#include "platform/TextNumbers.h"
#include "shell/ImgRoutines.h"
#include "shell/PicPanel.h"

#include <QAction>
#include <QBitmap>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QToolButton>

#include <iterator>
#include <utility>

namespace plk {

const QColor kPanelColor(0x31, 0x6A, 0xC5);

QIcon ProgramIcon(const QString &name)
{
    QIcon icon;
    const QDir folder(QStringLiteral(":/plk/icons"));
    for (const QString &file : folder.entryList({name + QStringLiteral("-*.png")}, QDir::Files)) {
        // The @2x twins ("-16@2x.png") are added by the icon itself, and only on screens that
        // need them.
        if (file.contains(QLatin1Char('@')))
            continue;
        // The large pictures are the desktop entry's. An X window carries all its icon's sizes
        // in one request, and with 256 pixels that request outgrows what a server without big
        // requests accepts: the window would have no icon at all.
        const int side = QStringView(file).sliced(name.size() + 1).chopped(4).toInt();
        if (side > kWindowIconMaxSide)
            continue;
        icon.addFile(folder.filePath(file));
    }
    return icon;
}

namespace {

// The buttons, their names, glyph strips and widths in design units.
struct TButtonGlyph {
    QToolButton *TMainFormUi::*Button;
    const char *Name;
    const char *Glyph;
    int Width;
};
constexpr TButtonGlyph kButtons[] = {
    {&TMainFormUi::bttSelect, "bttSelect", "ICOSELECT", 25},
    {&TMainFormUi::bttNew, "bttNew", "ICONEW", 25},
    {&TMainFormUi::bttUndo, "bttUndo", "ICOUNDO", 25},
    {&TMainFormUi::bttShowScores, "bttShowScores", "ICOSCORE", 25},
    {&TMainFormUi::bttConfig, "bttConfig", "ICOCFG", 25},
    {&TMainFormUi::bttHelp, "bttHelp", "ICOHELP", 25},
    {&TMainFormUi::bttAbout, "bttAbout", "ICOABOUT", 25},
    {&TMainFormUi::bttQuit, "bttQuit", "ICOQUIT", 23},
    {&TMainFormUi::bttRedo, "bttRedo", "ICOREDO", 25},
    {&TMainFormUi::bttHint, "bttHint", "ICOHINT", 25},
};
// The buttons the window came with have their fixed places; those added since follow them where
// the window has room, in this order, and are hidden where it has none (their keys still work).
constexpr QToolButton *TMainFormUi::*kExtraButtons[] = {&TMainFormUi::bttRedo, &TMainFormUi::bttHint};
constexpr int kButtonWidth = 25;
constexpr int kButtonStep = 28;
constexpr int kButtonHeight = 28;
constexpr int kGlyphSide = 22;
constexpr int kTitlePixels = 16;
constexpr int kPointsPixels = 17;
// The bottom panel of the big window, and the small window's strip as one row.
constexpr int kStripHeight = 41;
// The small window's strip as two rows: the points, then the tiles from this line down.
constexpr int kStripSecondRow = 30;
constexpr int kStripTwoRowsHeight = 52;
// Room for the points left of the tiles (seven figures or a label's text).
constexpr int kPointsRoom = 90;
constexpr int kStonePitch = 40;

} // namespace

QIcon GlyphIcon(const QImage &strip)
{
    QIcon icon;
    if (strip.isNull())
        return icon;
    const int side = strip.height();
    auto glyph = [&](int n) {
        const QImage part = strip.copy(n * side, 0, side, side);
        QPixmap pm = QPixmap::fromImage(part);
        pm.setMask(QBitmap::fromImage(part.createMaskFromColor(part.pixel(0, side - 1), Qt::MaskInColor)));
        return pm;
    };
    icon.addPixmap(glyph(0), QIcon::Normal);
    if (strip.width() >= 2 * side)
        icon.addPixmap(glyph(1), QIcon::Disabled);
    if (strip.width() >= 3 * side)
        icon.addPixmap(glyph(2), QIcon::Active);
    return icon;
}

QIcon GlyphIcon(const QImage &strip, const QImage &strip2x, qreal zoom, qreal ratio)
{
    if ((zoom == 1 && ratio == 1) || strip.isNull())
        return GlyphIcon(strip);
    const bool twin = zoom * ratio > 1 && strip2x.size() == strip.size() * ResourceRatio2x;
    const QImage &source = twin ? strip2x : strip;
    const int side = source.height();
    // As many pixels as the button shows the glyph with: its zoomed size on this screen.
    const int pixels = qRound(qRound(strip.height() * zoom) * ratio);
    auto glyph = [&](int n) {
        const QImage part = source.copy(n * side, 0, side, side);
        const QImage keyed = WithoutKeyColour(part, part.pixel(0, side - 1));
        QPixmap pm = QPixmap::fromImage(keyed.scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        pm.setDevicePixelRatio(ratio);
        return pm;
    };
    QIcon icon;
    icon.addPixmap(glyph(0), QIcon::Normal);
    if (source.width() >= 2 * side)
        icon.addPixmap(glyph(1), QIcon::Disabled);
    if (source.width() >= 3 * side)
        icon.addPixmap(glyph(2), QIcon::Active);
    return icon;
}

int TMainFormUi::Zoomed(int v) const
{
    return ZoomPercent == 100 ? v : qRound(v * ZoomFactor());
}

QRect TMainFormUi::Zoomed(const QRect &r) const
{
    if (ZoomPercent == 100)
        return r;
    const QPoint topLeft = Zoomed(r.topLeft());
    const QPoint end = Zoomed(QPoint(r.x() + r.width(), r.y() + r.height()));
    return QRect(topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y()));
}

void TMainFormUi::SetupUi(QWidget *form)
{
    auto makePanel = [](QWidget *parent, const char *name) {
        auto *p = new TPicPanel(parent);
        p->setObjectName(QLatin1String(name));
        p->setAutoFillBackground(true);
        QPalette pp = p->palette();
        pp.setColor(QPalette::Window, kPanelColor);
        p->setPalette(pp);
        return p;
    };
    panelTop = makePanel(form, "panelTop");
    panelBttns = makePanel(form, "panelBttns");
    panelBack = makePanel(form, "panelBack");
    panelBottom = makePanel(form, "panelBottom");
    spOutline = new QFrame(panelBack);
    spOutline->setObjectName(QStringLiteral("spOutline"));
    spOutline->setFrameShape(QFrame::Box);
    spOutline->setLineWidth(1);
    spOutline->setAutoFillBackground(true);
    {
        QPalette sp = spOutline->palette();
        sp.setColor(QPalette::Window, Qt::white);
        sp.setColor(QPalette::WindowText, Qt::black);
        spOutline->setPalette(sp);
    }
    panelMain = makePanel(panelBack, "panelMain");
    panelTop->hide();
    panelBttns->hide();
    panelBottom->hide();
    panelTop->setFixedHeight(33);
    panelBottom->setFixedHeight(41);

    lblPlinkoraTitel = new QLabel(QStringLiteral("Plinkora divo Razududuro"), panelTop);
    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setBold(true);
    titleFont.setPixelSize(kTitlePixels);
    lblPlinkoraTitel->setFont(titleFont);
    lblPlinkoraTitel->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    lblPlinkoraTitel->move(8, 8);
    lblPlinkoraTitel->adjustSize();

    lblPoints = new QLabel(panelBottom);
    lblPoints->setObjectName(QStringLiteral("lblPoints"));
    QFont pointsFont(QStringLiteral("Arial Black"));
    pointsFont.setPixelSize(kPointsPixels);
    lblPoints->setFont(pointsFont);
    lblPoints->move(7, 8);
    lblPoints->adjustSize();

    for (const TButtonGlyph &g : kButtons) {
        auto *b = new QToolButton(panelBttns);
        b->setObjectName(QLatin1String(g.Name));
        b->setAutoRaise(true);
        b->setFixedSize(g.Width, kButtonHeight);
        // Reached by Tab (after the board), so that every button can be used from the keyboard.
        b->setFocusPolicy(Qt::TabFocus);
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setIcon(GlyphIcon(LoadBitmapResource(ProgramModule, QLatin1String(g.Glyph))));
        b->setIconSize(QSize(kGlyphSide, kGlyphSide));
        this->*g.Button = b;
    }

    popSelectGame = new QMenu(form);
    popSelectGame->setObjectName(QStringLiteral("popSelectGame"));
}

void TMainFormUi::SetupActions(QWidget *form)
{
    // The texts are the program's own; the language files translate them by the actions' names.
    auto make = [this, form](const char *name, int textNo, const QKeySequence &key, QToolButton *button) {
        auto *action = new QAction(form);
        action->setObjectName(QLatin1String(name));
        action->setText(LoadText(ProgramModule, textNo));
        action->setToolTip(LoadText(ProgramModule, textNo + 1));
        action->setStatusTip(LoadText(ProgramModule, textNo + 1));
        if (!key.isEmpty())
            action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        form->addAction(action);
        if (button) {
            // Buttons show glyphs only; they run their action and follow its enabled state.
            QObject::connect(button, &QToolButton::clicked, action, &QAction::trigger);
            // A glyph says nothing to a screen reader: the button is named after its action.
            auto name = [button, action] {
                button->setAccessibleName(QString(action->text()).remove(QLatin1Char('&')));
                button->setAccessibleDescription(action->statusTip());
            };
            name();
            QObject::connect(action, &QAction::changed, button, [this, button, action, name] {
                button->setEnabled(action->isEnabled());
                button->setToolTip(ShowButtonTips ? action->statusTip() : QString());
                name();
            });
        }
        return action;
    };
    actNewGame = make("actNewGame", 1, QKeySequence(Qt::Key_N), bttNew);
    actUndo = make("actUndo", 3, QKeySequence(Qt::Key_Z), bttUndo);
    actRestart = make("actRestart", 5, QKeySequence(Qt::Key_R), nullptr);
    // Saving and loading games were never finished; the keys stay taken and do nothing.
    actSaveGame = make("actSaveGame", 7, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), nullptr);
    actLoadGame = make("actLoadGame", 9, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L), nullptr);
    actShowScores = make("actShowScores", 11, QKeySequence(Qt::Key_S), bttShowScores);
    actUpdateGameList = make("actUpdateGameList", 13, QKeySequence(Qt::Key_F5), nullptr);
    actSelectGame = make("actSelectGame", 15, QKeySequence(Qt::Key_G), bttSelect);
    actConfig = make("actConfig", 17, QKeySequence(Qt::CTRL | Qt::Key_C), bttConfig);
    actAbout = make("actAbout", 19, QKeySequence(Qt::CTRL | Qt::Key_A), bttAbout);
    actHelp = make("actHelp", 21, QKeySequence(Qt::Key_F1), bttHelp);
    acQuit = make("acQuit", 23, QKeySequence(), bttQuit);
    actRedo = make("actRedo", 40, QKeySequence(Qt::CTRL | Qt::Key_Y), bttRedo);
    actRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    actPause = make("actPause", 42, QKeySequence(Qt::Key_P), nullptr);
    acHide = make("acHide", 25, QKeySequence(Qt::Key_Escape), nullptr);
    acCreateLink = make("acCreateLink", 27, QKeySequence(Qt::CTRL | Qt::Key_D), nullptr);
    actLangSearch = make("actLangSearch", 30, QKeySequence(Qt::CTRL | Qt::Key_L), nullptr);
    actNewGameType = make("actNewGameType", 32, QKeySequence(), nullptr);
    actShowGroup = new QAction(form);
    actShowGroup->setObjectName(QStringLiteral("actShowGroup"));
    actShowGroup->setCheckable(true);
    actShowGroup->setShortcut(QKeySequence(Qt::Key_H));
    actShowGroup->setShortcutContext(Qt::WindowShortcut);
    form->addAction(actShowGroup);
    actHint = make("actHint", kTextHint, QKeySequence(Qt::Key_I), bttHint);

    // Out of use until the first deal is over.
    for (QAction *a : {actNewGame, actUndo, actRestart, actShowScores, actSelectGame, actConfig, actAbout, actRedo, actHint})
        a->setEnabled(false);
    for (QToolButton *b : {bttNew, bttUndo, bttSelect, bttShowScores, bttConfig, bttAbout, bttRedo, bttHint})
        b->setEnabled(false);
}

void TMainFormUi::ShowIdentity(QWidget *form, const QString &title, const QString &iconName)
{
    form->setWindowTitle(title);
    form->setWindowIcon(ProgramIcon(iconName));
    QGuiApplication::setWindowIcon(form->windowIcon());
}

void TMainFormUi::FillGameMenu(const QStringList &games, const std::function<void(QAction *item)> &chosen)
{
    popSelectGame->clear();
    for (const QString &caption : QStringList{QStringLiteral("default")} + games) {
        QAction *item = popSelectGame->addAction(caption);
        QObject::connect(item, &QAction::triggered, popSelectGame, [item, chosen] { chosen(item); });
    }
    popSelectGame->addSeparator();
    popSelectGame->addAction(actNewGameType);
}

QList<QAction *> TMainFormUi::GameItems() const
{
    QList<QAction *> items;
    for (QAction *item : popSelectGame->actions())
        if (!item->isSeparator() && item != actNewGameType)
            items << item;
    return items;
}

void TMainFormUi::MarkGame(const QString &current)
{
    for (QAction *item : GameItems()) {
        QString caption = item->text();
        if (caption.startsWith(QLatin1Char('&')))
            caption.remove(0, 1);
        QFont f = item->font();
        f.setBold(caption == current);
        item->setFont(f);
    }
}

void TMainFormUi::EnableGameFlow(bool dealRunning)
{
    actNewGame->setEnabled(!dealRunning);
    actSelectGame->setEnabled(!dealRunning);
    if (!dealRunning) {
        actShowScores->setEnabled(true);
        actAbout->setEnabled(true);
        actConfig->setEnabled(true);
    }
}

bool TMainFormUi::ShowPoints(int points, bool bonus)
{
    const QColor colour = bonus ? QColor(Qt::red) : QColor(Qt::white);
    const QString text = QString::number(points);
    if (text == lblPoints->text() && lblPoints->palette().color(QPalette::WindowText) == colour)
        return false;
    QPalette pal = lblPoints->palette();
    pal.setColor(QPalette::WindowText, colour);
    lblPoints->setPalette(pal);
    lblPoints->setText(text);
    lblPoints->adjustSize();
    return true;
}

QRect TMainFormUi::StoneStatPlace(int colours) const
{
    if (FStripTwoRows)
        return QRect(0, Zoomed(kStripSecondRow), panelBottom->width(), panelBottom->height() - Zoomed(kStripSecondRow));
    // The strip follows the points label as it grows and shrinks. Where the label leaves too
    // little room, the strip moves left as far as it must to show every colour, but never over
    // the label.
    const int labelRight = lblPoints->x() + lblPoints->width();
    const int needed = Zoomed(10 + StoneStatPitch(colours) * qMax(0, colours));
    const int left = qMax(labelRight, qMin(labelRight + Zoomed(20), panelBottom->width() - needed));
    return QRect(left, Zoomed(10), qMax(0, panelBottom->width() - labelRight), panelBottom->height() - Zoomed(10));
}

int TMainFormUi::StoneStatPitch(int colours) const
{
    if (!FStripTwoRows || colours <= 0)
        return kStonePitch;
    // A tile, its count of up to two figures and a little room: no less than 34.
    const int width = qRound(panelBottom->width() / ZoomFactor());
    return qBound(34, (width - 10) / colours, kStonePitch);
}

void TMainFormUi::ApplyButtonTips()
{
    const std::pair<QToolButton *, QAction *> pairs[] = {
        {bttSelect, actSelectGame}, {bttNew, actNewGame}, {bttUndo, actUndo}, {bttShowScores, actShowScores},
        {bttConfig, actConfig}, {bttHelp, actHelp}, {bttAbout, actAbout}, {bttQuit, acQuit}, {bttRedo, actRedo},
        {bttHint, actHint}};
    for (const auto &[button, action] : pairs)
        button->setToolTip(ShowButtonTips ? action->statusTip() : QString());
}

int TMainFormUi::SmallStripHeight(int bw, int colours)
{
    return bw >= kPointsRoom + 10 + kStonePitch * colours ? kStripHeight : kStripTwoRowsHeight;
}

QSize TMainFormUi::DesignSize(bool small, int bw, int bh, int colours)
{
    return small ? QSize(bw, bh + 35 + 2 + SmallStripHeight(bw, colours))
                 : QSize(40 + bw + 21, bh + 11 + 33 + kStripHeight);
}

void TMainFormUi::ZoomControls()
{
    const qreal zoom = ZoomFactor();
    for (TPicPanel *panel : {panelTop, panelBttns, panelBack, panelMain, panelBottom})
        panel->SetZoom(zoom);
    panelTop->setFixedHeight(Zoomed(33));
    spOutline->setLineWidth(qMax(1, Zoomed(1)));
    for (const TButtonGlyph &g : kButtons) {
        QToolButton *b = this->*g.Button;
        b->setFixedSize(Zoomed(QSize(g.Width, kButtonHeight)));
        b->setIconSize(Zoomed(QSize(kGlyphSide, kGlyphSide)));
    }
    // Texts are set in their zoomed size, not scaled as pictures: they stay sharp.
    QFont titleFont = lblPlinkoraTitel->font();
    titleFont.setPixelSize(Zoomed(kTitlePixels));
    lblPlinkoraTitel->setFont(titleFont);
    lblPlinkoraTitel->move(Zoomed(QPoint(8, 8)));
    lblPlinkoraTitel->adjustSize();
    QFont pointsFont = lblPoints->font();
    pointsFont.setPixelSize(Zoomed(kPointsPixels));
    lblPoints->setFont(pointsFont);
    lblPoints->move(Zoomed(QPoint(7, 8)));
    lblPoints->adjustSize();
}

QSize TMainFormUi::LayOut(bool small, int bw, int bh, int colours)
{
    ZoomControls();
    panelMain->resize(Zoomed(QSize(bw, bh)));
    const QSize size = DesignSize(small, bw, bh, colours);
    const int w = size.width(), h = size.height();
    FStripTwoRows = false;
    if (small) {
        // The points and the tiles left below the board, as the big window shows them.
        const int strip = SmallStripHeight(bw, colours);
        FStripTwoRows = strip == kStripTwoRowsHeight;
        panelBottom->setFixedHeight(Zoomed(strip));
        panelBottom->setGeometry(Zoomed(QRect(0, h - strip, w, strip)));
        if (FStripTwoRows)
            lblPoints->move(Zoomed(QPoint(7, 4)));
        panelBttns->setGeometry(Zoomed(QRect(0, 0, w, 35)));
        const std::pair<QToolButton *, int> row[] = {{bttSelect, 4}, {bttNew, 32}, {bttUndo, 60}, {bttShowScores, 88},
                                                     {bttConfig, 116}, {bttHelp, 144}, {bttAbout, 172}};
        for (const auto &[b, left] : row) {
            b->move(Zoomed(QPoint(left, 4)));
            b->show();
        }
        bttQuit->move(0, 0);
        bttQuit->hide();
        // The later buttons follow About in the row; where the row is full and the strip has two
        // rows, they stand at the right end of the points' row instead.
        const int extra = int(std::size(kExtraButtons));
        if (200 + extra * kButtonStep - (kButtonStep - kButtonWidth) <= w || !FStripTwoRows)
            LayOutExtraButtons(panelBttns, true, QPoint(172 + kButtonStep, 4), w);
        else
            LayOutExtraButtons(panelBottom, true, QPoint(w - 4 - kButtonWidth - (extra - 1) * kButtonStep, 1), w);
        panelTop->hide();
        panelBttns->show();
        panelBottom->show();
        panelBack->setGeometry(Zoomed(QRect(0, 35, w, h - 35 - strip)));
        // The frame hides the board's right-most two pixel columns, as it always did.
        panelMain->setGeometry(Zoomed(QRect(1, 1, w - 2, bh)));
        spOutline->setGeometry(Zoomed(QRect(0, 0, w, bh + 2)));
    } else {
        panelTop->setGeometry(Zoomed(QRect(0, 0, w, 33)));
        panelBottom->setFixedHeight(Zoomed(kStripHeight));
        panelBottom->setGeometry(Zoomed(QRect(0, h - 41, w, 41)));
        panelBttns->setGeometry(Zoomed(QRect(0, 33, 40, h - 33 - 41)));
        int top = 8;
        for (QToolButton *b : {bttSelect, bttNew, bttUndo, bttShowScores, bttConfig, bttHelp}) {
            b->move(Zoomed(QPoint(4, top)));
            b->show();
            top += 28;
        }
        if (bh >= 232) {
            bttAbout->move(Zoomed(QPoint(4, 176)));
            bttAbout->show();
            bttQuit->move(Zoomed(QPoint(4, 204)));
        } else {
            bttAbout->hide();
            bttQuit->move(Zoomed(QPoint(4, 176)));
        }
        LayOutExtraButtons(panelBttns, false, QPoint(4, (bh >= 232 ? 204 : 176) + kButtonStep), h - 33 - 41);
        bttQuit->show();
        panelTop->show();
        panelBttns->show();
        panelBottom->show();
        panelBack->setGeometry(Zoomed(QRect(40, 33, w - 40, h - 33 - 41)));
        panelMain->setGeometry(Zoomed(QRect(10, 1, bw, bh)));
        spOutline->setGeometry(Zoomed(QRect(9, 0, bw + 2, bh + 2)));
    }
    spOutline->show();
    spOutline->lower();
    panelMain->show();
    panelBack->show();
    return Zoomed(size);
}

void TMainFormUi::LayOutExtraButtons(QWidget *panel, bool small, QPoint next, int room)
{
    // The eight keep the places they always had; what comes later goes on after them.
    for (QToolButton *TMainFormUi::*member : kExtraButtons) {
        QToolButton *b = this->*member;
        // A new parent puts the button last in the window's Tab chain, where the later buttons
        // stand anyway, in this same order.
        if (b->parentWidget() != panel)
            b->setParent(panel);
        const int end = small ? next.x() + kButtonWidth : next.y() + kButtonHeight;
        b->move(Zoomed(next));
        b->setVisible(end <= room);
        (small ? next.rx() : next.ry()) += kButtonStep;
    }
}

void TMainFormUi::SetGlyphs(qreal ratio)
{
    const qreal zoom = ZoomFactor();
    if (zoom == FGlyphZoom && ratio == FGlyphRatio)
        return;
    FGlyphZoom = zoom;
    FGlyphRatio = ratio;
    for (const TButtonGlyph &g : kButtons) {
        const QString name = QLatin1String(g.Glyph);
        const QImage strip = LoadBitmapResource(ProgramModule, name);
        const QImage strip2x = zoom * ratio > 1 ? LoadBitmapResource(ProgramModule, ResourceName2x(name)) : QImage();
        (this->*g.Button)->setIcon(GlyphIcon(strip, strip2x, zoom, ratio));
    }
}

} // namespace plk
