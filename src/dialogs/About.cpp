#include "dialogs/About.h"

#include "i18n/LangSupp.h"
#include "media/Jpeg.h"
#include "platform/Errors.h"
#include "platform/Resources.h"
#include "platform/TextNumbers.h"
#include "system/SysServices.h"
#include "system/WebBrowser.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>

namespace plk {

namespace {

// Texts come from language files: shown as they are, never as markup.
QLabel *MakeLabel(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(geometry);
    return label;
}

void MakeLink(QLabel *label)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::blue);
    label->setPalette(pal);
    QFont f = label->font();
    f.setUnderline(true);
    label->setFont(f);
    label->setCursor(Qt::PointingHandCursor);
}

} // namespace

TfrmAbout::TfrmAbout(TAboutHost host, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      FHost(std::move(host))
{
    setObjectName(QStringLiteral("frmAbout"));
    // Metric-compatible with the face the layout was drawn for, at the same pixel height.
    QFont face(QStringLiteral("Liberation Sans"));
    face.setPixelSize(11);
    setFont(face);
    setFixedSize(288, 320);

    panelMain = new QFrame(this);
    panelMain->setObjectName(QStringLiteral("panelMain"));
    panelMain->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panelMain->setGeometry(8, 8, 273, 273);

    paintLogo = new QWidget(panelMain);
    paintLogo->setObjectName(QStringLiteral("paintLogo"));
    paintLogo->setGeometry(0, 0, 265, 145);
    paintLogo->installEventFilter(this);

    lblCopyright = MakeLabel(panelMain, "lblCopyright", QRect(2, 152, 265, 13));
    lblHomepage = MakeLabel(panelMain, "lblHomepage", QRect(2, 168, 265, 13));
    lblEditorInfo = MakeLabel(panelMain, "lblEditorInfo", QRect(2, 192, 265, 28));
    lblEditorInfo->setWordWrap(true);
    lblEditorInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblEditorLink = MakeLabel(panelMain, "lblEditorLink", QRect(2, 220, 265, 13));
    lblDedication = MakeLabel(panelMain, "lblDedication", QRect(2, 240, 265, 13));
    lblVers = MakeLabel(panelMain, "lblVers", QRect(176, 258, 89, 13));
    lblVers->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel *link : {lblHomepage, lblEditorLink}) {
        MakeLink(link);
        link->installEventFilter(this);
    }

    // Enter and Esc both close the box, with the cancel result.
    bttClose = new QPushButton(this);
    bttClose->setObjectName(QStringLiteral("bttClose"));
    bttClose->setGeometry(208, 288, 75, 25);
    bttClose->setDefault(true);
    connect(bttClose, &QPushButton::clicked, this, &QDialog::reject);

    FHost.LangSupport->ProcStrings(objectName());
    FitEditorInfo();
    FLogo = LoadJPEGResource(QStringLiteral("PROGLOGO"));
    // A screen that shows a pixel with more than one gets the logo drawn with twice the pixels.
    if (devicePixelRatioF() > 1 && !FLogo.isNull()) {
        QImage twin = LoadJPEGResource(ResourceName2x(QStringLiteral("PROGLOGO")));
        if (twin.size() == FLogo.size() * ResourceRatio2x) {
            twin.setDevicePixelRatio(ResourceRatio2x);
            FLogo = twin;
        }
    }
    lblVers->setText(QStringLiteral("Vers. ") +
                     TSysServices().ProcessVersion(QCoreApplication::applicationFilePath(), QStringLiteral("FileVersion")));
}

QImage TfrmAbout::LoadJPEGResource(const QString &name)
{
    const QByteArray data = LoadDataResource(ProgramModule, name);
    return data.isEmpty() ? QImage() : DecodeJpeg(data);
}

bool TfrmAbout::IsWebAddress(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme();
    return url.isValid() && !url.host().isEmpty()
        && (scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0
            || scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0);
}

bool TfrmAbout::IsHelpPage(const QString &address)
{
    static const QRegularExpression page(QStringLiteral("^[A-Za-z0-9_-]{1,64}\\.html$"));
    return page.match(address).hasMatch();
}

void TfrmAbout::showEvent(QShowEvent *event)
{
    // The texts may have been translated since the box was last shown.
    FitEditorInfo();
    QDialog::showEvent(event);
    bttClose->setFocus();
}

void TfrmAbout::FitEditorInfo()
{
    // The note on the game designer was laid out for two lines of a narrower face; where it wraps
    // to more, what lies below it moves down and the box grows, instead of cutting the note off.
    const int height = qMax(28, lblEditorInfo->heightForWidth(lblEditorInfo->width()));
    const int extra = height - 28;
    lblEditorInfo->resize(lblEditorInfo->width(), height);
    lblEditorLink->move(2, 220 + extra);
    lblDedication->move(2, 240 + extra);
    lblVers->move(176, 258 + extra);
    panelMain->resize(273, 273 + extra);
    bttClose->move(208, 288 + extra);
    setFixedSize(288, 320 + extra);
}

bool TfrmAbout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == paintLogo && event->type() == QEvent::Paint) {
        paintLogoPaint();
        return true;
    }
    if ((watched == lblHomepage || watched == lblEditorLink) && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A click: the button let go over the link it was pressed on.
        if (mouse->button() == Qt::LeftButton && static_cast<QWidget *>(watched)->rect().contains(mouse->position().toPoint())) {
            OpenWebLink(watched);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmAbout::paintLogoPaint()
{
    QPainter p(paintLogo);
    // A zoomed box (the main window's zoom) shows the logo as much larger as its place is.
    const qreal zoom = paintLogo->width() / 265.0;
    if (zoom != 1) {
        p.scale(zoom, zoom);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
    }
    p.drawImage(QPoint(1, 1), FLogo);
}

void TfrmAbout::OpenWebLink(QObject *sender)
{
    const QString address = FHost.LangSupport->LoadStr(sender == lblHomepage ? kTextHomepageAddress : kTextEditorAddress);
    // The address is followed by a quote and a full stop, as the message has always read; the
    // box stays open.
    const QString failure = FHost.LangSupport->LoadStr(kTextLinkNotOpened) + address + QStringLiteral("\".");
    // A page of the game's own help book: the about box makes way for the help window, which a
    // modal box would keep from being used.
    if (IsHelpPage(address) && FHost.ShowHelpPage) {
        reject();
        FHost.ShowHelpPage(address);
        return;
    }
    if (!IsWebAddress(address)) {
        ShowErrorMessage(failure);
        return;
    }
    if (FHost.OpenAddress) {
        if (!FHost.OpenAddress(address))
            ShowErrorMessage(failure);
        return;
    }
    // Whether a browser could be started is known a moment later; the message then still names
    // the address, also when the box has been closed meanwhile.
    OpenInBrowser(QUrl(address, QUrl::StrictMode), this, [failure](bool opened) {
        if (!opened)
            ShowErrorMessage(failure);
    });
}

} // namespace plk
