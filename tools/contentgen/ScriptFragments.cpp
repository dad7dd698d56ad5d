/*
 * Joins every ".as" file of a folder, sorted by path, into one script. A comment header line
 * precedes each file. load records the joined-script line where each file's text begins. where and
 * locate use those records to turn a joined line number back into "file:line".
 */
#include "tools/contentgen/ScriptFragments.h"

#include <algorithm>

#include "tools/contentgen/SourceFile.h"

namespace fs = std::filesystem;

bool ScriptFragments::load(const fs::path& folder, std::string& error)
{
    script_.clear();
    fragments_.clear();
    std::vector<fs::path> files;
    std::error_code ec;
    // A directory error ends the listing. If nothing was found by then, load fails with the
    // no-fragments message.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".as")
            files.push_back(it->path());
    if (files.empty()) {
        error = "effects.as: no script fragments (*.as) in " + folder.string();
        return false;
    }
    std::sort(files.begin(), files.end());

    size_t line = 1;
    for (const fs::path& file : files) {
        std::string text;
        if (!readSourceFile(file, text, error))
            return false;
        // Adding a missing final newline keeps the next header on its own line, which the line
        // count relies on.
        if (!text.empty() && text.back() != '\n')
            text += '\n';
        const std::string name = file.filename().string();
        script_ += "// ---- " + name + "\n";
        ++line;
        fragments_.push_back({name, line});
        script_ += text;
        line += static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    }
    return true;
}

std::string ScriptFragments::where(size_t line) const
{
    const Fragment* found = nullptr;
    for (const Fragment& fragment : fragments_)
        if (fragment.firstLine <= line)
            found = &fragment;
    if (!found)
        return "effects.as:" + std::to_string(line);
    return found->name + ":" + std::to_string(line - found->firstLine + 1);
}

std::string ScriptFragments::locate(const std::string& message) const
{
    const std::string prefix = "line ";
    if (message.compare(0, prefix.size(), prefix) != 0)
        return message;
    size_t end = prefix.size();
    size_t line = 0;
    // Stops taking digits once the value reaches 100,000,000, so a longer number cannot overflow.
    // The remaining digit then fails the ": " check and the message is returned unchanged.
    while (end < message.size() && message[end] >= '0' && message[end] <= '9' && line < 100000000)
        line = line * 10 + static_cast<size_t>(message[end++] - '0');
    if (end == prefix.size() || message.compare(end, 2, ": ") != 0)
        return message;
    return where(line) + message.substr(end);
}
