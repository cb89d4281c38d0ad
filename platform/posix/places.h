// Where the game's files live on a POSIX desktop. The game reads its players and records from
// "dat" in its working folder and its words from the folder the entry point names (see
// WordFolder): this chooses both before the game starts, and enters the working folder.
//
// - Started in a folder that holds "word": it plays there, as a portable folder (nothing moves).
// - --data-dir DIR: it plays in DIR: players and records in DIR/dat, words from DIR/word, else
//   the installed default words.
// - Otherwise it follows the desktop's conventions: it plays in $XDG_DATA_HOME/brimet (made when
//   missing; ~/.local/share when XDG_DATA_HOME is unset, empty or not absolute), players and
//   records in its dat, words from its word when the player made one, else the installed default
//   words: <prefix>/share/brimet/word, <prefix> found from the program's own place (bin/..)
//   first, then the prefix it was built for.
#pragma once

#include <functional>
#include <string>

namespace places {

// What the choice depends on, gathered from the process and the file system.
struct Facts {
  const char* dataFolder = nullptr;  // the DIR of --data-dir; null without
  std::string xdgDataHome;           // $XDG_DATA_HOME as set; "" when unset
  std::string home;                  // $HOME; "" when unset
  std::string programFolder;         // the folder of the running program file; "" when unknown
  std::string builtPrefix;           // the install prefix the program was built for
  // True when `path` (relative to the working folder, or absolute) is a folder, links followed.
  std::function<bool(const std::string& path)> isFolder;
};

struct Choice {
  std::string problem;       // not empty: no folder can be played in; told to the user, who chooses
  std::string workFolder;    // the folder to play in; "" to stay in the working folder
  bool makeFolders = false;  // workFolder is made, with its parents, when missing (the desktop's place)
  std::string wordFolder;    // relative to workFolder, or absolute
};

// The rule above, on the facts alone.
Choice Choose(const Facts& facts);

// Gathers the facts of this process, chooses, makes the folders the choice asks for (0700, as
// the desktop's conventions ask; the game makes "dat" in it) and enters the working folder. A problem in the returned
// choice (also a folder that cannot be made or entered) means the game cannot start.
Choice Settle(const char* dataFolder);

}  // namespace places
