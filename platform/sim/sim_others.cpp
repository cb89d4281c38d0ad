// Other applications' windows on the simulated desktop: the window under a point, reading and
// writing its title, and naming it across runs by its number.
#include <cstring>

#include "platform/sim/sim_state.h"
#include "support/shift_jis.h"

namespace plat {

using namespace sim::detail;

Window WindowFromPoint(Point screen) { return OtherWindowAt(screen); }

int ReadWindowTitle(Window window, char* buffer, int capacity) {
  if (buffer == nullptr || capacity <= 0) return 0;
  buffer[0] = '\0';
  const WindowRecord* record = FindLiveWindow(window);
  if (record == nullptr || !record->readable) return 0;
  const std::size_t length = ShiftJisCutLength(record->title, static_cast<std::size_t>(capacity - 1));
  std::memcpy(buffer, record->title.data(), length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

std::uint64_t WindowIdentity(Window window) {
  const WindowRecord* record = FindWindow(window);
  return record != nullptr && record->kind == WindowKind::Other ? static_cast<std::uint64_t>(record->number) : 0;
}

Window WindowFromIdentity(std::uint64_t identity) {
  Desktop& d = Sim();
  for (std::size_t i = 0; i < d.windows.size(); ++i) {
    const WindowRecord& record = d.windows[i];
    if (record.alive && record.kind == WindowKind::Other && static_cast<std::uint64_t>(record.number) == identity) {
      return MakeWindowHandle(i);
    }
  }
  return nullptr;
}

// The simulated desktop gives titles back as their text alone.
std::string TitleRestoreImage(Window, const char*) { return {}; }
bool WriteTitleImage(Window, std::string_view) { return false; }

bool WriteWindowTitle(Window window, const char* title) {
  const std::string text = title != nullptr ? title : "";
  WindowRecord* record = FindLiveWindow(window);
  const std::string line = "title " + sim::NameOf(window) + " " + Quote(text);
  if (record == nullptr) {
    Note(sim::kTitles, line + " failed");
    return false;
  }
  const bool same = record->title == text;
  record->title = text;
  Note(same ? sim::kTitleRewrites : sim::kTitles, line);
  return true;
}

}  // namespace plat
