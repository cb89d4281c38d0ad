// The word library: the word files of the folder "word", loaded once at start-up into one
// fixed table of short lines, used in display/key pairs.
#pragma once

#include <cstdint>

constexpr int kWordNameSlots = 128;  // slots of WordFileNames
constexpr int kWordNameSize = 64;    // bytes per name slot, terminator included
constexpr int kMaxWordFiles = 127;   // names stored at most
constexpr int kWordTableLines = 10000;
constexpr int kWordLineSize = 51;    // 50 bytes of text and a terminator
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
  std::int32_t loadLine;    // loader position: carries over from file to file
  std::int32_t loadColumn;
};
extern WordLibraryState Words;

// Clears the whole library and its loader position, as at program start.
void ResetWordLibrary();

// Lists the folder "word" and loads every listed file. Always returns 0.
int LoadWordLibrary();

// The same for any folder: the folder "word" of the game, or a folder a tool was given.
int LoadWordLibraryFrom(const char* folder);

// Fills WordFileNames and WordFileCount from a listing of `folder`; 0, kScanCannotBegin or
// kScanNoSecondEntry.
int ScanWordFolder(const char* folder);

// Appends the lines of folder/name to the WordTable; 0, or kWordFileCannotOpen.
int LoadWordFile(const char* folder, const char* name);

// True when a key line can be typed to its end: not empty, and only bytes some key produces
// (A-Z, 0-9, the blank and "-").
bool IsPlayableKeyLine(const char* keys);

// True when the table holds at least one pair whose key line is playable. A run is refused as
// if there were no word files when this is false.
bool HasPlayablePair();
