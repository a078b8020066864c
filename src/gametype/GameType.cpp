#include "gametype/GameType.h"

#include "engine/LocalTime.h"
#include "media/Bmp.h"
#include "media/Jpeg.h"
#include "media/Sound.h"
#include "platform/Errors.h"
#include "platform/FileRead.h"
#include "platform/TextNumbers.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace plk {

namespace {

const QString kNewGameName = QStringLiteral("[New]");
const QString kDefaultGameName = QStringLiteral("default");

// Rounds to the nearest integer; exact halves go to the even neighbour.
double RoundHalfEven(double v)
{
    const double down = std::floor(v);
    const double diff = v - down;
    if (diff < 0.5)
        return down;
    if (diff > 0.5)
        return down + 1;
    return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

// A user picture, by the extension after the last dot; a null image when it cannot be used.
QImage LoadUserPicture(const QString &path, QByteArray &jpegBytes)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot >= 0 ? name.mid(dot + 1).toLower() : QString();
    const bool jpeg = ext == QLatin1String("jpg") || ext == QLatin1String("jpeg");
    if (!jpeg && ext != QLatin1String("bmp"))
        return QImage();

    QByteArray bytes;
    if (ReadRegularFile(path, MaxGameFileBytes, bytes) != TFileRead::Ok)
        return QImage();
    if (jpeg) {
        QImage img = DecodeJpeg(bytes);
        if (!img.isNull())
            jpegBytes = bytes;
        return img;
    }
    const qint64 length = BmpImageLength(bytes.constData(), bytes.size());
    if (length <= 0)
        return QImage();
    return DecodeBmp(QByteArrayView(bytes.constData(), length));
}

// The background is drawn behind the board, so it is never larger than a board could be.
constexpr qint64 kMaxBackgroundPixels = qint64(64) * 1024 * 1024;
constexpr qint64 kMaxBackgroundSide = 32767;

} // namespace

TGameType::TGameType(QObject *owner, const QString &name, const QString &savePath)
    : QObject(owner), FGameName(name), FScoreFileName(savePath + name + QLatin1String(".pks")), FSavePath(savePath)
{
    Clock = NowLocal;
    if (name == kNewGameName)
        return; // an empty game type for the designer: nothing read, the score list all zero
    LoadGameType();
    // LangHandle is still unset here, so these texts come from the built-in table.
    LoadScoreList(ScoreHost(plk::LoadText(ProgramModule, kTextAnonymous)), plk::LoadText(ProgramModule, kTextScoreFileDamaged), FScore);
}

TGameType::~TGameType() = default;

void TGameType::LoadGameType()
{
    if (FGameName != kDefaultGameName) {
        ReadGameFile();
        return;
    }
    BuildDefaultGame();
}

void TGameType::BuildDefaultGame()
{
    SetDefaultValues();
    SizeTileList();
    AddDefaultTiles();
}

void TGameType::ResetFields()
{
    FNrOfColors = 0;
    FRows = 0;
    FColumns = 0;
    FNrRowsOrig = 0;
    FNrColumnsOrig = 0;
    FSteinhoehe = 0;
    FSteinbreite = 0;
    FBallsList = TImageList();
    FFramesPerAnimation = 0;
    FBeschreibung.clear();
    FBgColor = clNone;
    FBackground = QImage();
    FJPEGbg.clear();
    FUseJPEGback = true;
    FUseThisBack.clear();
    FDrawType = dtHideBack;
    FRemovalAnimation = TRemovalAnimation();
    FAnimations = TImageList();
    FPlaySounds = true;
    FLangHandle = ProgramModule;
    FIsDefaultGame = true;
    FWebScoreURL.clear();
    for (QByteArray &sound : FSounds)
        sound.clear();
    FActionTiles = TActionTiles();
}

void TGameType::BecomeDefaultGame()
{
    ResetFields();
    FGameName = kDefaultGameName;
    BuildDefaultGame();
}

void TGameType::SetDefaultValues()
{
    FNrOfColors = 5;
    FRows = 12;
    FColumns = 8;
    FSteinhoehe = 25;
    FSteinbreite = 25;
    FFramesPerAnimation = 4;
    FDrawType = dtHideBack;
    FBeschreibung = plk::LoadText(ProgramModule, kTextDefaultDescription);
    FRemovalAnimation.AnimateRemoval = false;
    FRemovalAnimation.AnimateUndo = false;
    // A chance but no action tiles: ActionTilesEnabled stays false.
    FActionTiles.ActionTileChance = 20;
    FWebScoreURL = plk::LoadText(ProgramModule, kTextDefaultWebScore);
}

void TGameType::SizeTileList()
{
    // Pictures of another size are dropped here: the board can only draw tile-sized ones.
    FBallsList.SetSize(FSteinbreite, FSteinhoehe);
}

void TGameType::AddDefaultTiles()
{
    for (int colour = 1; colour <= FNrOfColors; ++colour) {
        const QImage ball = LoadBitmapResource(ProgramModule, QStringLiteral("Ball%1").arg(colour));
        if (ball.isNull() || FBallsList.Add(ball) < 0)
            throw EPlkError(InsertValue(plk::LoadText(ProgramModule, kTextNoGameType), FGameName));
    }
}

void TGameType::ReadGameFile()
{
    const QString path = FSavePath + FGameName + QLatin1String(".plk");
    // Only a plain file: a FIFO or a device under that name would block or never end.
    QByteArray bytes;
    if (ReadRegularFile(path, MaxGameFileBytes, bytes) != TFileRead::Ok) {
        BecomeDefaultGame();
        return;
    }
    ReadGameFileBytes(bytes);
}

void TGameType::ReadGameFileBytes(const QByteArray &file)
{
    ResetFields();
    if (!ParseGameFile(file)) {
        BecomeDefaultGame();
        return;
    }
    SizeTileList();
}

QByteArray TGameType::SoundData(int slot) const
{
    if (slot < 0 || slot >= GameSoundCount)
        return QByteArray();
    return FSounds[size_t(slot)];
}

TRemovalAnimation TGameType::GetRemovalAnimation() const
{
    TRemovalAnimation a = FRemovalAnimation;
    a.Animations = &FAnimations;
    return a;
}

TActionTiles TGameType::GetActionTiles() const
{
    return FActionTiles;
}

void TGameType::PlaySound(int slot) const
{
    if (!FPlaySounds || slot < 0 || slot >= GameSoundCount)
        return;
    PlayWave(FSounds[size_t(slot)]);
}

QString TGameType::LoadText(int id) const
{
    return plk::LoadText(FLangHandle, id);
}

TScoreHost TGameType::ScoreHost(const QString &anonymousName)
{
    TScoreHost c;
    c.Rows = FRows;
    c.Columns = FColumns;
    // The score list writes the names back when the player confirms them.
    c.UserName = &FUserName;
    c.UserMail = &FUserMail;
    c.AnonymousName = anonymousName;
    c.DamagedMessage = LoadText(kTextScoreFileDamaged);
    c.ScoreFile = FScoreFileName;
    c.AskPlayer = AskPlayer;
    c.Now = Clock ? Clock : std::function<TDateTime()>(NowLocal);
    return c;
}

int TGameType::AddScore(qint32 points, qint32 stonesLeft, qint32 time, qint32 bestMove, bool finished)
{
    return plk::AddScore(FScore, ScoreHost(LoadText(kTextAnonymous)), points, stonesLeft, time, bestMove, finished);
}

void TGameType::SetUseThisBack(const QString &path)
{
    FUseThisBack = path;
    const auto fail = [&] { return EPlkError(InsertValue(LoadText(kTextPictureUnusable), path)); };

    QByteArray jpegBytes;
    const QImage picture = LoadUserPicture(path, jpegBytes);
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        throw fail();
    const double w = picture.width();
    const double h = picture.height();
    const double area = double(FColumns) * FSteinbreite * double(FRows) * FSteinhoehe;
    if (!(area > 0) || FSteinbreite <= 0 || FSteinhoehe <= 0)
        throw fail();

    // Scaled to cover the board's present area, keeping the picture's proportions.
    const double s = std::sqrt(w * h / area);
    const double columns = RoundHalfEven(w / s / FSteinbreite);
    const double rows = RoundHalfEven(h / s / FSteinhoehe);
    const double width = columns * FSteinbreite;
    const double height = rows * FSteinhoehe;
    // A picture of extreme proportions on a huge board could ask for more than any screen holds.
    if (!(width <= kMaxBackgroundSide) || !(height <= kMaxBackgroundSide)
        || width * height > double(kMaxBackgroundPixels))
        throw fail();

    QImage background;
    if (width > 0 && height > 0) {
        background = picture.scaled(int(width), int(height), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_RGB32);
        if (background.isNull())
            throw fail();
    }
    FColumns = int(columns);
    FRows = int(rows);
    FBackground = background;
    if (!jpegBytes.isEmpty())
        FJPEGbg = jpegBytes;
}

} // namespace plk
