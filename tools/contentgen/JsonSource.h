// A JSON source file of the content (kitchen objects, recipes, levels) parsed
// with nlohmann-json, remembering the line of every value, so that an error
// can name file, line and field: "levels/level_01.json:12: /orders/3/recipe:
// unknown recipe". Comments (// and /* */) are allowed in the sources.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class JsonSource {
public:
    // Reads and parses the file at `path`; false with "FILE:LINE: reason".
    bool load(const std::string& path, std::string& error);
    // Parses the text; false with `error` ("file:line: message") on a syntax
    // error.
    bool parse(const std::string& fileName, const std::string& text, std::string& error);

    const nlohmann::json& root() const { return m_root; }
    const std::string& fileName() const { return m_fileName; }
    const std::string& path() const { return m_fileName; }

    // "FILE:LINE: FIELD: reason" for a dotted field ("star_show.lifetime"),
    // the line found by looking for each name after the one before it.
    std::string fault(const std::string& field, const std::string& reason) const;

    // The line of the value at a JSON pointer ("/orders/3/recipe"); the
    // nearest enclosing value's line when the pointer names nothing.
    int lineOf(const std::string& pointer) const;
    // Sets `error` to "file:line: pointer: message" and returns false.
    bool fail(const std::string& pointer, const std::string& message, std::string& error) const;

    // Typed field access: the member `key` of the object at `pointer`,
    // checked for its type (and range); false with an error naming it.
    bool string(const std::string& pointer, const char* key, std::string& out, std::string& error) const;
    bool integer(const std::string& pointer, const char* key, int64_t min, int64_t max, int64_t& out,
                 std::string& error) const;
    bool number(const std::string& pointer, const char* key, double& out, std::string& error) const;
    bool array(const std::string& pointer, const char* key, size_t& size, std::string& error) const;
    // The member's JSON value (null when absent).
    const nlohmann::json& at(const std::string& pointer) const;

private:
    friend class JsonLineSax;
    nlohmann::json m_root;
    std::string m_fileName;
    std::string m_text;
    std::map<std::string, int> m_lines;
};
