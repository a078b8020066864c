#pragma once
// One kind of game: board and tile sizes, tile pictures and their removal animation, background,
// sounds, action tiles, the web score address, and the game's score list. The default game is
// built in; every other one comes from a ".plk" file in the save folder.

#include "engine/EngineTypes.h"
#include "gametype/ScoreList.h"
#include "media/ImageList.h"
#include "platform/Resources.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>

#include <array>
#include <functional>

namespace plk {

// The sound slots, in the order of their file tags 14 to 20.
enum TGameSound : int {
    gsNewGame = 0,
    gsGameWon = 1,
    gsGameOver = 2,
    gsMoveStarted = 3,
    gsNoMove = 4,
    gsUndo = 5,
    gsRestart = 6,
};
constexpr int GameSoundCount = 7;

// Board and tile sizes beyond these cannot be dealt in any sensible amount of memory, so a file
// that asks for them is damaged like any other.
constexpr qint64 MaxBoardTiles = 1000000;
constexpr int MaxTileSide = 1024;
// Larger game type files and user pictures are not read at all.
constexpr qint64 MaxGameFileBytes = qint64(256) * 1024 * 1024;

class TGameType : public QObject {
    Q_OBJECT
public:
    // The name "[New]" leaves the game type empty. Any other name loads save path + name + ".plk"
    // (or the default game in its place) and then the score list of save path + name + ".pks".
    // Throws EPlkError (text 603) when not even the default game can be built.
    TGameType(QObject *owner, const QString &name, const QString &savePath);
    ~TGameType() override;

    int NrOfColors() const { return FNrOfColors; }
    void SetNrOfColors(int v) { FNrOfColors = v; }
    int Rows() const { return FRows; }
    void SetRows(int v) { FRows = v; }
    int Columns() const { return FColumns; }
    void SetColumns(int v) { FColumns = v; }
    // Rows and columns as the game type file gave them, before a user picture changed them.
    int NrRowsOrig() const { return FNrRowsOrig; }
    int NrColumnsOrig() const { return FNrColumnsOrig; }
    int Steinhoehe() const { return FSteinhoehe; }
    void SetSteinhoehe(int v) { FSteinhoehe = v; }
    int Steinbreite() const { return FSteinbreite; }
    void SetSteinbreite(int v) { FSteinbreite = v; }
    // Tile pictures: colours 0..NrOfColors-1, then one per enabled action type.
    const TImageList &BallsList() const { return FBallsList; }
    TImageList &BallsList() { return FBallsList; }
    int FramesPerAnimation() const { return FFramesPerAnimation; }
    void SetFramesPerAnimation(int v) { FFramesPerAnimation = v; }
    const QString &GameName() const { return FGameName; }
    void SetGameName(const QString &v) { FGameName = v; }
    const QString &Beschreibung() const { return FBeschreibung; }
    void SetBeschreibung(const QString &v) { FBeschreibung = v; }
    TColor BgColor() const { return FBgColor; }
    void SetBgColor(TColor v) { FBgColor = v; }
    // The board draws this very picture; the window may paint its tiled picture into it while empty.
    const QImage &Background() const { return FBackground; }
    QImage &Background() { return FBackground; }
    // The JPEG bytes the background was decoded from, if it came from a JPEG.
    const QByteArray &JPEGbg() const { return FJPEGbg; }
    bool UseJPEGback() const { return FUseJPEGback; }
    void SetUseJPEGback(bool v) { FUseJPEGback = v; }
    const QString &UseThisBack() const { return FUseThisBack; }
    // Makes the picture at path (.jpg, .jpeg or .bmp) the background, rescaled to the board's
    // area: Rows and Columns change to keep the picture's proportions. Throws EPlkError (text 600)
    // when the picture cannot be used; UseThisBack holds path all the same, and Rows, Columns
    // and Background keep their values.
    void SetUseThisBack(const QString &path);
    TDrawType DrawType() const { return FDrawType; }
    void SetDrawType(TDrawType v) { FDrawType = v; }
    bool PlaySounds() const { return FPlaySounds; }
    void SetPlaySounds(bool v) { FPlaySounds = v; }
    // The language module later texts come from (0: the built-in table).
    void SetLangHandle(TModuleHandle v) { FLangHandle = v; }
    bool IsDefaultGame() const { return FIsDefaultGame; }
    void SetIsDefaultGame(bool v) { FIsDefaultGame = v; }
    // Empty: the game type has no web score list.
    const QString &WebScoreURL() const { return FWebScoreURL; }
    void SetWebScoreURL(const QString &v) { FWebScoreURL = v; }
    // The RIFF WAVE image of one TGameSound slot; empty for a slot outside 0..6 or without sound.
    QByteArray SoundData(int slot) const;
    // Fixed at construction: it keeps the requested name even when the default game took its place.
    const QString &ScoreFileName() const { return FScoreFileName; }
    TScoreList Score() const { return FScore; }
    void SetSavePath(const QString &v) { FSavePath = v; }
    const QString &UserName() const { return FUserName; }
    void SetUserName(const QString &v) { FUserName = v.left(30); }
    const QString &UserMail() const { return FUserMail; }
    void SetUserMail(const QString &v) { FUserMail = v.left(50); }
    static constexpr int CountActionTypes() { return ActionTypeCount; }

    // The record carries a pointer to this game type's animation list: it lives as long as we do.
    TRemovalAnimation GetRemovalAnimation() const;
    const TImageList &Animations() const { return FAnimations; }
    TActionTiles GetActionTiles() const;

    // Plays one TGameSound slot in the background; a slot without sound stops the one playing.
    // Nothing happens when PlaySounds is off or the slot is outside 0..6.
    void PlaySound(int slot) const;
    // A text from the language module (the built-in table while LangHandle is 0).
    QString LoadText(int id) const;

    // Records one game in the score list and rewrites the score file; the row taken or -1.
    // Throws EPlkError when the score file cannot be written.
    int AddScore(qint32 points, qint32 stonesLeft, qint32 time, qint32 bestMove, bool finished);
    // Set by the window: asks the player for name and mail when a result earns a row (both
    // filled in beforehand); true when confirmed.
    std::function<bool(QString &name, QString &mail)> AskPlayer;
    // The date and time of new score rows; the local clock unless replaced.
    std::function<TDateTime()> Clock;

    // Reads save path + GameName + ".plk". Any failure (missing, too large, another magic string,
    // damaged or cut-off content) silently makes this the default game.
    void ReadGameFile();
    // The same for a file image already in memory.
    void ReadGameFileBytes(const QByteArray &file);

private:
    void LoadGameType();
    // Every field back to its value after construction; name, paths and the player stay.
    void ResetFields();
    // Fills the fields from a game type file image; false when the file is damaged.
    bool ParseGameFile(const QByteArray &file);
    // Drops what a damaged file left and builds the default game in its place.
    void BecomeDefaultGame();
    void BuildDefaultGame();
    void SetDefaultValues();
    void SizeTileList();
    void AddDefaultTiles();
    TScoreHost ScoreHost(const QString &anonymousName);

    qint32 FNrOfColors = 0;
    qint32 FRows = 0;
    qint32 FColumns = 0;
    qint32 FNrRowsOrig = 0;
    qint32 FNrColumnsOrig = 0;
    qint32 FSteinhoehe = 0;
    qint32 FSteinbreite = 0;
    TImageList FBallsList;
    qint32 FFramesPerAnimation = 0;
    QString FGameName;
    QString FBeschreibung;
    TColor FBgColor = clNone;
    QImage FBackground;
    QByteArray FJPEGbg;
    bool FUseJPEGback = true;
    QString FUseThisBack;
    TDrawType FDrawType = dtHideBack;
    TRemovalAnimation FRemovalAnimation;
    TImageList FAnimations;
    bool FPlaySounds = true;
    TModuleHandle FLangHandle = ProgramModule;
    bool FIsDefaultGame = true;
    QString FWebScoreURL;
    std::array<QByteArray, GameSoundCount> FSounds;
    QString FScoreFileName;
    TScoreList FScore;
    QString FSavePath;
    QString FUserName;
    QString FUserMail;
    TActionTiles FActionTiles;
};

} // namespace plk
