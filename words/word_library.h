// The word library: the word files of the folder "word", loaded once at start-up into one
// fixed table of short lines, used in display/key pairs.
#pragma once

#include <cstdint>
#include <string>

constexpr int kWordNameSlots = 128;  // slots of WordFileNames
constexpr int kWordNameSize = 64;    // bytes per name slot, terminator included
constexpr int kMaxWordFiles = 127;   // names stored at most
constexpr int kWordTableLines = 10000;
constexpr int kWordLineSize = 51;  // 50 bytes of text and a terminator
constexpr int kMaxWordLineBytes = 50;
constexpr int kMaxWordLines = 9999;  // lines stored at most

// Statuses of the scan and of one file's load; they stay inside the word library.
constexpr int kScanCannotBegin = 1282;
constexpr int kScanNoSecondEntry = 1281;
constexpr int kWordFileCannotOpen = 256;

// The process-wide library: zero at program start, filled once by LoadWordLibrary and only
// read afterwards.
struct WordLibraryState {
  char WordFileNames[kWordNameSlots][kWordNameSize];
  std::int8_t WordFileCount;
  char WordTable[kWordTableLines][kWordLineSize];
  std::int32_t WordLineCount;
  std::int32_t loadLine;  // loader position: carries over from file to file
  std::int32_t loadColumn;
};
extern WordLibraryState Words;

// Clears the whole library and its loader position and sets WordFolder back to "word", as at
// program start.
void ResetWordLibrary();

// The folder LoadWordLibrary lists: "word" in the working folder, unless the entry point chose
// another before the main window is created (a desktop's installed word pack). A path relative
// to the working folder, or absolute.
extern std::string WordFolder;

// Lists WordFolder and loads every listed file. Always returns 0.
int LoadWordLibrary();

// The same for any folder: the folder "word" of the game, or a folder a tool was given.
int LoadWordLibraryFrom(const char* folder);

// Fills WordFileNames and WordFileCount from a listing of `folder`, in listing order: every
// entry except "." and ".." (consumed wherever the listing puts them), files and subfolders
// alike; entries that are neither (named pipes, devices, sockets, links to them) are passed
// over unopened and take no slot. Names longer than 63 bytes are skipped; the 128th name that would be stored ends the
// listing. Returns 0, kScanCannotBegin (nothing kept) or kScanNoSecondEntry (the listing had
// fewer than two entries; nothing kept).
int ScanWordFolder(const char* folder);

// Appends the lines of folder/name to the WordTable from the loader position on and sets
// WordLineCount to the new position; 0, or kWordFileCannotOpen (nothing read, WordLineCount
// untouched; only a regular file is opened, and one that opens but cannot be read counts as
// not opened).
// Text-mode rules over the raw bytes: CR LF reads as LF, a lone CR is data, 0x1A ends the file;
// 0xFF ends it as well. Lines keep their first 50 bytes; a line feed in column 0 is data; the
// end of the file met while the rest of an over-long line is skipped ends the line and the file.
int LoadWordFile(const char* folder, const char* name);

// What the loader does with each table line and each file, told to a tool that explains a
// folder to the person who wrote it. The game loads without an observer. Source lines count
// from 1 in the file being read, after the text-mode rules (CR LF is one line feed).
enum class WordFileEnd {
  EndOfFile,  // the last byte was read
  EndMark,    // a byte 0x1A ended the file
  ByteFF,     // a byte 0xFF ended the file
  TableFull,  // the table already held 9999 lines
};
struct WordLineNote {
  int line;             // table index of the line
  int firstSourceLine;  // where it began: an empty line before it when it starts with a line feed
  int lastSourceLine;   // where it ended
  bool cut;             // bytes after the 50th were dropped
  bool open;            // left open at the end of the file: stored, counted only if a file follows
};
struct WordLoadObserver {
  void* context;
  // LoadWordFile is about to read `name` (after closing any line the previous file left open);
  // `opened` is false when the file cannot be opened or read.
  void (*fileBegun)(void* context, const char* name, bool opened);
  // A table line was written: at its end, or when the file ended inside it.
  void (*lineStored)(void* context, const WordLineNote& note);
  // The reading of the file stopped on `sourceLine`; `bytesLeft` when bytes followed there.
  void (*fileEnded)(void* context, WordFileEnd end, int sourceLine, bool bytesLeft);
};
// Installs `observer` (null for none) for the loads that follow; it must outlive them.
void SetWordLoadObserver(const WordLoadObserver* observer);

// True when a key line can be typed to its end: not empty, and only bytes some key produces
// (A-Z, 0-9, the blank and "-").
bool IsPlayableKeyLine(const char* keys);

// True when the table holds at least one pair that a draw can reach and whose key line is
// playable. The reachable pairs are (2k, 2k + 1) for 2k <= max(WordLineCount - 1, 0): with an odd
// WordLineCount the last key line is the line at index WordLineCount, which may hold a line left
// open at the end of the last file. A run is refused as if there were no word files when this
// is false.
bool HasPlayablePair();
