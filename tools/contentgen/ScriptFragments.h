// The description script of the sample content, joined from its fragments:
// every "*.as" file of content/Animation, in file-name order, one after the
// other (each opened by a comment line naming it). Keeps where each fragment
// starts, so that a line of the joined script can be traced to its file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

class ScriptFragments {
public:
    // Reads and joins the fragments of `folder`; false with `error` set when
    // the folder has none or one cannot be read.
    bool load(const std::filesystem::path& folder, std::string& error);

    const std::string& script() const { return script_; }
    // "name.as:N" for line `line` (1-based) of the joined script.
    std::string where(size_t line) const;
    // Rewrites a leading "line N: " of a message about the joined script into
    // "name.as:M: ".
    std::string locate(const std::string& message) const;

private:
    struct Fragment {
        std::string name;
        size_t firstLine;  // line of the joined script holding its first line
    };

    std::string script_;
    std::vector<Fragment> fragments_;
};
