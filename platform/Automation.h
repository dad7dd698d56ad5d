// Scripted runs: the PPP_* environment variables that fix the seed, the frame
// time and the number of frames, inject input from a script file and take
// screenshots after given frames. Frames are counted from 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Automation {
public:
    struct Action {
        enum class Kind { KeyDown, KeyUp, MouseMove, MouseDown, MouseUp, Text, Close, FocusLost, FocusGained };
        int frame = 0;
        Kind kind = Kind::KeyDown;
        int key = 0;        // virtual key of a key or mouse button
        float x = 0, y = 0;  // virtual-screen units
        std::u16string text;
    };
    struct Shot {
        int frame = 0;
        std::string path;
    };

    // The input script file may be at most this large.
    static constexpr size_t kMaxScriptBytes = 4u << 20;
    static constexpr int kMaxFrame = 1000000000;

    // Reads every PPP_* variable; bad values are logged and ignored.
    void LoadFromEnvironment();

    // Parses an input script: one "frame N ..." command per line, blank lines
    // and lines starting with '#' ignored. Bad lines are logged and skipped;
    // returns false when there was one.
    bool ParseScript(std::string_view text);
    // Parses "N:path;M:path". Bad items are logged and skipped.
    bool ParseScreenshots(std::string_view spec);

    // The actions of one frame in script order (empty when none).
    std::vector<const Action*> ActionsAt(int frame) const;
    std::vector<std::string> ShotsAt(int frame) const;
    bool HasShotAt(int frame) const;

    int FixedDeltaMs() const { return fixedDtMs_; }
    int MaxFrames() const { return maxFrames_; }
    std::optional<int> Seed() const { return seed_; }
    const std::vector<Action>& Actions() const { return actions_; }
    const std::vector<Shot>& Shots() const { return shots_; }

    // Strict decimal (or 0x hex) integer within [lo, hi].
    static bool ParseInt(std::string_view text, long long lo, long long hi, long long* out);
    // UTF-8 to UTF-16; malformed sequences become U+FFFD.
    static std::u16string Utf8ToUtf16(std::string_view text);

private:
    bool ParseLine(std::string_view line);

    int fixedDtMs_ = 0;
    int maxFrames_ = 0;
    std::optional<int> seed_;
    std::vector<Action> actions_;
    std::vector<Shot> shots_;
};
