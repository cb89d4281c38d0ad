// The word library: scanning the word folder and loading its files into the word table.
#include "words/word_library.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/platform.h"

WordLibraryState Words;

namespace {

const WordLoadObserver* Observer = nullptr;

// Longest folder/name path the loader builds; a longer one counts as a file that cannot open.
constexpr std::size_t kPathCapacity = 4096;

// Reads a file with the text-mode rules of the platform's C library, over binary reads so that
// every platform loads a file alike: CR LF gives LF, a lone CR is data, 0x1A ends the file for
// good. The file is read whole into one buffer, in a single read for any file whose lines all
// fit the table (a larger one comes in pieces of that size), straight from the file: the stream
// gets no buffer of its own. The loader then takes the buffer apart a line at a time, finding
// each line's end and the special bytes with memchr.
struct TextModeReader {
  // 9999 lines of 50 bytes with CR LF ends fit; the pages a smaller file leaves alone are never
  // touched.
  static constexpr std::size_t kBufferSize = 1 << 20;
  // The bytes that text mode or the loader treat specially.
  static constexpr unsigned char kSpecial[] = {'\n', '\r', 0x1A, 0xFF};
  static constexpr int kLineFeed = 0, kCarriageReturn = 1, kEndMark = 2, kByteFF = 3;

  std::FILE* file;
  std::size_t position;
  std::size_t end;
  bool drained;   // the last read met the end of the file (or an error): nothing more comes
  bool finished;  // end of file met, or the byte 0x1A
  bool endMark;   // the end came from 0x1A
  // Where the next of each special byte is in the piece at hand (`end` for none), once known.
  std::size_t next[4];
  bool known[4];
  unsigned char buffer[kBufferSize];

  // Fetches the next piece when the one at hand is used up; false at end of file.
  bool Fill() {
    if (position < end) return true;
    if (drained) return false;
    position = 0;
    end = std::fread(buffer, 1, sizeof buffer, file);
    drained = end < sizeof buffer;
    for (bool& k : known) k = false;
    return end > 0;
  }

  // Starts on `f`; false when it cannot be read at all (an input/output error at once).
  bool Begin(std::FILE* f) {
    file = f;
    std::setvbuf(file, nullptr, _IONBF, 0);
    position = end = 0;
    drained = finished = endMark = false;
    return Fill() || !std::ferror(file);
  }

  // Where the next special byte `which` is, from the position on, in the piece at hand.
  std::size_t NextOf(int which) {
    if (!known[which] || next[which] < position) {
      const void* found = std::memchr(buffer + position, kSpecial[which], end - position);
      next[which] =
          found != nullptr ? static_cast<std::size_t>(static_cast<const unsigned char*>(found) - buffer) : end;
      known[which] = true;
    }
    return next[which];
  }

  // The next byte as text mode returns it, or -1 at the end.
  int Next() {
    if (finished || !Fill()) {
      finished = true;
      return -1;
    }
    const unsigned char byte = buffer[position++];
    if (byte == 0x1A) {
      finished = endMark = true;
      return -1;
    }
    if (byte == '\r' && Fill() && buffer[position] == '\n') {
      ++position;
      return '\n';
    }
    return byte;
  }

  // Copies to `out` up to `limit` bytes that the loader stores exactly as they come (none of
  // LF, CR, 0x1A, 0xFF), from the piece at hand; returns how many, 0 when the next byte is
  // not one of them or a new piece is needed.
  std::size_t TakePlain(char* out, std::size_t limit) {
    if (finished) return 0;
    std::size_t stop = std::min(end, position + limit);
    for (int which = 0; which < 4; ++which) stop = std::min(stop, NextOf(which));
    const std::size_t taken = stop - position;
    std::memcpy(out, buffer + position, taken);
    position = stop;
    return taken;
  }

  // A usual line whole, at the start of a table line: when the piece at hand holds 1 to
  // `limit` bytes and then a line feed (or CR LF), none of them LF, CR, 0x1A or 0xFF, copies
  // them to `out`, goes past the line feed and returns how many; otherwise 0, and nothing is
  // taken.
  std::size_t TakeLine(char* out, std::size_t limit) {
    if (finished) return 0;
    const std::size_t lineFeed = NextOf(kLineFeed);
    if (lineFeed == end) return 0;
    std::size_t last = lineFeed;  // past the line's bytes
    if (NextOf(kCarriageReturn) < lineFeed) {
      if (next[kCarriageReturn] != lineFeed - 1) return 0;
      last = lineFeed - 1;
    }
    if (NextOf(kEndMark) < lineFeed || NextOf(kByteFF) < lineFeed) return 0;
    const std::size_t length = last - position;
    if (length == 0 || length > limit) return 0;
    std::memcpy(out, buffer + position, length);
    position = lineFeed + 1;
    return length;
  }

  // Drops bytes up to and including the next line feed; true when one was found, false at the
  // end of the file. (A CR before the line feed needs no rule: it is dropped either way.)
  bool SkipLine() {
    while (!finished && Fill()) {
      const std::size_t lineFeed = NextOf(kLineFeed);
      const std::size_t mark = NextOf(kEndMark);
      if (mark < lineFeed) {
        position = mark + 1;
        finished = endMark = true;
        return false;
      }
      position = lineFeed == end ? end : lineFeed + 1;
      if (lineFeed < end) return true;
    }
    finished = true;
    return false;
  }

  // True when the file holds any byte past the point reached (after 0x1A as well).
  bool BytesLeft() { return Fill(); }
};

TextModeReader Reader;

bool IsDotEntry(std::string_view name) { return name == "." || name == ".."; }

void NoteLine(int line, int first, int last, bool cut, bool open) {
  if (Observer != nullptr && Observer->lineStored != nullptr) {
    Observer->lineStored(Observer->context, WordLineNote{line, first, last, cut, open});
  }
}

void NoteFileBegun(const char* name, bool opened) {
  if (Observer != nullptr && Observer->fileBegun != nullptr) {
    Observer->fileBegun(Observer->context, name, opened);
  }
}

void NoteFileEnded(WordFileEnd end, int sourceLine) {
  if (Observer != nullptr && Observer->fileEnded != nullptr) {
    Observer->fileEnded(Observer->context, end, sourceLine, Reader.BytesLeft());
  }
}

}  // namespace

void SetWordLoadObserver(const WordLoadObserver* observer) { Observer = observer; }

std::string WordFolder = "word";

void ResetWordLibrary() {
  std::memset(&Words, 0, sizeof Words);
  WordFolder = "word";
}

int LoadWordLibrary() { return LoadWordLibraryFrom(WordFolder.c_str()); }

int LoadWordLibraryFrom(const char* folder) {
  Words.WordLineCount = 0;
  Words.WordFileCount = 0;
  ScanWordFolder(folder);
  for (int slot = 0; slot < Words.WordFileCount; ++slot) LoadWordFile(folder, Words.WordFileNames[slot]);
  return 0;
}

int ScanWordFolder(const char* folder) {
  int entries = 0;
  int stored = 0;
  const bool listed = plat::ListFolder(folder, [&](std::string_view name, plat::EntryKind kind) {
    ++entries;
    // The folder's own entries are consumed wherever they come; no real file is.
    if (IsDotEntry(name)) return true;
    // A named pipe, a device or a socket is no word file, and reading one could wait for ever.
    if (kind == plat::EntryKind::Other) return true;
    // A name that does not fit its slot is skipped rather than cut to another file's name.
    if (name.empty() || name.size() >= static_cast<std::size_t>(kWordNameSize)) return true;
    if (stored == kMaxWordFiles) return false;
    char* slot = Words.WordFileNames[stored];
    std::memset(slot, 0, kWordNameSize);
    std::memcpy(slot, name.data(), name.size());
    ++stored;
    return true;
  });
  if (!listed) {
    Words.WordFileCount = 0;
    return kScanCannotBegin;
  }
  if (entries < 2) {
    Words.WordFileCount = 0;
    return kScanNoSecondEntry;
  }
  Words.WordFileCount = static_cast<std::int8_t>(stored);
  return 0;
}

int LoadWordFile(const char* folder, const char* name) {
  std::int32_t& line = Words.loadLine;
  std::int32_t& column = Words.loadColumn;
  // The previous file ended inside a line: that line is complete now.
  if (column != 0) {
    ++line;
    column = 0;
  }

  char path[kPathCapacity];
  const std::size_t folderLength = std::strlen(folder);
  const std::size_t nameLength = std::strlen(name);
  if (folderLength + 1 + nameLength + 1 > sizeof path) {
    NoteFileBegun(name, false);
    return kWordFileCannotOpen;
  }
  std::memcpy(path, folder, folderLength);
  path[folderLength] = plat::kPathSeparator;
  std::memcpy(path + folderLength + 1, name, nameLength + 1);

  std::FILE* file = nullptr;
  if (plat::OpenFileToRead(path, &file) != plat::FileResult::Done) {
    NoteFileBegun(name, false);
    return kWordFileCannotOpen;
  }
  if (!Reader.Begin(file)) {
    std::fclose(file);
    NoteFileBegun(name, false);
    return kWordFileCannotOpen;
  }
  NoteFileBegun(name, true);

  int sourceLine = 1;       // line of the file the next byte belongs to
  int firstSourceLine = 1;  // where the table line being filled began
  WordFileEnd end = WordFileEnd::TableFull;
  while (line < kMaxWordLines) {
    char* text = Words.WordTable[line];
    if (column == 0) {
      // The usual line, at once; the rules below give it the same bytes and the same note.
      const std::size_t length = Reader.TakeLine(text, kMaxWordLineBytes);
      if (length > 0) {
        text[length] = '\0';
        NoteLine(line, sourceLine, sourceLine, false, false);
        ++sourceLine;
        ++line;
        continue;
      }
    }
    // Ordinary bytes below column 50 are stored as they come, a run at a time.
    const std::size_t taken = Reader.TakePlain(text + column, static_cast<std::size_t>(kMaxWordLineBytes - column));
    if (taken > 0) {
      if (column == 0) firstSourceLine = sourceLine;
      column += static_cast<std::int32_t>(taken);
    }
    const int byte = Reader.Next();
    if (byte < 0 || byte == 0xFF) {
      text[column] = '\0';
      end = byte == 0xFF ? WordFileEnd::ByteFF : Reader.endMark ? WordFileEnd::EndMark : WordFileEnd::EndOfFile;
      if (column != 0) NoteLine(line, firstSourceLine, sourceLine, false, true);
      break;
    }
    const int byteLine = sourceLine;
    if (byte == '\n') ++sourceLine;
    if (column == 0) firstSourceLine = byteLine;
    text[column] = static_cast<char>(byte);

    if (column == kMaxWordLineBytes) {
      // The line holds 50 bytes: the rest of it, up to its line feed, is dropped. The end of
      // the file met on the way ends the line too.
      int lastLine = byteLine;
      const bool cut = byte != '\n';
      if (cut) {
        lastLine = sourceLine;
        if (Reader.SkipLine()) ++sourceLine;
      }
      text[kMaxWordLineBytes] = '\0';
      NoteLine(line, firstSourceLine, lastLine, cut, false);
      ++line;
      column = 0;
    } else if (column >= 1 && byte == '\n') {
      text[column] = '\0';
      NoteLine(line, firstSourceLine, byteLine, false, false);
      ++line;
      column = 0;
    } else {
      // A line feed in column 0 stays in the line: an empty line joins the line after it.
      ++column;
    }
  }
  if (Observer != nullptr) NoteFileEnded(end, sourceLine);
  std::fclose(file);
  Words.WordLineCount = line;
  return 0;
}

bool IsPlayableKeyLine(const char* keys) {
  if (keys == nullptr || keys[0] == '\0') return false;
  for (const char* at = keys; *at != '\0'; ++at) {
    const char c = *at;
    const bool typeable = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-';
    if (!typeable) return false;
  }
  return true;
}

bool HasPlayablePair() {
  const int lastDisplay = Words.WordLineCount > 0 ? Words.WordLineCount - 1 : 0;
  for (int display = 0; display <= lastDisplay; display += 2) {
    if (IsPlayableKeyLine(Words.WordTable[display + 1])) return true;
  }
  return false;
}
