/*
 * Scans a script's text lexically, without a full parse. forEachCode skips comments and string
 * literals and hands each remaining offset to a callback, which returns the offset to resume from.
 * find uses it to spot each AddTextInfo call and pull out its first argument, its last argument
 * and any TEXT key in that argument. resolve uses it to copy the script while replacing each
 * TEXT("key") by the key's number, so TEXT written inside a literal or a comment is left as it is.
 */
#include "tools/contentgen/TextLayouts.h"

#include <cctype>

namespace {

// Walks a script's code: calls `code(i)` at each offset outside comments and
// string literals and skips those.
template <typename F>
void forEachCode(const std::string& s, F&& code)
{
    size_t i = 0;
    while (i < s.size()) {
        // The newline that ends a line comment is not skipped here; it reaches the callback as
        // code on the next pass.
        if (s.compare(i, 2, "//") == 0) {
            while (i < s.size() && s[i] != '\n')
                ++i;
        } else if (s.compare(i, 2, "/*") == 0) {
            const size_t end = s.find("*/", i + 2);
            // An unterminated block comment swallows the rest of the script.
            i = end == std::string::npos ? s.size() : end + 2;
        } else if (s[i] == '"' || s[i] == '\'') {
            const char quote = s[i++];
            // A backslash skips two characters, and a newline ends an unterminated literal. The
            // step after the loop passes the closing quote and may run past the end, which the
            // outer loop condition tolerates.
            while (i < s.size() && s[i] != quote && s[i] != '\n')
                i += s[i] == '\\' ? 2 : 1;
            ++i;
        } else {
            // The callback must return an offset beyond i, or the walk makes no progress.
            i = code(i);
        }
    }
}

bool isWordChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// True when the identifier `word` starts at `i` and stands alone.
bool wordAt(const std::string& s, size_t i, const std::string& word)
{
    // The word must start at the beginning of the script or after a non-word character, and must
    // end the script or be followed by one.
    return s.compare(i, word.size(), word) == 0 && (i == 0 || !isWordChar(s[i - 1])) &&
           (i + word.size() >= s.size() || !isWordChar(s[i + word.size()]));
}

size_t skipSpace(const std::string& s, size_t i)
{
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
        ++i;
    return i;
}

size_t lineOf(const std::string& s, size_t offset)
{
    size_t line = 1;
    // Counts the newlines before offset, walking from the start on each call.
    for (size_t i = 0; i < offset && i < s.size(); ++i)
        line += s[i] == '\n';
    return line;
}

// A string literal without escapes at `i`: its text, and `i` moved past it.
bool quoted(const std::string& s, size_t& i, std::string& text)
{
    if (i >= s.size() || s[i] != '"')
        return false;
    // The literal also stops at a backslash or a newline, so a literal with escapes or without a
    // closing quote is refused.
    const size_t end = s.find_first_of("\"\\\n", i + 1);
    if (end == std::string::npos || s[end] != '"')
        return false;
    text = s.substr(i + 1, end - i - 1);
    i = end + 1;
    return true;
}

// TEXT("key") at `i`: the key, and `end` past the closing parenthesis.
bool textCall(const std::string& s, size_t i, std::string& key, size_t& end)
{
    // The offset i + 4 skips the word TEXT, which the caller has already matched.
    size_t p = skipSpace(s, i + 4);
    if (p >= s.size() || s[p] != '(')
        return false;
    p = skipSpace(s, p + 1);
    if (!quoted(s, p, key))
        return false;
    p = skipSpace(s, p);
    if (p >= s.size() || s[p] != ')')
        return false;
    end = p + 1;
    return true;
}

std::string trim(const std::string& s)
{
    const size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

}  // namespace

std::vector<TextLayouts::Layout> TextLayouts::find(const std::string& script)
{
    std::vector<Layout> layouts;
    forEachCode(script, [&](size_t i) -> size_t {
        if (!wordAt(script, i, "AddTextInfo"))
            return i + 1;
        Layout layout;
        layout.line = lineOf(script, i);
        // The value 11 is the length of "AddTextInfo".
        size_t p = skipSpace(script, i + 11);
        if (p >= script.size() || script[p] != '(')
            return i + 1;
        p = skipSpace(script, p + 1);
        // The result is ignored, so the name stays empty when the first argument is not a plain
        // literal.
        quoted(script, p, layout.name);
        // The last argument: after the last comma before the call's ')' at
        // depth 0 (TEXT(...) nests one level).
        int depth = 0;
        size_t lastComma = std::string::npos, close = std::string::npos;
        for (size_t k = p; k < script.size() && close == std::string::npos; ++k) {
            const char c = script[k];
            if (c == '"') {
                std::string ignored;
                size_t q = k;
                // Setting k to q - 1 lets the loop's ++k land just past the literal, so commas and
                // parentheses inside it are not counted.
                if (quoted(script, q, ignored))
                    k = q - 1;
            } else if (c == '(') {
                ++depth;
            } else if (c == ')') {
                if (depth == 0)
                    close = k;
                else
                    --depth;
            } else if (c == ',' && depth == 0) {
                lastComma = k;
            } else if (c == ';') {
                // Reaching a ';' before the closing ')' abandons the call.
                break;
            }
        }
        // A call with a single argument has no comma at depth 0 and is not recorded.
        if (close == std::string::npos || lastComma == std::string::npos)
            return i + 1;
        layout.text = trim(script.substr(lastComma + 1, close - lastComma - 1));
        std::string key;
        size_t end = 0;
        // The key is set only when the whole last argument is one TEXT call; an argument such as
        // TEXT("a") + 1 leaves the key empty.
        if (layout.text.compare(0, 4, "TEXT") == 0 && textCall(layout.text, 0, key, end) &&
            end == layout.text.size())
            layout.key = key;
        layouts.push_back(std::move(layout));
        // Scanning resumes after the call, so the TEXT inside it is not seen again.
        return close + 1;
    });
    return layouts;
}

bool TextLayouts::resolve(const std::string& script, const std::map<std::string, size_t>& numbers, std::string& out,
                          std::string& error)
{
    out.clear();
    size_t copied = 0;
    bool ok = true;
    forEachCode(script, [&](size_t i) -> size_t {
        // After an error, returning script.size() ends the walk.
        if (!ok || !wordAt(script, i, "TEXT"))
            return i + 1;
        std::string key;
        size_t end = 0;
        if (!textCall(script, i, key, end)) {
            error = "line " + std::to_string(lineOf(script, i)) + ": TEXT takes one quoted text key: TEXT(\"key\")";
            ok = false;
            return script.size();
        }
        const auto found = numbers.find(key);
        if (found == numbers.end()) {
            error = "line " + std::to_string(lineOf(script, i)) + ": no text \"" + key + "\" in textdata.txt";
            ok = false;
            return script.size();
        }
        // For example, with hi mapped to 3, the script x = TEXT("hi"); copies "x = " and appends
        // "3". The copied offset then moves past the ')', so the output reads x = 3;.
        out.append(script, copied, i - copied);
        out += std::to_string(found->second);
        copied = end;
        return end;
    });
    if (!ok)
        return false;
    // Appends the text after the last TEXT call, or the whole script when it has none.
    out.append(script, copied, std::string::npos);
    return true;
}
