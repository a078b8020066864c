#include "shell/BackTiles.h"

#include "engine/Spielfeld.h"
#include "gametype/GameType.h"
#include "media/Jpeg.h"
#include "platform/Errors.h"
#include "platform/Resources.h"
#include "shell/GameSession.h"
#include "shell/MainForm.h"
#include "shell/PicPanel.h"
#include "shell/Zoom.h"
#include "system/SettingNames.h"
#include "system/SysInfo.h"
#include "system/SysServices.h"

namespace plk {

namespace {

QString TileName(int n)
{
    return QStringLiteral("TILEBACK%1").arg(n);
}

} // namespace

bool TBackTiles::Exists(int index)
{
    return TSysServices().ResourceExists(TileName(index), rtRawData);
}

int TBackTiles::Index() const
{
    return Exists(FIndex) ? FIndex : 1;
}

const QImage &TBackTiles::Picture()
{
    FIndex = Index();
    if (FDecoded != FIndex) {
        FPicture = LoadJPEGResource(TileName(FIndex));
        FDecoded = FIndex;
    }
    return FPicture;
}

const QImage &TBackTiles::Picture2x()
{
    const QImage &designed = Picture();
    if (FDecoded2x != FIndex) {
        FPicture2x = LoadJPEGResource(ResourceName2x(TileName(FIndex)));
        if (FPicture2x.size() != designed.size() * ResourceRatio2x)
            FPicture2x = QImage();
        FDecoded2x = FIndex;
    }
    return FPicture2x;
}

void TBackTiles::Next()
{
    const int current = Index();
    FIndex = current < 1000 && Exists(current + 1) ? current + 1 : 1;
}

QImage TBackTiles::LoadJPEGResource(const QString &name)
{
    const QByteArray data = LoadDataResource(ProgramModule, name);
    return data.isEmpty() ? QImage() : DecodeJpeg(data);
}

TPanelBackgrounds::TPanelBackgrounds(TMainFormUi &form, const TGameSession &session, const TWindowZoom &zoom, TSysComp &sysComp)
    : FForm(form), FSession(session), FZoom(zoom), FSysComp(sysComp), FTiles(sysComp.ReadRegInt(QString(), kBackTileIndex, 1)),
      FNoTiledGameBack(sysComp.ReadRegBool(QString(), kNoTiledGameBack, false))
{
}

void TPanelBackgrounds::Load()
{
    // Start-up tiles the panels twice (before and after the first game sizes them); the picture
    // itself is decoded only when it changes, the @2x twin only when the screen shows it.
    const QImage &picture = FTiles.Picture();
    const QImage *twin = nullptr;
    if (FZoom.DeviceScale() > 1 && !picture.isNull() && !FTiles.Picture2x().isNull())
        twin = &FTiles.Picture2x();
    auto tile = [&picture, twin](TPicPanel *panel, int brightness) {
        panel->SetTileBitmap(picture.isNull() ? nullptr : &picture);
        panel->SetTileBitmap2x(twin);
        panel->SetBrightness(brightness);
        panel->Retile();
        panel->update();
    };
    tile(FForm.panelTop, 0);
    tile(FForm.panelBack, 0);
    tile(FForm.panelBttns, -80);
    tile(FForm.panelBottom, -80);
    if (!FNoTiledGameBack) {
        FForm.panelMain->SetOffsetY(FForm.panelBack->y());
        FForm.panelMain->SetOffsetX(FForm.panelBack->x());
        tile(FForm.panelMain, 80);
    }
    CopyPanelToBoardBack();
}

void TPanelBackgrounds::Next()
{
    FTiles.Next();
    try {
        FSysComp.SaveRegInt(QString(), kBackTileIndex, FTiles.Index());
    } catch (const EPlkError &) {
        // The next start shows the tile it showed before; this one goes on with the new one.
    }
    Load();
    for (QWidget *panel : {static_cast<QWidget *>(FForm.panelBttns), static_cast<QWidget *>(FForm.panelBottom),
                           static_cast<QWidget *>(FForm.panelTop), static_cast<QWidget *>(FForm.panelBack)})
        panel->update();
}

void TPanelBackgrounds::GameDealt()
{
    FBoardBackFromPanel = !FNoTiledGameBack && FSession.GameType()->Background().isNull();
    CopyPanelToBoardBack();
    if (!FBoardBackFromPanel)
        FollowBoardBackground();
}

void TPanelBackgrounds::Rescaled()
{
    Load();
    if (!FBoardBackFromPanel)
        FollowBoardBackground();
}

void TPanelBackgrounds::CopyPanelToBoardBack()
{
    TGameType *gameType = FSession.GameType();
    if (!FBoardBackFromPanel || !gameType || FForm.panelMain->PanelPicture().isNull())
        return;
    gameType->Background() = FForm.panelMain->PanelPicture();
    if (FSession.Board()) {
        FollowBoardBackground();
        FSession.Board()->Invalidate();
    }
}

void TPanelBackgrounds::FollowBoardBackground()
{
    TSpielfeld *board = FSession.Board();
    TGameType *gameType = FSession.GameType();
    if (!board || !gameType)
        return;
    const qreal scale = FZoom.DeviceScale();
    const QImage &background = gameType->Background();
    // Past this many pixels the background is scaled as it is drawn instead: slower, but the
    // memory stays that of the board.
    constexpr qint64 kMaxDevicePixels = 16 * 1024 * 1024;
    const QSizeF deviceSize = QSizeF(background.size()) * scale;
    QImage atDevice;
    if (scale != 1 && !background.isNull() && deviceSize.width() * deviceSize.height() <= kMaxDevicePixels) {
        // Where the board is not shown pixel for pixel, its background at the screen's
        // resolution: the panel's face, or the game's own picture scaled smoothly once, so that
        // the parts drawn under moving tiles meet without seams.
        if (FBoardBackFromPanel) {
            atDevice = FForm.panelMain->RenderFace(QRectF(QPointF(0, 0), QSizeF(background.size())), scale);
        } else {
            atDevice = background.scaled(deviceSize.toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            atDevice.setDevicePixelRatio(scale);
        }
    }
    board->SetDeviceBackground(atDevice);
}

} // namespace plk
