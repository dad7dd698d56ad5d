// The process log and the silent-driver fallback of the sound device.
#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/ProcessClock.h"
#include "tests/support/ChildRun.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

namespace {

// The start-up's timed lines: "At N ms: what", N counted from the process's
// start (so above zero in a process that has run a while) and never going
// back between lines.
TEST(ProcessLog, TimedLinesCountMillisecondsSinceTheProcessStarted)
{
    LogCapture log;
    const double before = MillisecondsSinceProcessStart();
    EXPECT_GT(before, 0.0);
    LogProcessTime("first phase");
    LogProcessTime("second phase");
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 2u);
    double times[2] = {-1.0, -1.0};
    char what[2][32] = {};
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(std::sscanf(lines[static_cast<size_t>(i)].c_str(), "At %lf ms: %31[^\n]", &times[i], what[i]), 2)
            << lines[static_cast<size_t>(i)];
    EXPECT_STREQ(what[0], "first phase");
    EXPECT_STREQ(what[1], "second phase");
    EXPECT_GE(times[0], before - 0.05);  // printed to a tenth of a millisecond
    EXPECT_GE(times[1], times[0]);
    EXPECT_GE(MillisecondsSinceProcessStart(), times[1] - 0.05);
}

TEST(ProcessLog, AppendsWholeLinesToTheLogFile)
{
    LogCapture log;
    LogLine("first %d", 1);
    LogLine("second already ends\n");
    std::string longText(3000, 'x');
    LogLine("%s|end", longText.c_str());
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "first 1");
    EXPECT_EQ(lines[1], "second already ends");
    EXPECT_EQ(lines[2], longText + "|end");
    LogLine(nullptr);
    EXPECT_EQ(log.Lines().size(), 3u);
}

// Short lines are formatted on the stack, longer ones on the heap: lines of
// every length around the switch, with and without their own newline, come
// out whole and end in exactly one newline.
TEST(ProcessLog, LinesAroundTheStackBufferAreWrittenWhole)
{
    for (size_t length : {0u, 1u, 509u, 510u, 511u, 512u, 513u}) {
        for (bool ownNewline : {false, true}) {
            LogCapture log;
            const std::string text(length, 'y');
            LogLine(ownNewline ? "%s\n" : "%s", text.c_str());
            const auto lines = log.Lines();
            ASSERT_EQ(lines.size(), 1u) << length << (ownNewline ? " with newline" : "");
            EXPECT_EQ(lines[0], text) << length << (ownNewline ? " with newline" : "");
        }
    }
}

// A FIFO as the log with no one reading it must not stop the game at its
// first log line; the line goes to stderr instead.
TEST(ProcessLog, FifoWithoutReaderDoesNotBlock)
{
    TempDir dir;
    const std::filesystem::path fifo = dir / "log";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ScopedEnv log("PPP_LOG", fifo.string());
    EXPECT_EQ(RunInChild([] {
                  LogLine("a line for no one");
                  return 0;
              }),
              0)
        << "the log blocked on the FIFO";
}

TEST(AudioDevice, UnknownDriverFallsBackToTheSilentOne)
{
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    LogCapture log;
    Audio audio;
    ASSERT_TRUE(audio.Open());
    EXPECT_TRUE(log.Contains("using the silent driver"));
    // The device works: an empty WAV still decodes to a playable chunk.
    const unsigned char wav[] = {'R', 'I', 'F', 'F', 36 + 4, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                 16, 0, 0, 0, 1, 0, 1, 0, 0x22, 0x56, 0, 0, 0x44, 0xAC, 0, 0,
                                 2, 0, 16, 0, 'd', 'a', 't', 'a', 4, 0, 0, 0, 0, 0, 0, 0};
    uint32_t stream = audio.Load(wav, sizeof wav);
    EXPECT_NE(stream, 0u);
    EXPECT_NE(audio.Play(stream, true, 100), 0u);
    audio.Close();
    EXPECT_EQ(audio.Play(stream, false, 100), 0u) << "closed: inert";
}

}  // namespace
