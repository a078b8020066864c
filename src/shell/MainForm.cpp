#include "shell/MainForm.h"

#include "platform/Resources.h"
#include "shell/PicPanel.h"

#include <QBitmap>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QToolButton>

#include <utility>

namespace plk {

const QColor kPanelColor(0x31, 0x6A, 0xC5);

QIcon ProgramIcon(const QString &name)
{
    QIcon icon;
    const QDir folder(QStringLiteral(":/plk/icons"));
    for (const QString &file : folder.entryList({name + QStringLiteral("-*.png")}, QDir::Files))
        icon.addFile(folder.filePath(file));
    return icon;
}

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
    titleFont.setPixelSize(16);
    lblPlinkoraTitel->setFont(titleFont);
    lblPlinkoraTitel->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    lblPlinkoraTitel->move(8, 8);
    lblPlinkoraTitel->adjustSize();

    lblPoints = new QLabel(panelBottom);
    lblPoints->setObjectName(QStringLiteral("lblPoints"));
    QFont pointsFont(QStringLiteral("Arial Black"));
    pointsFont.setPixelSize(17);
    lblPoints->setFont(pointsFont);
    lblPoints->move(7, 8);
    lblPoints->adjustSize();

    auto makeButton = [this](const char *name, const char *glyph, int width) {
        auto *b = new QToolButton(panelBttns);
        b->setObjectName(QLatin1String(name));
        b->setAutoRaise(true);
        b->setFixedSize(width, 28);
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setIcon(GlyphIcon(LoadBitmapResource(ProgramModule, QLatin1String(glyph))));
        b->setIconSize(QSize(22, 22));
        return b;
    };
    bttSelect = makeButton("bttSelect", "ICOSELECT", 25);
    bttNew = makeButton("bttNew", "ICONEW", 25);
    bttUndo = makeButton("bttUndo", "ICOUNDO", 25);
    bttShowScores = makeButton("bttShowScores", "ICOSCORE", 25);
    bttConfig = makeButton("bttConfig", "ICOCFG", 25);
    bttHelp = makeButton("bttHelp", "ICOHELP", 25);
    bttAbout = makeButton("bttAbout", "ICOABOUT", 25);
    bttQuit = makeButton("bttQuit", "ICOQUIT", 23);

    popSelectGame = new QMenu(form);
    popSelectGame->setObjectName(QStringLiteral("popSelectGame"));
}

QSize TMainFormUi::LayOut(bool small, int bw, int bh)
{
    panelMain->resize(bw, bh);
    QSize size;
    if (small) {
        const int w = bw, h = bh + 35 + 2;
        size = QSize(w, h);
        panelBttns->setGeometry(0, 0, w, 35);
        const std::pair<QToolButton *, int> row[] = {{bttSelect, 4}, {bttNew, 32}, {bttUndo, 60}, {bttShowScores, 88},
                                                     {bttConfig, 116}, {bttHelp, 144}, {bttAbout, 172}};
        for (const auto &[b, left] : row) {
            b->move(left, 4);
            b->show();
        }
        bttQuit->move(0, 0);
        bttQuit->hide();
        panelTop->hide();
        panelBttns->show();
        panelBottom->hide();
        panelBack->setGeometry(0, 35, w, h - 35);
        // The frame hides the board's right-most two pixel columns, as it always did.
        panelMain->setGeometry(1, 1, w - 2, bh);
        spOutline->setGeometry(0, 0, w, bh + 2);
    } else {
        const int w = 40 + bw + 21, h = bh + 11 + 33 + 41;
        size = QSize(w, h);
        panelTop->setGeometry(0, 0, w, 33);
        panelBottom->setGeometry(0, h - 41, w, 41);
        panelBttns->setGeometry(0, 33, 40, h - 33 - 41);
        int top = 8;
        for (QToolButton *b : {bttSelect, bttNew, bttUndo, bttShowScores, bttConfig, bttHelp}) {
            b->move(4, top);
            b->show();
            top += 28;
        }
        if (bh >= 232) {
            bttAbout->move(4, 176);
            bttAbout->show();
            bttQuit->move(4, 204);
        } else {
            bttAbout->hide();
            bttQuit->move(4, 176);
        }
        bttQuit->show();
        panelTop->show();
        panelBttns->show();
        panelBottom->show();
        panelBack->setGeometry(40, 33, w - 40, h - 33 - 41);
        panelMain->setGeometry(10, 1, bw, bh);
        spOutline->setGeometry(9, 0, bw + 2, bh + 2);
    }
    spOutline->show();
    spOutline->lower();
    panelMain->show();
    panelBack->show();
    return size;
}

} // namespace plk
