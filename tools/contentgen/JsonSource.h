// Reads a JSON content source and reports its faults with the file, the line
// and the field, so that a broken source fails the build with a message that
// points at the mistake.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

class JsonSource {
public:
    // Parses `path`; false with "FILE:LINE: reason" in `error`.
    bool load(const std::string& path, std::string& error);

    const nlohmann::json& root() const { return m_root; }
    const std::string& path() const { return m_path; }
    // "FILE: FIELD: reason", with the line of the field's first mention when
    // it can be found in the text.
    std::string fault(const std::string& field, const std::string& reason) const;

private:
    std::string m_path;
    std::string m_text;
    nlohmann::json m_root;
};
