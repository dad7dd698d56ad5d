#include "tools/contentgen/JsonSource.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

int LineAt(const std::string& text, size_t offset)
{
    offset = std::min(offset, text.size());
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

}  // namespace

bool JsonSource::load(const std::string& path, std::string& error)
{
    m_path = path;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    m_text = buffer.str();
    try {
        m_root = nlohmann::json::parse(m_text);
    } catch (const nlohmann::json::parse_error& e) {
        error = path + ":" + std::to_string(LineAt(m_text, e.byte > 0 ? e.byte - 1 : 0)) + ": " + e.what();
        return false;
    }
    return true;
}

std::string JsonSource::fault(const std::string& field, const std::string& reason) const
{
    // Each name of the dotted path is looked for after the one before it, so
    // that "star_show.lifetime" finds the lifetime of that effect.
    size_t at = 0;
    bool found = true;
    std::istringstream names(field);
    for (std::string name; std::getline(names, name, '.');) {
        if (name.empty() || std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const size_t next = m_text.find("\"" + name + "\"", at);
        if (next == std::string::npos) {
            found = false;
            break;
        }
        at = next;
    }
    const std::string line = found ? ":" + std::to_string(LineAt(m_text, at)) : "";
    return m_path + line + ": " + field + ": " + reason;
}
