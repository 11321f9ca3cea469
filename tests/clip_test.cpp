// F10 during play saves the last 10 seconds of shown frames as a looping
// GIF in Files/, named like the screenshots, read back here with giflib.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "display/clip.h"
#include "display/frame.h"
#include "platform/input/key_codes.h"
#include "platform/testing/testing.h"
#include "settings/settings.h"
#include "tests/harness.h"

TEST(Clips, F10DuringPlaySavesTheLastTenSecondsAsALoopingGif) {
  harness::ProgramRun program;
  harness::Run& run = program.run;
  run.virtualLimitMs = 90 * 1000;
  int playFrom = -1, f10At = -1;
  harness::SetScript(run.mode, [&](int frame) {
    program.player.Step(frame);
    plat::TestSetKey(vk::Z, frame >= 10 && frame < 14);
    if (playFrom < 0 && PauseState == 1) playFrom = frame;
    if (playFrom < 0) return;
    const int f = frame - playFrom;
    // Walk right and back, jumping now and then, for over ten seconds.
    plat::TestSetKey(vk::Right, f % 240 < 120);
    plat::TestSetKey(vk::Left, f % 240 >= 120);
    plat::TestSetKey(vk::X, f % 90 < 5);
    plat::TestSetKey(vk::F10, f >= 800 && f < 802);
    if (f == 800) f10At = frame;
    if (f == 830) plat::TestRequestClose();
  });
  ASSERT_TRUE(run.Start());
  ASSERT_GT(f10At, 0);

  std::vector<std::string> clips;
  for (const auto& entry : std::filesystem::directory_iterator(run.Files()))
    if (entry.path().extension() == ".gif") clips.push_back(entry.path().filename().string());
  ASSERT_EQ(clips.size(), 1u);
  EXPECT_EQ(clips[0].rfind("Pogwin Zib (Clip_", 0), 0u) << clips[0];

  const plat::GifInfo gif = plat::TestReadGif(run.Files() + clips[0]);
  ASSERT_TRUE(gif.read);
  EXPECT_GE(gif.width, 400);
  EXPECT_GE(gif.height, 300);
  EXPECT_TRUE(gif.loops);
  // Ten seconds, at 20 frames a second while frames run; a picture that
  // stood longer (a level screen after a death) is one long frame.
  int hundredths = 0, moving = 0, movingFrames = 0;
  for (int d : gif.delays) {
    hundredths += d;
    if (d <= 10) moving += d, movingFrames += 1;
  }
  EXPECT_GE(hundredths, 990) << "ten seconds";
  EXPECT_LE(hundredths, 1010);
  ASSERT_GT(moving, 500);
  EXPECT_GE(movingFrames * 100.0 / moving, 20.0) << "frames a second";
  EXPECT_LE(std::filesystem::file_size(run.Files() + clips[0]), 8u << 20);
  // The last picture is the game's scene, not one flat colour.
  std::set<uint8_t> colours(gif.lastPicture.begin(), gif.lastPicture.end());
  EXPECT_GT(colours.size(), 10u);

  const std::vector<std::string> log = run.Log();
  size_t i = 0;
  while (i < log.size() && log[i] != "\tClip") ++i;
  ASSERT_LT(i + 4, log.size()) << "no clip in the log";
  EXPECT_EQ(log[i - 1], "");
  EXPECT_EQ(log[i + 1], "\tGrabbing Clip");
  EXPECT_EQ(log[i + 2], "\tSaving Clip : " + clips[0]);
  EXPECT_EQ(log[i + 3], "\tSaved Clip 1");
  EXPECT_EQ(log[i + 4], "");
}

// In slow-system mode the display shows every second frame end, 30 frames
// a second: the clip keeps every one of them. Sees the clip saved by F10
// after more than ten seconds at the title; frameCost gives the virtual ms
// of each frame presented (after the self-test's).
struct SlowClip {
  int shown = 0;              // frames shown in the ten seconds before F10
  std::vector<int> delays;    // the clip's, in hundredths
  int hundredths = 0;
};

SlowClip ClipInSlowSystemMode(std::function<int(int frame)> frameCost) {
  SlowClip out;
  harness::ProgramRun program;
  harness::Run& run = program.run;
  harness::WriteFile(run.Files() + "Setup.ini", "ESS=1\r\n");
  std::vector<uint32_t> shownAt;
  int f10At = -1;
  run.mode.frameCost = [&] {
    const int frame = plat::TestFramesPresented();
    if (frame > 0) shownAt.push_back(plat::Millis());
    return frameCost(frame);
  };
  harness::SetScript(run.mode, [&](int frame) {
    program.player.Step(frame);
    if (frame == 1) shownAt.clear();   // the self-test's frames came before
    plat::TestSetKey(vk::F10, frame >= 320 && frame < 322);
    if (frame == 320 && f10At < 0) f10At = static_cast<int>(shownAt.size());
    if (frame == 330) plat::TestRequestClose();
  });
  EXPECT_TRUE(run.Start());
  EXPECT_EQ(Settings.SlowSystem, 1);
  if (f10At <= 0) return out;
  const uint32_t newest = shownAt[static_cast<size_t>(f10At)];
  for (int i = 0; i <= f10At; ++i)
    if (newest - shownAt[static_cast<size_t>(i)] < ClipLengthMs) ++out.shown;

  std::vector<std::string> clips;
  for (const auto& entry : std::filesystem::directory_iterator(run.Files()))
    if (entry.path().extension() == ".gif") clips.push_back(entry.path().filename().string());
  EXPECT_EQ(clips.size(), 1u);
  if (clips.size() != 1) return out;
  const plat::GifInfo gif = plat::TestReadGif(run.Files() + clips[0]);
  EXPECT_TRUE(gif.read);
  out.delays = gif.delays;
  for (int d : gif.delays) out.hundredths += d;
  return out;
}

TEST(Clips, InSlowSystemModeEveryFrameIsKeptAt30ASecond) {
  const SlowClip clip = ClipInSlowSystemMode([](int) { return 16; });
  EXPECT_GE(clip.shown, 299);
  EXPECT_GE(static_cast<int>(clip.delays.size()), clip.shown - 1);
  EXPECT_GE(clip.hundredths, 995);
  EXPECT_LE(clip.hundredths, 1005);
  // 30 a second: each delay 3 or 4 hundredths, every three of them 10.
  for (size_t i = 0; i < clip.delays.size(); ++i) {
    EXPECT_TRUE(clip.delays[i] == 3 || clip.delays[i] == 4) << "frame " << i << ": " << clip.delays[i];
    if (i + 2 < clip.delays.size()) {
      EXPECT_EQ(clip.delays[i] + clip.delays[i + 1] + clip.delays[i + 2], 10) << "frames " << i << "-" << i + 2;
    }
  }
}

// A loaded machine's frames now and then come late: choosing frames by the
// clock there kept fewer than 20 a second.
TEST(Clips, InSlowSystemModeEveryFrameIsKeptWhenFramesComeLate) {
  const SlowClip clip = ClipInSlowSystemMode([](int frame) { return frame % 5 == 2 ? 45 : frame % 7 == 3 ? 30 : 16; });
  EXPECT_GE(clip.shown, 200);
  EXPECT_GE(static_cast<int>(clip.delays.size()), clip.shown - 1);
  EXPECT_LE(static_cast<int>(clip.delays.size()), clip.shown + 1);
  EXPECT_GE(clip.hundredths, 990);
  EXPECT_LE(clip.hundredths, 1010);
}
