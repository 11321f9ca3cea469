/*
 * Keeps up to two songs alive, the one heard and the one it replaced, each with its own renderer,
 * and mixes both into the platform's music stream through Fill. StartMusic reads, parses and loads
 * a song, builds its renderer and swaps it in while the stream's fill is held off. UpdateMusic,
 * once a frame, pushes the volume, lets a faded-out previous song go under the same hold, and
 * calls EndMusic once every song has finished. The stream starts on the first StartMusic that gets
 * that far and is stopped by EndMusic.
 */
#include "audio/music.h"

#include <fstream>
#include <memory>
#include <vector>

#include "audio/music_renderer.h"
#include "audio/music_samples.h"
#include "audio/music_song.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "util/debug_log.h"
#include "util/game_identity.h"

namespace {

struct PlayingSong {
  std::string name;
  music::Song song;
  std::unique_ptr<music::Renderer> renderer;
  bool stopping = false;   // fading out for good
};

// ---- while music plays. The stream's fill reads current and previous; they
// change only while the fill is held off.
struct MusicState {
  std::unique_ptr<PlayingSong> current;    // the song heard
  std::unique_ptr<PlayingSong> previous;   // the one it replaced, fading out
  std::vector<float> scratch;
  bool streaming = false;
};
MusicState Music;

constexpr int kScratchFrames = 4096;

// Starts from silence, lets the current renderer write straight into the output, then renders the
// previous song in chunks of at most kScratchFrames into scratch and adds them on, so both sound
// during a crossfade.
void Fill(void* user, float* stereo, int frames, int) {
  MusicState& state = *static_cast<MusicState*>(user);
  for (int i = 0; i < 2 * frames; ++i) stereo[i] = 0;
  if (state.current) state.current->renderer->Render(stereo, frames);
  if (state.previous) {
    for (int done = 0; done < frames;) {
      const int n = frames - done < kScratchFrames ? frames - done : kScratchFrames;
      state.previous->renderer->Render(state.scratch.data(), n);
      for (int i = 0; i < 2 * n; ++i) stereo[2 * done + i] += state.scratch[static_cast<std::size_t>(i)];
      done += n;
    }
  }
}

float VolumeSetting() {
  // The int64_t product keeps the multiply from overflowing int; for example, MusicVolume 80 and
  // MasterVolume 50 give 4000 / 10000 = 0.4.
  return static_cast<float>(static_cast<int64_t>(Settings.MusicVolume) * Settings.MasterVolume) / 10000.0f;
}

// The game's folder comes first, so its file wins over one of the same name in Common.
std::vector<std::string> Folders() { return {FilesFolder() + GameFolder(), FilesFolder() + "Common/"}; }

bool ReadText(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // One byte past the limit is enough for the reader to refuse it.
  std::vector<char> buffer(music::kMaxSongBytes + 1);
  in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  text.assign(buffer.data(), static_cast<std::size_t>(in.gcount()));
  return true;
}

}  // namespace

bool StartMusic(const std::string& name, uint32_t seed, int fadeMs) {
  // Asking for the song already heard does nothing; one fading out after StopMusic is started
  // afresh.
  if (Music.current && Music.current->name == name && !Music.current->stopping) return true;
  auto next = std::make_unique<PlayingSong>();
  next->name = name;
  std::string text, error;
  const std::vector<std::string> folders = Folders();
  bool found = false;
  for (const std::string& folder : folders)
    if (!found && plat::FileExists(folder + name)) found = ReadText(folder + name, text);
  if (!found) {
    DebugLog("Music: " + name + " is missing");
    return false;
  }
  music::VoiceSamples samples{};
  if (!music::ParseSong(text, name, next->song, error) || !LoadMusicSamples(next->song, folders, samples, error)) {
    DebugLog("Music: " + error);
    return false;
  }
  const int rate = plat::MusicStreamRate();
  // With no audio output nothing is swapped, and the song heard goes on.
  if (rate == 0) return false;
  next->renderer = std::make_unique<music::Renderer>(next->song, samples, seed, rate);
  next->renderer->SetVolume(VolumeSetting());
  next->renderer->FadeIn(fadeMs);
  // Scratch is sized once, before the stream can first call Fill, and never resized, so Fill never
  // allocates.
  if (Music.scratch.empty()) Music.scratch.assign(2 * kScratchFrames, 0.0f);

  // The song before fades out from where it is; one still fading from an
  // earlier change stops at once.
  std::unique_ptr<PlayingSong> dropped;
  // The held callback gets only a void*, so the three pointers travel in this struct, and a lambda
  // with no captures can serve as the plain function.
  struct Swap {
    MusicState* state;
    std::unique_ptr<PlayingSong>* next;
    std::unique_ptr<PlayingSong>* dropped;
  } swap{&Music, &next, &dropped};
  if (Music.current) Music.current->renderer->FadeOut(fadeMs);
  plat::WithMusicStreamHeld(
      [](void* user) {
        Swap& s = *static_cast<Swap*>(user);
        *s.dropped = std::move(s.state->previous);
        s.state->previous = std::move(s.state->current);
        s.state->current = std::move(*s.next);
      },
      &swap);
  // If the stream cannot start, streaming stays false and the next StartMusic tries again.
  if (!Music.streaming) Music.streaming = plat::StartMusicStream(Fill, &Music);
  return Music.streaming;
}

void StopMusic(int fadeMs) {
  if (!Music.current) return;
  Music.current->renderer->FadeOut(fadeMs);
  // Stopping hides the name from MusicPlaying and lets StartMusic start the same song again.
  Music.current->stopping = true;
}

void SetMusicMood(float mood) {
  if (Music.current) Music.current->renderer->SetMood(mood);
}

void UpdateMusic() {
  if (!Music.streaming) return;
  const float volume = VolumeSetting();
  if (Music.current) Music.current->renderer->SetVolume(volume);
  if (Music.previous) Music.previous->renderer->SetVolume(volume);
  const bool previousDone = Music.previous && Music.previous->renderer->Finished();
  const bool currentDone = Music.current && Music.current->renderer->Finished();
  // Everything ends once the current song is silent and no earlier one is still fading.
  if (currentDone && (!Music.previous || previousDone)) {
    EndMusic();
    return;
  }
  // The faded previous song is taken under the hold so Fill cannot be inside its renderer while it
  // is destroyed.
  if (previousDone) {
    std::unique_ptr<PlayingSong> dropped;
    struct Take {
      MusicState* state;
      std::unique_ptr<PlayingSong>* dropped;
    } take{&Music, &dropped};
    plat::WithMusicStreamHeld(
        [](void* user) {
          Take& t = *static_cast<Take*>(user);
          *t.dropped = std::move(t.state->previous);
        },
        &take);
  }
  plat::PumpMusicStream();
}

std::string MusicPlaying() {
  return Music.current && !Music.current->stopping ? Music.current->name : "";
}

// The stream stops before the songs are freed, so Fill cannot touch a renderer that is gone.
void EndMusic() {
  if (Music.streaming) plat::StopMusicStream();
  Music.streaming = false;
  Music.current.reset();
  Music.previous.reset();
  ForgetMusicSamples();
}
