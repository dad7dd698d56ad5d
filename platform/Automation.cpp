/*
 * Reads the settings of a headless run from environment variables: a fixed frame time, a frame
 * limit, a seed, an input script and screenshot requests. Each script line becomes one or more
 * actions tagged with a frame. After parsing, the actions are stably sorted by frame so that
 * ActionsAt can binary-search one frame's actions in script order. Screenshot requests stay in
 * spec order and are scanned linearly. A bad line or item is logged and skipped, and the parser
 * then returns false.
 */
#include "platform/Automation.h"

#include "platform/AtomicFile.h"
#include "platform/Log.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Strips spaces, tabs and carriage returns from both ends but not newlines, which ParseScript has
// already split on.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Splits off the next space-separated word.
std::string_view NextWord(std::string_view& s)
{
    // Trimming first skips repeated separators; with no separator left, the whole rest is the word
    // and s becomes empty, e.g. "  key down 65" yields "key" and leaves " down 65".
    s = Trim(s);
    size_t end = s.find_first_of(" \t");
    std::string_view word = s.substr(0, end);
    s = end == std::string_view::npos ? std::string_view{} : s.substr(end);
    return word;
}

bool ParseCoord(std::string_view text, float* out)
{
    // The copy is needed because strtof reads up to a NUL, which a string_view need not have.
    if (text.empty() || text.size() > 32)
        return false;
    std::string s(text);
    char* end = nullptr;
    errno = 0;
    float v = std::strtof(s.c_str(), &end);
    // The whole text must be consumed, so "12px" fails at 'p'; out-of-range values (errno), inf,
    // nan and magnitudes above one million are also refused.
    if (errno != 0 || end != s.c_str() + s.size() || !std::isfinite(v) || std::fabs(v) > 1e6f)
        return false;
    *out = v;
    return true;
}

}  // namespace

// Takes an optional minus, then decimal digits or a 0x/0X hex prefix; a plus sign or inner space
// fails.
bool Automation::ParseInt(std::string_view text, long long lo, long long hi, long long* out)
{
    if (text.empty() || text.size() > 20)
        return false;
    bool negative = false;
    if (text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    int base = 10;
    // Plain "0x" has size 2, so it stays base 10 and then fails on 'x'.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty())
        return false;
    long long value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        // Checks before multiplying that value * base + digit cannot pass INT64_MAX. The magnitude
        // is built positive, so INT64_MIN itself is refused.
        if (value > (INT64_MAX - digit) / base)
            return false;
        value = value * base + digit;
    }
    if (negative)
        value = -value;
    // The range is checked after the sign is applied, so "-5" fits lo = -10.
    if (value < lo || value > hi)
        return false;
    *out = value;
    return true;
}

// Each bad lead byte, truncated or malformed sequence, overlong form, surrogate or value above
// 0x10FFFF becomes one U+FFFD, and decoding resumes one byte later; a broken sequence can
// therefore yield several replacements.
std::u16string Automation::Utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    size_t i = 0;
    while (i < text.size()) {
        auto b = static_cast<unsigned char>(text[i]);
        uint32_t cp;
        size_t len;
        if (b < 0x80) {
            cp = b;
            len = 1;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1Fu;
            len = 2;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0Fu;
            len = 3;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07u;
            len = 4;
        } else {
            out.push_back(u'\xFFFD');
            ++i;
            continue;
        }
        bool ok = i + len <= text.size();
        for (size_t k = 1; ok && k < len; ++k) {
            auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (c & 0x3Fu);
        }
        // Indexed by sequence length to refuse overlong forms, e.g. C0 80 decodes to 0, below
        // 0x80.
        static constexpr uint32_t kMinForLength[] = {0, 0, 0x80, 0x800, 0x10000};
        if (ok && (cp < kMinForLength[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            ok = false;
        if (!ok) {
            out.push_back(u'\xFFFD');
            ++i;
            continue;
        }
        // Splits into a surrogate pair, e.g. U+1F600 leaves 0xF600, giving 0xD800 + 0x3D = 0xD83D
        // and 0xDC00 + 0x200 = 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return out;
}

// Every line must start "frame N". Nothing is appended unless the whole line is valid.
bool Automation::ParseLine(std::string_view line)
{
    std::string_view rest = line;
    long long frame = 0;
    if (NextWord(rest) != "frame" || !ParseInt(NextWord(rest), 0, kMaxFrame, &frame))
        return false;
    Action a;
    a.frame = static_cast<int>(frame);
    std::string_view verb = NextWord(rest);
    if (verb == "key") {
        std::string_view dir = NextWord(rest);
        long long vk = 0;
        // Key codes run from 1 to 255, and nothing may follow the code.
        if (!ParseInt(NextWord(rest), 1, 255, &vk) || !Trim(rest).empty())
            return false;
        if (dir == "down")
            a.kind = Action::Kind::KeyDown;
        else if (dir == "up")
            a.kind = Action::Kind::KeyUp;
        else
            return false;
        a.key = static_cast<int>(vk);
        actions_.push_back(a);
        return true;
    }
    if (verb == "mouse") {
        if (!ParseCoord(NextWord(rest), &a.x) || !ParseCoord(NextWord(rest), &a.y) || !Trim(rest).empty())
            return false;
        a.kind = Action::Kind::MouseMove;
        actions_.push_back(a);
        return true;
    }
    if (verb == "click") {
        std::string_view button = NextWord(rest);
        if (button == "left")
            a.key = 0x01;
        else if (button == "right")
            a.key = 0x02;
        else if (button == "middle")
            a.key = 0x04;
        else
            return false;
        if (!ParseCoord(NextWord(rest), &a.x) || !ParseCoord(NextWord(rest), &a.y) || !Trim(rest).empty())
            return false;
        // A click's release lands on the next frame, so a click on kMaxFrame itself is refused.
        if (a.frame >= kMaxFrame)
            return false;
        // A click expands to a move, then a press on its frame, then a release one frame later;
        // key holds the button bit 0x01, 0x02 or 0x04.
        Action move = a;
        move.kind = Action::Kind::MouseMove;
        actions_.push_back(move);
        a.kind = Action::Kind::MouseDown;
        actions_.push_back(a);
        a.kind = Action::Kind::MouseUp;
        a.frame += 1;
        actions_.push_back(a);
        return true;
    }
    if (verb == "text") {
        // Everything after one separator is the text, spaces included.
        std::string_view text = rest.empty() ? rest : rest.substr(1);
        while (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        if (text.empty())
            return false;
        a.kind = Action::Kind::Text;
        a.text = Utf8ToUtf16(text);
        actions_.push_back(std::move(a));
        return true;
    }
    if (verb == "close") {
        if (!Trim(rest).empty())
            return false;
        a.kind = Action::Kind::Close;
        actions_.push_back(a);
        return true;
    }
    if (verb == "focus") {
        // Takes the trimmed rest as one word, so "lost" and "gained" may not be followed by
        // anything.
        const std::string_view what = Trim(rest);
        if (what == "lost")
            a.kind = Action::Kind::FocusLost;
        else if (what == "gained")
            a.kind = Action::Kind::FocusGained;
        else
            return false;
        actions_.push_back(a);
        return true;
    }
    return false;
}

bool Automation::ParseScript(std::string_view text)
{
    bool allGood = true;
    int lineNo = 0;
    // Parsing goes on past a bad line. lineNo counts blank and comment lines too, so logged
    // numbers match the file, and logged text is cut at 200 characters.
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++lineNo;
        std::string_view trimmed = Trim(line);
        if (trimmed.empty() || trimmed.front() == '#')
            continue;
        if (!ParseLine(trimmed)) {
            LogLine("Input script line %d skipped: %.*s", lineNo, static_cast<int>(std::min<size_t>(trimmed.size(), 200)),
                    trimmed.data());
            allGood = false;
        }
    }
    // Keep script order within a frame.
    std::stable_sort(actions_.begin(), actions_.end(),
                     [](const Action& a, const Action& b) { return a.frame < b.frame; });
    return allGood;
}

// Items are "frame:path" separated by semicolons. Only the first colon splits, so the path may
// contain colons, e.g. "10:a.png; 20 : b.png" gives two shots. An empty item is skipped silently.
bool Automation::ParseScreenshots(std::string_view spec)
{
    bool allGood = true;
    while (!spec.empty()) {
        size_t end = spec.find(';');
        std::string_view item = Trim(spec.substr(0, end));
        spec = end == std::string_view::npos ? std::string_view{} : spec.substr(end + 1);
        if (item.empty())
            continue;
        size_t colon = item.find(':');
        long long frame = 0;
        if (colon == std::string_view::npos || !ParseInt(Trim(item.substr(0, colon)), 0, kMaxFrame, &frame) ||
            Trim(item.substr(colon + 1)).empty()) {
            LogLine("PPP_SCREENSHOT item skipped: %.*s", static_cast<int>(std::min<size_t>(item.size(), 200)),
                    item.data());
            allGood = false;
            continue;
        }
        shots_.push_back(Shot{static_cast<int>(frame), std::string(Trim(item.substr(colon + 1)))});
    }
    return allGood;
}

// lower_bound relies on the frame sort ParseScript does. The pointers stay valid only until
// actions_ next changes.
std::vector<const Automation::Action*> Automation::ActionsAt(int frame) const
{
    std::vector<const Action*> out;
    auto it = std::lower_bound(actions_.begin(), actions_.end(), frame,
                               [](const Action& a, int f) { return a.frame < f; });
    for (; it != actions_.end() && it->frame == frame; ++it)
        out.push_back(&*it);
    return out;
}

// Paths come in spec order, and one listed twice comes back twice.
std::vector<std::string> Automation::ShotsAt(int frame) const
{
    std::vector<std::string> out;
    for (const Shot& s : shots_)
        if (s.frame == frame)
            out.push_back(s.path);
    return out;
}

bool Automation::HasShotAt(int frame) const
{
    return std::any_of(shots_.begin(), shots_.end(), [frame](const Shot& s) { return s.frame == frame; });
}

// The reset discards earlier actions and shots, so a second call does not add to the first.
void Automation::LoadFromEnvironment()
{
    *this = Automation{};
    // An unset or empty variable keeps the default. A bad value is logged and also keeps the
    // default.
    auto intVar = [](const char* name, long long lo, long long hi, auto store) {
        const char* v = std::getenv(name);
        if (!v || !*v)
            return;
        long long n = 0;
        if (ParseInt(Trim(v), lo, hi, &n))
            store(n);
        else
            LogLine("%s ignored: bad value \"%s\"", name, v);
    };
    intVar("PPP_FIXED_DT_MS", 1, 60000, [this](long long n) { fixedDtMs_ = static_cast<int>(n); });
    intVar("PPP_MAX_FRAMES", 1, kMaxFrame, [this](long long n) { maxFrames_ = static_cast<int>(n); });
    // Accepts the signed or the unsigned 32-bit range and keeps the bit pattern, so 4294967295
    // becomes -1.
    intVar("PPP_SEED", INT32_MIN, UINT32_MAX, [this](long long n) { seed_ = static_cast<int>(static_cast<uint32_t>(n)); });

    if (const char* path = std::getenv("PPP_INPUT_SCRIPT"); path && *path) {
        // Only a regular file, opened without blocking: a FIFO in its place
        // would otherwise hold the start for ever.
        const FileReadResult file = ReadWholeFile(path, kMaxScriptBytes);
        if (file)
            ParseScript(std::string_view(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()));
        else
            LogLine("PPP_INPUT_SCRIPT: can't read %s (missing, not a regular file or larger than %zu bytes)", path,
                    kMaxScriptBytes);
    }
    // Items that fail are logged by ParseScreenshots, and the rest are still kept.
    if (const char* spec = std::getenv("PPP_SCREENSHOT"); spec && *spec)
        ParseScreenshots(spec);
}
