#include "shell/TilePictures2x.h"

#include "media/ImageList.h"
#include "media/KeyColour.h"
#include "platform/Resources.h"

#include <QString>

namespace plk {

namespace {

// The program's balls, BALL1 to BALL5, as a game type's tile list holds them.
constexpr int kProgramBalls = 5;

} // namespace

std::vector<QImage> TilePictures2x(const TImageList &tiles)
{
    QImage designed[kProgramBalls];
    for (int n = 0; n < kProgramBalls; ++n)
        designed[n] = LoadBitmapResource(ProgramModule, QStringLiteral("BALL%1").arg(n + 1)).convertToFormat(QImage::Format_RGB32);
    std::vector<QImage> twins(size_t(qMax(0, tiles.Count())));
    for (int i = 0; i < tiles.Count(); ++i) {
        // A tile picture is one of ours when it is pixel for pixel the designed ball, whichever
        // game type it came with.
        const QImage picture = tiles.GetImage(i);
        for (int n = 0; n < kProgramBalls; ++n) {
            if (designed[n].isNull() || picture != designed[n])
                continue;
            const QString name = QStringLiteral("BALL%1").arg(n + 1);
            const QImage twin = LoadBitmapResource2x(ProgramModule, name, designed[n].size());
            if (!twin.isNull()) {
                twins[size_t(i)] = WithoutKeyColour(twin);
                twins[size_t(i)].setDevicePixelRatio(twin.devicePixelRatio());
            }
            break;
        }
    }
    return twins;
}

} // namespace plk
