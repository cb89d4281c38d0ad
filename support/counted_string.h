// The counted string: a heap text buffer that keeps its own block size, as decimal digits, in a
// 16-byte header in front of the text. The game's one text class.
#pragma once

#include <cstddef>

class CountedString {
 public:
  static constexpr int kHeaderSize = 16;
  static constexpr int kDefaultBlockSize = 273;  // capacity 256

  // An empty text in a zero-filled block of 273 bytes; no block if allocation fails.
  CountedString();
  ~CountedString();
  CountedString(const CountedString&) = delete;
  CountedString& operator=(const CountedString&) = delete;

  // Sets the text to the first `count` bytes of `text` (all of it when `count` is negative),
  // growing the block to exactly count + 17 bytes when it is too small. A negative count with
  // an empty `text` leaves the old text untouched. `text` may lie inside this string's own text.
  CountedString& Assign(const char* text, int count);

  // Prints into the block as vsprintf does, cut to the capacity; never grows the block. A value
  // may be this string's own text.
  CountedString& Format(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // The piece of this text from byte `start`, `count` bytes long, in the one shared result
  // string: every call overwrites the previous result, so callers copy it at once. A negative
  // `start` shortens `count` by as much; a negative count, or a start at or past the end,
  // gives the empty text. The result's block grows to count + 17 bytes as Assign's does.
  CountedString& Substring(int start, int count) const;

  // The zero-terminated text ("" for a string without a block).
  const char* Text() const;

  // The block's total size as its header states it (0 without a block).
  int BlockSize() const;

 private:
  char* text_;  // byte 16 of the block, or null
};
