/*
 * Finds the resources a script asks for by scanning for calls to AddTexture, AddFont and
 * AddSoundInfo. codeOnly first blanks comments and string contents without moving any offset.
 * parse then finds each call in the blanked copy and reads its quoted argument from the original
 * script. An argument that is not a single string literal fails with its script line, in the "line
 * N: " form that ScriptFragments::locate rewrites.
 */
#include "tools/contentgen/ScriptManifest.h"

#include <algorithm>
#include <cctype>

namespace {

// The script with comments and string contents blanked out, so that a
// search for calls finds only code (offsets stay those of the script).
std::string codeOnly(const std::string& s)
{
    std::string code = s;
    size_t i = 0;
    while (i < s.size()) {
        if (s.compare(i, 2, "//") == 0) {
            while (i < s.size() && s[i] != '\n')
                code[i++] = ' ';
        } else if (s.compare(i, 2, "/*") == 0) {
            // Comment characters become spaces, but newlines inside block comments are kept so
            // line counts stay right. An unclosed block comment blanks the rest of the script.
            code[i] = code[i + 1] = ' ';
            i += 2;
            while (i < s.size() && s.compare(i, 2, "*/") != 0) {
                if (s[i] != '\n')
                    code[i] = ' ';
                ++i;
            }
            if (i < s.size()) {
                code[i] = code[i + 1] = ' ';
                i += 2;
            }
        } else if (s[i] == '"' || s[i] == '\'') {
            const char quote = s[i++];
            // Only the text between the quotes becomes '_', and an escape blanks both of its
            // characters, so the quotes stay visible to parse. A string left open at the end of a
            // line ends there.
            while (i < s.size() && s[i] != quote && s[i] != '\n') {
                if (s[i] == '\\' && i + 1 < s.size())
                    code[i++] = '_';
                code[i++] = '_';
            }
            ++i;
        } else {
            ++i;
        }
    }
    return code;
}

bool isIdent(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

}  // namespace

bool ScriptManifest::parse(const std::string& script, ScriptManifest& out, std::string& error)
{
    out = {};
    const std::string code = codeOnly(script);
    struct Kind {
        const char* method;
        std::vector<std::string>* list;
    };
    // Each kind points into `out`, so every match lands directly in its list.
    const Kind kinds[] = {{"AddTexture", &out.textures}, {"AddFont", &out.fonts}, {"AddSoundInfo", &out.sounds}};

    for (size_t i = 0; i < code.size(); ++i) {
        // Only the start of an identifier is tried, so "MyAddTexture" is not a match. The check
        // after the name also rules out "AddTextures".
        if (!isIdent(code[i]) || (i > 0 && isIdent(code[i - 1])))
            continue;
        for (const Kind& kind : kinds) {
            const std::string method = kind.method;
            if (code.compare(i, method.size(), method) != 0 || (i + method.size() < code.size() && isIdent(code[i + method.size()])))
                continue;
            size_t p = i + method.size();
            while (p < code.size() && std::isspace(static_cast<unsigned char>(code[p])))
                ++p;
            if (p >= code.size() || code[p] != '(')
                continue;  // a mention, not a call
            ++p;
            while (p < code.size() && std::isspace(static_cast<unsigned char>(code[p])))
                ++p;
            // The blanked copy keeps the quote characters, so the argument's extent is found in
            // the original script by searching for the next quote.
            const size_t close = p < script.size() && script[p] == '"' ? script.find('"', p + 1) : std::string::npos;
            size_t after = close == std::string::npos ? close : close + 1;
            while (after != std::string::npos && after < code.size() && std::isspace(static_cast<unsigned char>(code[after])))
                ++after;
            if (close == std::string::npos || after >= code.size() || code[after] != ')') {
                const size_t line = 1 + std::count(script.begin(), script.begin() + i, '\n');
                error = "line " + std::to_string(line) + ": " + method + " needs one string literal";
                return false;
            }
            // Stores the raw text between the quotes. For example, `AddTexture ( "a.png" )` adds
            // "a.png" to textures. Moving `i` to the ')' makes the scan resume after the call.
            kind.list->push_back(script.substr(p + 1, close - p - 1));
            i = after;
            break;
        }
    }
    return true;
}
