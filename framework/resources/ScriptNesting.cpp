/*
 * Measures how deeply a script's source nests, in one pass that skips white space, comments and
 * string literals. MeasureScriptNesting keeps a stack of open braces, each saving the statement
 * state it interrupted. Within the statement at hand it counts the keywords if, else, while, for,
 * do, switch and return, each opening bracket, each ? and each =, !, ~, -, + and @. The depth
 * reported is the largest value of what the enclosing blocks hold plus that count, and
 * conditionals is the most ? seen in one statement.
 */
#include "framework/resources/ScriptNesting.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace GF::Eng {

namespace {

bool IsWordChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The index of the first character after white space and comments from i.
size_t SkipSpace(std::string_view text, size_t i)
{
    while (i < text.size()) {
        if (std::isspace(static_cast<unsigned char>(text[i]))) {
            ++i;
        } else if (text.compare(i, 2, "//") == 0) {
            const size_t end = text.find('\n', i);
            // A line comment with no closing newline runs to the end of the text.
            i = end == std::string_view::npos ? text.size() : end + 1;
        } else if (text.compare(i, 2, "/*") == 0) {
            const size_t end = text.find("*/", i + 2);
            i = end == std::string_view::npos ? text.size() : end + 2;
        } else {
            break;
        }
    }
    return i;
}

// The index after the string literal that starts at i (", ' or """).
size_t SkipString(std::string_view text, size_t i)
{
    // Triple-quoted literals end at the next """ and take no escapes. Other literals end at the
    // next matching quote, and a backslash skips the character after it.
    if (text.compare(i, 3, "\"\"\"") == 0) {
        const size_t end = text.find("\"\"\"", i + 3);
        return end == std::string_view::npos ? text.size() : end + 3;
    }
    const char quote = text[i++];
    while (i < text.size() && text[i] != quote) {
        if (text[i] == '\\')
            ++i;
        ++i;
    }
    // The min keeps an unterminated literal at the text's end: for "ab with size 3 the loop stops
    // at 3 and 3 is returned, not 4.
    return std::min(text.size(), i + 1);
}

bool NextWordIs(std::string_view text, size_t i, std::string_view word)
{
    i = SkipSpace(text, i);
    // Only a whole word matches, so "elsewhere" is not taken for else.
    return text.compare(i, word.size(), word) == 0 &&
           (i + word.size() == text.size() || !IsWordChar(text[i + word.size()]));
}

}  // namespace

ScriptNesting MeasureScriptNesting(std::string_view text)
{
    // Per open block: the count of the statement it interrupted.
    struct Level {
        size_t count;
        size_t conditionals;
        size_t brackets;
    };
    std::vector<Level> blocks;
    size_t outer = 0;  // counted by the enclosing blocks and their statements
    size_t count = 0;  // of the statement at hand
    size_t conditionals = 0;
    size_t brackets = 0;  // open ( and [ of the statement at hand
    ScriptNesting result;

    // Counts carry on while the next word is else, so each block of an if/else chain adds to the
    // same statement.
    auto endStatement = [&](size_t next) {
        // An if/else chain is one statement however many blocks it has.
        if (!NextWordIs(text, next, "else")) {
            count = 0;
            conditionals = 0;
        }
    };

    size_t i = SkipSpace(text, 0);
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            i = SkipSpace(text, SkipString(text, i));
            continue;
        }
        if (IsWordChar(c)) {
            const size_t start = i;
            while (i < text.size() && IsWordChar(text[i]))
                ++i;
            const std::string_view word = text.substr(start, i - start);
            if (word == "if" || word == "else" || word == "while" || word == "for" || word == "do" ||
                word == "switch" || word == "return")
                ++count;
            i = SkipSpace(text, i);
        } else {
            ++i;
            switch (c) {
            case '{':
                blocks.push_back({count, conditionals, brackets});
                // The block adds one level plus its statement's count: in "if (x) {" both if and (
                // are counted, so count is 2 and outer grows by 3.
                outer += count + 1;
                count = 0;
                conditionals = 0;
                brackets = 0;
                break;
            case '}':
                if (!blocks.empty()) {
                    const Level level = blocks.back();
                    blocks.pop_back();
                    outer -= level.count + 1;
                    count = level.count;
                    conditionals = level.conditionals;
                    brackets = level.brackets;
                    // A brace block inside an open ( or [ does not end the statement it sits in.
                    if (brackets == 0)
                        endStatement(i);
                }
                break;
            case ';':
                // A ; inside brackets, as in a for header, does not end the statement.
                if (brackets == 0)
                    endStatement(i);
                break;
            case '(':
            case '[':
                ++brackets;
                ++count;
                break;
            case ')':
            case ']':
                // Stray closing brackets leave the count at zero rather than wrapping it.
                if (brackets > 0)
                    --brackets;
                break;
            case '?':
                ++conditionals;
                ++count;
                break;
            case '=':
            case '!':
            case '~':
            case '-':
            case '+':
            case '@':
                ++count;
                break;
            default:
                break;
            }
            i = SkipSpace(text, i);
        }
        result.depth = std::max(result.depth, outer + count);
        result.conditionals = std::max(result.conditionals, conditionals);
    }
    return result;
}

}  // namespace GF::Eng
