// F10 during play saves the last 10 seconds of shown frames as a looping
// GIF in Files/, named like the screenshots, read back here with giflib.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "display/clip.h"
#include "display/frame.h"
#include "platform/input/key_codes.h"
#include "platform/testing/testing.h"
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
