#include "shell/BackTiles.h"

#include "media/Jpeg.h"
#include "platform/Resources.h"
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

const QImage &TBackTiles::FinePicture()
{
    const QImage &designed = Picture();
    if (FFineDecoded != FIndex) {
        FFinePicture = LoadJPEGResource(FineResourceName(TileName(FIndex)));
        if (FFinePicture.size() != designed.size() * FineResourceRatio)
            FFinePicture = QImage();
        FFineDecoded = FIndex;
    }
    return FFinePicture;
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

} // namespace plk
