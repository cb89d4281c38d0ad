// The counted string: block layout, Assign, Format, Substring and the two shared strings.
#include "support/counted_string.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr int kTerminatorAndHeader = CountedString::kHeaderSize + 1;  // 17
// The largest block whose size the header's "%d" text can state.
constexpr std::int64_t kLargestBlock = 0x7FFFFFFF;

// A zero-filled block of `size` bytes with `size` written into its header; returns its text
// area, or null when the allocation fails.
char* NewBlock(std::int64_t size) {
  if (size < kTerminatorAndHeader || size > kLargestBlock) return nullptr;
  char* block = static_cast<char*>(std::calloc(static_cast<std::size_t>(size), 1));
  if (block == nullptr) return nullptr;
  std::snprintf(block, CountedString::kHeaderSize, "%d", static_cast<int>(size));
  return block + CountedString::kHeaderSize;
}

// The block's total size, parsed from the decimal text of its header.
int ParseBlockSize(const char* text) {
  if (text == nullptr) return 0;
  const char* header = text - CountedString::kHeaderSize;
  std::int64_t size = 0;
  for (int i = 0; i < CountedString::kHeaderSize && header[i] >= '0' && header[i] <= '9'; ++i) {
    size = size * 10 + (header[i] - '0');
    if (size > kLargestBlock) return 0;
  }
  return static_cast<int>(size);
}

// True when `text` points into the `areaSize` bytes from `area` (addresses compared as integers,
// since the two may belong to unrelated blocks).
bool InsideArea(const char* text, const char* area, int areaSize) {
  const auto at = reinterpret_cast<std::uintptr_t>(text);
  const auto begin = reinterpret_cast<std::uintptr_t>(area);
  return at >= begin && at - begin < static_cast<std::uintptr_t>(areaSize);
}

// The two shared strings live in static storage, are constructed on first use and are
// destroyed by the C library's exit list. After that destruction a further use constructs
// them again (and leaves the block to the end of the process).
struct SharedString {
  alignas(CountedString) unsigned char storage[sizeof(CountedString)];
  bool constructed;
  CountedString* Get() { return std::launder(reinterpret_cast<CountedString*>(storage)); }
};

SharedString SubstringResult;
SharedString AssignScratch;

void DestroySubstringResult() {
  SubstringResult.Get()->~CountedString();
  SubstringResult.constructed = false;
}
void DestroyAssignScratch() {
  AssignScratch.Get()->~CountedString();
  AssignScratch.constructed = false;
}

CountedString& Shared(SharedString& shared, void (*destroy)()) {
  if (!shared.constructed) {
    new (shared.storage) CountedString();
    shared.constructed = true;
    std::atexit(destroy);
  }
  return *shared.Get();
}

}  // namespace

CountedString::CountedString() : text_(NewBlock(kDefaultBlockSize)) {}

CountedString::~CountedString() {
  if (text_ != nullptr) std::free(text_ - kHeaderSize);
}

const char* CountedString::Text() const { return text_ != nullptr ? text_ : ""; }

int CountedString::BlockSize() const { return ParseBlockSize(text_); }

CountedString& CountedString::Assign(const char* text, int count) {
  if (text == nullptr) text = "";
  const std::size_t length = std::strlen(text);
  std::int64_t wanted = count;
  if (wanted < 0) {
    if (length == 0) return *this;
    wanted = static_cast<std::int64_t>(length);
  }

  const int size = BlockSize();
  if (text_ != nullptr && InsideArea(text, text_, size - kHeaderSize)) {
    // The source would be zeroed before it is read: copy it aside first.
    CountedString& scratch = Shared(AssignScratch, DestroyAssignScratch);
    if (&scratch != this) {
      scratch.Assign(text, static_cast<int>(length));
      if (std::strlen(scratch.Text()) == length) return Assign(scratch.Text(), count);
    }
    // Without room to copy it aside, the text moves down within this block instead.
    const std::size_t kept = static_cast<std::size_t>(wanted) < length ? static_cast<std::size_t>(wanted) : length;
    std::memmove(text_, text, kept);
    std::memset(text_ + kept, 0, static_cast<std::size_t>(size - kTerminatorAndHeader) - kept);
    return *this;
  }

  if (size < wanted + kTerminatorAndHeader) {
    char* grown = NewBlock(wanted + kTerminatorAndHeader);
    if (grown != nullptr) {
      if (text_ != nullptr) std::free(text_ - kHeaderSize);
      text_ = grown;
    } else if (text_ == nullptr) {
      return *this;  // no block and none to be had: nothing can be stored
    } else {
      // Growing failed: keep the old block and store as much as it holds.
      wanted = size - kTerminatorAndHeader;
    }
  }
  const int capacity = BlockSize() - kTerminatorAndHeader;
  std::memset(text_, 0, static_cast<std::size_t>(capacity));
  const std::size_t copied = static_cast<std::size_t>(wanted) < length ? static_cast<std::size_t>(wanted) : length;
  std::memcpy(text_, text, copied);
  return *this;
}

CountedString& CountedString::Format(const char* format, ...) {
  if (text_ == nullptr) return *this;
  const int capacity = BlockSize() - kTerminatorAndHeader;
  // Printed aside first, so that a value that is this string's own text is read intact, then
  // cut to the capacity.
  char small[512];
  char* printed = small;
  if (capacity + 1 > static_cast<int>(sizeof small)) {
    printed = static_cast<char*>(std::malloc(static_cast<std::size_t>(capacity) + 1));
    if (printed == nullptr) return *this;
  }
  va_list values;
  va_start(values, format);
  const int length = std::vsnprintf(printed, static_cast<std::size_t>(capacity) + 1, format, values);
  va_end(values);
  std::memset(text_, 0, static_cast<std::size_t>(capacity));
  if (length > 0) std::memcpy(text_, printed, static_cast<std::size_t>(length < capacity ? length : capacity));
  if (printed != small) std::free(printed);
  return *this;
}

CountedString& CountedString::Substring(int start, int count) const {
  CountedString& result = Shared(SubstringResult, DestroySubstringResult);
  const char* source = Text();
  if (this == &result) {
    // Cutting the shared result out of itself: keep its text aside before it is cleared.
    CountedString& scratch = Shared(AssignScratch, DestroyAssignScratch);
    scratch.Assign(source, static_cast<int>(std::strlen(source)));
    source = scratch.Text();
  }
  if (result.text_ != nullptr) {
    std::memset(result.text_, 0, static_cast<std::size_t>(result.BlockSize() - kTerminatorAndHeader));
  }
  const std::int64_t length = static_cast<std::int64_t>(std::strlen(source));
  std::int64_t from = start;
  std::int64_t wanted = count;
  if (from >= length) return result;
  if (from < 0) {
    wanted += from;
    from = 0;
  }
  if (wanted < 0) return result;
  if (wanted > kLargestBlock - kTerminatorAndHeader) wanted = kLargestBlock - kTerminatorAndHeader;
  return result.Assign(source + from, static_cast<int>(wanted));
}
