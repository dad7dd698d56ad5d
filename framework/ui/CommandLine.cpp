/*
 * Holds the program's arguments, split from one text or copied from argv, and maps them to a start
 * mode. Parse looks only at how many arguments follow the program path and at the first of them,
 * so each mode needs an exact count.
 */
#include "framework/ui/CommandLine.h"

#include <cctype>

namespace {

bool IsSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

CommandLine::CommandLine(std::string_view text)
{
    size_t pos = 0;
    const size_t end = text.size();
    while (true) {
        while (pos < end && IsSpace(text[pos]))
            ++pos;
        if (pos >= end)
            break;
        if (text[pos] == '"') {
            ++pos;
            // A quote ends the argument only when white space or the end of
            // the text follows it; an unclosed quote runs to the end.
            size_t close = pos;
            // Example: for the text "a b" c (quoted a b, then c), the scan skips the inner space
            // and stops at the quote followed by a space, giving the argument a b.
            while (close < end && !(text[close] == '"' && (close + 1 == end || IsSpace(text[close + 1]))))
                ++close;
            m_args.emplace_back(text.substr(pos, close - pos));
            // close + 2 steps over the closing quote and the space after it; an unclosed quote
            // ends the scan.
            pos = close < end ? close + 2 : end;
        } else {
            size_t stop = pos;
            while (stop < end && !IsSpace(text[stop]))
                ++stop;
            m_args.emplace_back(text.substr(pos, stop - pos));
            // Steps over the white space that stopped the scan; past the end, the outer check
            // breaks the loop.
            pos = stop + 1;
        }
    }
}

CommandLine::CommandLine(int argc, const char* const* argv)
{
    if (argv == nullptr)
        return;
    for (int i = 0; i < argc; ++i)
        m_args.emplace_back(argv[i] != nullptr ? argv[i] : "");
}

std::string CommandLine::ProgramPath() const
{
    return m_args.empty() ? std::string() : m_args.front();
}

CommandLine::Command CommandLine::Parse() const
{
    Command command;
    // Without even a program path, extra is 0, the same as no arguments: Game.
    const size_t extra = m_args.size() > 0 ? m_args.size() - 1 : 0;
    if (extra == 0) {
        command.mode = Mode::Game;
    } else if (extra == 3 && m_args[1] == "/cr") {
        command.mode = Mode::Compile;
        command.source = m_args[2];
        command.destination = m_args[3];
    } else if (extra == 2 && m_args[1] == "--test-level" && !m_args[2].empty()) {
        command.mode = Mode::TestLevel;
        command.levelPath = m_args[2];
    } else {
        command.mode = Mode::Usage;
    }
    return command;
}

const char* CommandLine::UsageText()
{
    return "usage: game [/cr SOURCE DESTINATION | --test-level PATH]";
}
