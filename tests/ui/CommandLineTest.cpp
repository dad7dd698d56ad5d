/*
 * Checks CommandLine in three ways: splitting one text into arguments by white space and quotes,
 * copying an argv array, and Parse choosing a mode with its paths from the arguments.
 */
#include "framework/ui/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;

TEST(CommandLineTest, SplitsTextIntoArguments)
{
    struct Case {
        const char* text;
        Args args;
    };
    // A quote is kept as a plain character inside a word; for example "a\"b c" gives a"b and c.
    const Case cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"game", {"game"}},
        {"  game   /cr\ta.as  b.bs  ", {"game", "/cr", "a.as", "b.bs"}},
        {"\"C:\\Program Files\\game.exe\" x", {"C:\\Program Files\\game.exe", "x"}},
        // A quote that is not followed by white space does not end the argument.
        {"\"a\"b c\" d", {"a\"b c", "d"}},
        {"\"last\"", {"last"}},
        // An unclosed quote runs to the end of the text.
        {"game \"open ended", {"game", "open ended"}},
        {"game \"\" x", {"game", "", "x"}},
        {"a\"b c", {"a\"b", "c"}},
    };
    // Each failure message shows the text that produced it.
    for (const Case& c : cases)
        EXPECT_EQ(CommandLine(c.text).Args(), c.args) << c.text;
}

TEST(CommandLineTest, CopiesArgv)
{
    const char* argv[] = {"/usr/bin/game", "--test-level", "my level.bin", nullptr};
    // argc counts only the three strings, not the null terminator.
    const CommandLine args(3, argv);
    EXPECT_EQ(args.Args(), (Args{"/usr/bin/game", "--test-level", "my level.bin"}));
    EXPECT_EQ(args.ProgramPath(), "/usr/bin/game");
    // A zero argc with a null argv yields an empty program path.
    EXPECT_EQ(CommandLine(0, nullptr).ProgramPath(), "");
}

TEST(CommandLineTest, DispatchTable)
{
    using Mode = CommandLine::Mode;
    struct Case {
        const char* text;
        Mode mode;
        const char* first;   // source or level path
        const char* second;  // destination
    };
    // The first argument is the program and is not checked. /cr needs exactly two paths and
    // matches case-sensitively, and --test-level needs one non-empty path.
    const Case cases[] = {
        {"game", Mode::Game, "", ""},
        {"", Mode::Game, "", ""},
        {"game /cr in.as out.bs", Mode::Compile, "in.as", "out.bs"},
        {"game --test-level levels/l1.bin", Mode::TestLevel, "levels/l1.bin", ""},
        // Anything else is refused.
        {"game /cr in.as", Mode::Usage, "", ""},
        {"game /cr in.as out.bs extra", Mode::Usage, "", ""},
        {"game /CR in.as out.bs", Mode::Usage, "", ""},
        {"game --test-level", Mode::Usage, "", ""},
        {"game --test-level \"\"", Mode::Usage, "", ""},
        {"game level.bin", Mode::Usage, "", ""},
        {"game --help", Mode::Usage, "", ""},
    };
    for (const Case& c : cases) {
        const CommandLine::Command command = CommandLine(c.text).Parse();
        EXPECT_EQ(command.mode, c.mode) << c.text;
        // The paths are checked only for the modes that set them.
        if (c.mode == Mode::Compile) {
            EXPECT_EQ(command.source, c.first);
            EXPECT_EQ(command.destination, c.second);
        }
        if (c.mode == Mode::TestLevel) {
            EXPECT_EQ(command.levelPath, c.first);
        }
    }
}

}  // namespace
