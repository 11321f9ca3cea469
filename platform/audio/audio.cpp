// Audio drivers: SDL's list, the one the output will open with, and the one
// it did open with.
#include <vector>

#include "platform/audio/audio_internal.h"

namespace plat {
namespace detail {
std::string ChosenAudioDriver;
}

namespace {
// SDL's drivers that write the mix to a file rather than play it: "disk"
// fills sdlaudio.raw beside the program, about 1.5 GB an hour. Tests reach
// it through TestMode::audioDriver only.
bool WritesFiles(const char* name) { return SDL_strcmp(name, "disk") == 0; }

// SDL's drivers that make sound (or none, as "dummy"), in SDL's order.
const std::vector<std::string>& OfferedDrivers() {
  static const std::vector<std::string> offered = [] {
    std::vector<std::string> names;
    const int n = SDL_GetNumAudioDrivers();
    for (int i = 0; i < n; ++i) {
      const char* name = SDL_GetAudioDriver(i);
      if (name && !WritesFiles(name)) names.push_back(name);
    }
    return names;
  }();
  return offered;
}
}  // namespace

int CountAudioDrivers() { return static_cast<int>(OfferedDrivers().size()); }

std::string AudioDriverName(int index) {
  const auto& offered = OfferedDrivers();
  return index >= 0 && index < static_cast<int>(offered.size()) ? offered[static_cast<size_t>(index)] : "";
}

// The channels are mixed by OpenAL Soft's loopback device, which the build
// always links, so OpenAL is always there.
bool OpenALAvailable() { return true; }

// The output opens on first use, so a choice made at start-up (before any
// sound loads) is the one it opens with. A file-writing driver is never taken.
void SetAudioDriver(const std::string& name) {
  detail::ChosenAudioDriver = WritesFiles(name.c_str()) ? "" : name;
}

// Opens the output if it is not open yet: the answer is the driver really
// in use, which differs from the choice when that fell back to "dummy".
std::string AudioDriverInUse() {
  detail::EnsureAudio();
  return detail::Audio.driver;
}

}  // namespace plat
