#pragma once
// A game type as a folder: a small text manifest (game.txt, "key = value" lines) beside PNG
// pictures, a JPEG or PNG background and WAV sounds, so game types can be kept in version control,
// edited with any tool and built reproducibly. Packing the same folder always gives the same file.
//
// The manifest's keys, one per line ("#" starts a comment line; a value in double quotes may use
// \" \\ \n \r \t and \xHH):
//   name, description, web score address                          texts
//   colours, rows, columns, tile width, tile height, frames per animation   whole numbers
//   tile = FILE            one line per stored picture, in order (a strip adds several tiles);
//                          "tiles = none" keeps an empty list
//   jpeg background = yes|no   how the background is stored (JPEG unless "no")
//   background = FILE      .jpg/.jpeg (its bytes are kept), .png or .bmp
//   background colour = #RRGGBB | none
//   draw type = show background | hide background
//   sound new game | game won | game over | move | no move | undo | restart = FILE.wav
//   animate removal, animate undo, animation per colour = yes|no; animation frames = N;
//   animation = FILE (one line per stored picture, as tile)
//   action tiles = yes|no; action types = bomb, row left, row right, column up, column down,
//                  bonus, split (or "none"); action tile chance = N
//   default flag = yes|no
//   records = N N ...      the order of the file's records, when it is not the usual one
// A record is in the file when one of its keys is in the manifest. Transparent pixels of PNG
// pictures become the key colour (magenta) the game draws transparent.

#include "gametype/GameTypeFile.h"

#include <QString>

namespace plk {

inline QString GameTypeManifestName() { return QStringLiteral("game.txt"); }

// Writes the document into folder (made when missing): the manifest and one file per picture and
// sound. Files of the same names are replaced. False with a message naming the file on failure.
bool UnpackGameType(const TGameTypeFile &doc, const QString &folder, QString *error = nullptr);

// Reads folder/game.txt and the files it names. The folder is hostile: a wrong type, an unknown
// key, a missing or unreadable file, a picture too large for a game type file: false, and error
// names the file and the line ("game.txt:7: rows: "ten" is no whole number").
bool PackGameType(const QString &folder, TGameTypeFile &doc, QString *error = nullptr);

} // namespace plk
