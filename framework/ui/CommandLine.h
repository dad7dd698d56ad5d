// The program's arguments: split from one command-line text or copied from
// argv, and the decision what a start with these arguments does (play, the
// description-script compiler, a test level, or a usage error).
#pragma once

#include <string>
#include <string_view>
#include <vector>

class CommandLine {
public:
    CommandLine() = default;
    // Splits one command-line text: runs of white space separate arguments; an
    // argument that opens with a double quote runs to the next double quote
    // that is followed by white space or the end of the text.
    explicit CommandLine(std::string_view text);
    CommandLine(int argc, const char* const* argv);

    size_t Count() const { return m_args.size(); }
    const std::string& operator[](size_t index) const { return m_args[index]; }
    const std::vector<std::string>& Args() const { return m_args; }

    // The first argument (the program's path), empty when there is none.
    std::string ProgramPath() const;

    enum class Mode { Game, Compile, TestLevel, Usage };
    struct Command {
        Mode mode = Mode::Game;
        std::string source;       // Compile: the script to compile
        std::string destination;  // Compile: the byte-code file to write
        std::string levelPath;    // TestLevel: the level file to play
    };

    // What the arguments after the program's path ask for:
    //   (none)                 -> Game
    //   /cr SRC DST            -> Compile
    //   --test-level PATH      -> TestLevel
    //   anything else          -> Usage
    Command Parse() const;

    static const char* UsageText();

private:
    std::vector<std::string> m_args;
};
