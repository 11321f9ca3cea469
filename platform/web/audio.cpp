// Audio drivers in the browser: there is one output, the page's Web Audio,
// which emscripten's OpenAL plays through. The settings panel shows it as
// the only choice.
#include "platform/audio/audio_internal.h"

namespace plat {
namespace detail {
std::string ChosenAudioDriver;
}

namespace {
constexpr const char* kWebAudio = "Web Audio";
}

int CountAudioDrivers() { return 1; }

std::string AudioDriverName(int index) { return index == 0 ? kWebAudio : ""; }

bool OpenALAvailable() { return true; }

void SetAudioDriver(const std::string&) {}

std::string AudioDriverInUse() {
  detail::EnsureAudio();
  return detail::Audio.driver;
}

}  // namespace plat
