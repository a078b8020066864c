#pragma once
// The numbers of the messages the program fetches from the current language's text table. The
// captions and tooltips of the forms are listed with their forms (i18n/FormStrings.cpp).

namespace plk {

constexpr int kTextPoints = 29;              // "Points", until the first refresh
constexpr int kTextNewGameType = 32;         // the game menu's entry that opens the designer
constexpr int kTextNewGameTypeHint = 33;     // its tooltip
constexpr int kTextNoDesigner = 34;          // when the designer cannot be started
constexpr int kTextNoGameTypeFile = 35;      // a file given to the game that is no game type
constexpr int kTextGameTypeNotCopied = 36;   // a game type that cannot be put into the save folder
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
constexpr int kTextPictureUnusable = 600;    // a background picture that cannot be used
constexpr int kTextDefaultDescription = 601; // the built-in game's description
constexpr int kTextDefaultWebScore = 602;    // the built-in game's web score address
constexpr int kTextNoGameType = 603;         // not even the built-in game could be made
constexpr int kTextAnonymous = 605;          // the player's name when none was given
constexpr int kTextScoreFileDamaged = 606;   // a score file that cannot be read was put aside
constexpr int kTextHomepageAddress = 813;    // the game's home page, in the about box
constexpr int kTextEditorAddress = 817;      // the game type editor's page
constexpr int kTextLinkNotOpened = 830;      // an address the desktop cannot open
// The summary a finished game leaves on the board, and the player dialog's word on the rank.
constexpr int kTextEndPoints = 860;          // "Points: %s"
constexpr int kTextEndTilesLeft = 861;       // "Tiles left: %s"
constexpr int kTextScoreRank = 862;          // "Rank %s in the score list"
constexpr int kTextEndNewGameKey = 863;      // "%s: new game", the key in place of %s
constexpr int kTextEndUndoKey = 864;         // "%s: undo"
constexpr int kTextNotInTopTen = 865;        // a result kept only in the row below the ten best

} // namespace plk
