// The cost of one key of a run on the longest key line (50 bytes): the romaji reader with the
// title text it leaves (MatchKey as the game calls it), against the exact byte-for-byte match the
// game had before it. Also counts heap allocations per key, which must stay at zero.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "game/romaji.h"
#include "game/typing_target.h"

namespace {

std::atomic<long> Allocations{0};

// 50 bytes: しゃしん きょうしつ ちゅうしゃじょう つくえ ふね じかん まっちゃ, as the word-pack
// builder writes them, and the same typed in other spellings an input method takes.
constexpr char kWritten[] = "SHASHINNKYOUSHITSUCHUUSHAJOUTSUKUEFUNEJIKANNMACCHA";
constexpr char kOtherSpellings[] = "SYASINNKILYOUSITUTYUUSYAZYOUTUKUEHUNEZIKANNMATTYA";
static_assert(sizeof kWritten - 1 == 50, "the longest key line");

// Types `keys` into a target holding kWritten, over and over: each pass puts the player back at
// the start of the line (four stores; the line is read once, before the timing).
void TypeLine(benchmark::State& state, const char* keys, SpellingMode mode) {
  const SpellingMode saved = Spelling;
  Spelling = mode;
  auto target = std::make_unique<TypingTarget>();
  SetTargetKeys(*target, kWritten);
  const RomajiLine fresh = target->spelling;
  const std::size_t count = std::strlen(keys);
  long allocations = 0;
  for (auto _ : state) {
    target->spelling.unit = fresh.unit;
    target->spelling.unitTyped = fresh.unitTyped;
    target->spelling.alive = fresh.alive;
    target->spelling.required = fresh.required;
    const long before = Allocations.load(std::memory_order_relaxed);
    for (std::size_t i = 0; i < count; ++i) benchmark::DoNotOptimize(MatchKey(*target, keys[i]));
    allocations += Allocations.load(std::memory_order_relaxed) - before;
    if (!WordComplete(*target)) state.SkipWithError("the line was not typed whole");
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(count));
  state.counters["allocs_per_key"] = static_cast<double>(allocations) / static_cast<double>(state.iterations() * count);
  Spelling = saved;
}

void BM_RomajiKey(benchmark::State& state) { TypeLine(state, kOtherSpellings, SpellingMode::kRomaji); }
BENCHMARK(BM_RomajiKey);

void BM_RomajiKeyAsWritten(benchmark::State& state) { TypeLine(state, kWritten, SpellingMode::kRomaji); }
BENCHMARK(BM_RomajiKeyAsWritten);

// The exact match of before: the key against the next byte, the text cut by one.
void BM_RomajiKey_Baseline(benchmark::State& state) {
  TypingTarget target;
  const std::size_t count = std::strlen(kWritten);
  for (auto _ : state) {
    target.keys.Assign(kWritten, -1);
    target.keyCount = static_cast<std::int32_t>(count);
    target.typed = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const int key = kWritten[i];
      const bool hit = key == static_cast<signed char>(target.keys.Text()[0]);
      if (hit) {
        ++target.typed;
        target.keys.Assign(target.keys.Substring(1, target.keyCount - target.typed).Text(), -1);
      }
      benchmark::DoNotOptimize(hit);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(count));
}
BENCHMARK(BM_RomajiKey_Baseline);

}  // namespace

// Every heap allocation of the benchmark program is counted (operator new allocates with malloc).
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(std::size_t* block, std::size_t size);
void* malloc(std::size_t size) {
  Allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  Allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(count, size);
}
void* realloc(void* block, std::size_t size) {
  Allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(static_cast<std::size_t*>(block), size);
}
}
