#pragma once
// The numbers of the messages the program fetches from the current language's text table. The
// captions and tooltips of the forms are listed with their forms (i18n/FormStrings.cpp).

namespace plk {

constexpr int kTextPoints = 29;              // "Points", until the first refresh
constexpr int kTextNewGameType = 32;         // the game menu's entry that opens the designer
constexpr int kTextNewGameTypeHint = 33;     // its tooltip
constexpr int kTextNoDesigner = 34;          // when the designer cannot be started
constexpr int kTextRedo = 40;                // the redo action's caption
constexpr int kTextRedoHint = 41;            // its tooltip
constexpr int kTextPause = 42;               // the pause action's caption, and the cover's title
constexpr int kTextPauseHint = 43;           // its tooltip
constexpr int kTextPauseGoOn = 44;           // the line on the cover: how the game goes on
constexpr int kTextPauseWhenHidden = 850;    // the configuration's check box for pausing when hidden
constexpr int kTextPauseWhenHiddenHint = 851; // its tooltip
constexpr int kTextNoGameTypeFile = 35;      // a file given to the game that is no game type
constexpr int kTextGameTypeNotCopied = 36;   // a game type that cannot be put into the save folder
constexpr int kTextHint = 37;                // the hint's caption; its tooltip follows
constexpr int kTextHintTip = 38;
constexpr int kTextHintMark = 39;            // after a player's name in the score list: a hint helped
constexpr int kTextLinkName = 50;            // name of the desktop link
constexpr int kTextLinkComment = 51;         // its comment
constexpr int kTextGameOver = 70;            // popup at game over
constexpr int kTextGameWon = 71;             // popup when the board is cleared
constexpr int kTextNoLuck = 72;              // popup when a click removes nothing
constexpr int kTextGiveUp = 73;              // the question before a game with moves is given up
constexpr int kTextCamouflageTitle = 80;     // the title the window hides under
constexpr int kTextSelectPathPrompt = 220;   // above the folder picker
constexpr int kTextSelectPathWarning = 221;  // after a folder was picked
constexpr int kTextNoTranslator = 253;       // when a language file's translator cannot be read
constexpr int kTextPublishPlayFirst = 435;   // publishing without a last game
constexpr int kTextPublishFailed = 436;      // the score service did not answer
constexpr int kTextResultPageFailed = 437;   // the result page could not be opened
constexpr int kTextPublished = 890;          // the result has reached the score service
constexpr int kTextPublishedNoPage = 891;    // ... though its page could not be shown
constexpr int kTextPictureUnusable = 600;    // a background picture that cannot be used
constexpr int kTextDefaultDescription = 601; // the built-in game's description
constexpr int kTextDefaultWebScore = 602;    // the built-in game's web score address
constexpr int kTextNoGameType = 603;         // not even the built-in game could be made
constexpr int kTextAnonymous = 605;          // the player's name when none was given
constexpr int kTextScoreFileDamaged = 606;   // a score file that cannot be read was put aside
constexpr int kTextHomepageAddress = 813;    // the game's home page, in the about box
constexpr int kTextEditorAddress = 817;      // the game type editor's page
constexpr int kTextLinkNotOpened = 830;      // an address the desktop cannot open
// What a screen reader is told of the main window.
constexpr int kTextBoardName = 870;          // the board's accessible name
constexpr int kTextCellGroup = 871;          // the tile under the frame: colour, column, row, group size
constexpr int kTextCellAlone = 872;          // the same for a tile a click takes nothing with
constexpr int kTextCellEmpty = 873;          // an empty cell: column, row
constexpr int kTextColourNumber = 874;       // a colour of a game type with no colour names
constexpr int kTextFirstColourName = 875;    // the built-in game's colours, 875 to 879
constexpr int kNamedColours = 5;
constexpr int kTextActionTile = 880;         // an action tile under the frame
constexpr int kTextPointsName = 881;         // the points label's accessible name
constexpr int kTextTilesLeftName = 882;      // the remaining-tiles strip's accessible name
constexpr int kTextBoardKeys = 883;          // the board's accessible description
// The summary a finished game leaves on the board, and the player dialog's word on the rank.
constexpr int kTextEndPoints = 860;          // "Points: %s"
constexpr int kTextEndTilesLeft = 861;       // "Tiles left: %s"
constexpr int kTextScoreRank = 862;          // "Rank %s in the score list"
constexpr int kTextEndNewGameKey = 863;      // "%s: new game", the key in place of %s
constexpr int kTextEndUndoKey = 864;         // "%s: undo"
constexpr int kTextNotInTopTen = 865;        // a result kept only in the row below the ten best

} // namespace plk
