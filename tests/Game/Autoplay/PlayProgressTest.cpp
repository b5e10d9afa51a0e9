/*
 * Pins the exact text of the bot's progress line, from the time stamp to the unit count.
 */
#include <gtest/gtest.h>

#include <string>

#include "Game/Autoplay/PlayProgress.h"

namespace AutoplayProgressTests {

using Game::Autoplay::FormatProgressLine;
using Game::Autoplay::PlayProgress;

TEST(AutoplayProgress, OneLineAGameMinute) {
  PlayProgress progress;
  progress.Location = 2;
  progress.Wave = 3;
  progress.Attempts = 1;
  // The line cuts amounts to whole numbers, so 4.9 reads as 4, and it lists coin before wood
  // although wood is given first here.
  progress.Stock = {{"wood", 4.9}, {"coin", 120}};
  progress.Workers = 2;
  progress.Units = 5;
  struct Case {
    double Seconds;
    PlayProgress Shown;
    const char* Expected;
  };
  // Minutes do not roll over into hours: 6000 s reads as 100:00. An empty stock prints a dash.
  const Case cases[] = {
      {180, progress, "[03:00] location 2 wave 3 attempts 1 stock coin=120 wood=4 workers 2 units 5"},
      // A float sum of frames lands just short of the minute; it still reads as that minute.
      {59.9999999, progress, "[01:00] location 2 wave 3 attempts 1 stock coin=120 wood=4 workers 2 units 5"},
      {6000, progress, "[100:00] location 2 wave 3 attempts 1 stock coin=120 wood=4 workers 2 units 5"},
      {60, PlayProgress{}, "[01:00] location 0 wave 0 attempts 0 stock - workers 0 units 0"},
  };
  for (const Case& test : cases) EXPECT_EQ(FormatProgressLine(test.Seconds, test.Shown), test.Expected);
}

}  // namespace AutoplayProgressTests
