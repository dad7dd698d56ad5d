/*
 * Parses a JSON source with nlohmann-json's SAX interface and, while building the tree, records
 * for each value its JSON pointer and the line of the last character the parser had read.
 * CountingIterator feeds the text to the parser and raises a shared offset. JsonLineSax reads that
 * offset through a reference whenever a value or container begins, so the line map is filled in
 * the same pass. JsonSource then answers typed field lookups from the tree. It turns any failure
 * into a "file:line: pointer: message" error, falling back to the nearest enclosing value's line
 * when a pointer names nothing.
 */
#include "tools/contentgen/JsonSource.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <sstream>

#include "tools/contentgen/SourceFile.h"

using nlohmann::json;

namespace {

// A character iterator that reports how far the parser has read, so that
// each parsed value can be given the line it ends on.
struct CountingIterator {
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    // at is the current character and base the start of the text. furthest, when set, receives the
    // largest offset from base reached; copies of the iterator share the pointer, so every copy
    // the parser makes raises the same counter.
    const char* at = nullptr;
    const char* base = nullptr;
    size_t* furthest = nullptr;

    reference operator*() const { return *at; }
    CountingIterator& operator++()
    {
        ++at;
        if (furthest && static_cast<size_t>(at - base) > *furthest)
            *furthest = static_cast<size_t>(at - base);
        return *this;
    }
    // Post-increment goes through pre-increment, so both forms keep furthest up to date.
    CountingIterator operator++(int)
    {
        CountingIterator old = *this;
        ++*this;
        return old;
    }
    // Equality looks only at at, which is why the end iterator needs no furthest.
    bool operator==(const CountingIterator& other) const { return at == other.at; }
    bool operator!=(const CountingIterator& other) const { return at != other.at; }
};

// Escapes an object key as a JSON pointer token, handling each character once so that nothing is
// escaped twice: "a/b~c" gives "a~1b~0c".
std::string escapeToken(const std::string& key)
{
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

}  // namespace

// Builds the document and notes the line of every value and key.
class JsonLineSax {
public:
    // position refers to the offset that the parse's CountingIterator raises; each callback reads
    // its current value instead of keeping a copy.
    JsonLineSax(JsonSource& source, const std::string& text, const size_t& position)
        : m_source(source), m_text(text), m_position(position)
    {
    }

    bool null() { return put(json(nullptr)); }
    bool boolean(bool v) { return put(json(v)); }
    bool number_integer(json::number_integer_t v) { return put(json(v)); }
    bool number_unsigned(json::number_unsigned_t v) { return put(json(v)); }
    bool number_float(json::number_float_t v, const std::string&) { return put(json(v)); }
    bool string(std::string& v) { return put(json(v)); }
    bool binary(json::binary_t& v) { return put(json(v)); }
    bool start_object(size_t) { return open(json::object()); }
    bool start_array(size_t) { return open(json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(std::string& k)
    {
        m_key = k;
        return true;
    }
    // The error gets the line of the character just before the reported position, or of the first
    // one. Returning false ends the parse.
    bool parse_error(size_t position, const std::string&, const nlohmann::detail::exception& e)
    {
        m_errorLine = lineAt(position > 0 ? position - 1 : 0);
        m_error = e.what();
        return false;
    }

    int errorLine() const { return m_errorLine; }
    const std::string& error() const { return m_error; }

private:
    struct Frame {
        json* value;
        std::string pointer;
    };

    int lineAt(size_t position)
    {
        position = std::min(position, m_text.size());
        if (position < m_counted) {
            m_counted = 0;
            m_line = 1;
        }
        for (; m_counted < position; ++m_counted)
            if (m_text[m_counted] == '\n')
                ++m_line;
        return m_line;
    }

    // Makes room for the next value and sets pointer to its path. An empty stack means the value
    // is the root, whose pointer is empty. In an array the new index is the size before a null is
    // appended, so the third element gets "/2". In an object the last key names the member; a
    // repeated key reuses the member, so the later value and its line replace the earlier ones.
    json* slot(std::string& pointer)
    {
        if (m_stack.empty()) {
            pointer.clear();
            return &m_source.m_root;
        }
        Frame& top = m_stack.back();
        if (top.value->is_array()) {
            pointer = top.pointer + "/" + std::to_string(top.value->size());
            // Appending may move this array's elements, but no open frame points into them: deeper
            // frames were popped before the parser returned to this array.
            top.value->push_back(nullptr);
            return &top.value->back();
        }
        pointer = top.pointer + "/" + escapeToken(m_key);
        return &(*top.value)[m_key];
    }

    // Stores a scalar and maps its pointer to the line of the last character read, so a value that
    // spans lines gets the line where it ends.
    bool put(json value)
    {
        std::string pointer;
        json* target = slot(pointer);
        *target = std::move(value);
        m_source.m_lines[pointer] = lineAt(m_position > 0 ? m_position - 1 : 0);
        return true;
    }

    // A container is recorded at the line reached when it opens and is then pushed, so the values
    // that follow land inside it until close pops it.
    bool open(json container)
    {
        std::string pointer;
        json* target = slot(pointer);
        *target = std::move(container);
        m_source.m_lines[pointer] = lineAt(m_position > 0 ? m_position - 1 : 0);
        m_stack.push_back({target, pointer});
        return true;
    }

    bool close()
    {
        m_stack.pop_back();
        return true;
    }

    JsonSource& m_source;
    const std::string& m_text;
    const size_t& m_position;
    // Open containers, innermost last, each with its address in the tree and its pointer.
    std::vector<Frame> m_stack;
    // The last key seen; it names the next value placed in an object.
    std::string m_key;
    size_t m_counted = 0;
    int m_line = 1;
    // Stays 0 unless parse_error runs.
    int m_errorLine = 0;
    std::string m_error;
};

// A read failure replaces readSourceFile's message with "path: cannot be read", so this error
// carries no line.
bool JsonSource::load(const std::string& path, std::string& error)
{
    std::string text;
    if (!readSourceFile(path, text, error)) {
        error = path + ": cannot be read";
        return false;
    }
    return parse(path, text, error);
}

std::string JsonSource::fault(const std::string& field, const std::string& reason) const
{
    auto lineAt = [this](size_t offset) {
        offset = std::min(offset, m_text.size());
        return 1 + static_cast<int>(std::count(m_text.begin(), m_text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
    };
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
    const std::string line = found ? ":" + std::to_string(lineAt(at)) : "";
    return m_fileName + line + ": " + field + ": " + reason;
}

bool JsonSource::parse(const std::string& fileName, const std::string& text, std::string& error)
{
    // All earlier state is reset, so one JsonSource can be parsed again; after a failure m_root
    // may hold a partly built tree.
    m_fileName = fileName;
    m_text = text;
    m_root = json();
    m_lines.clear();
    size_t position = 0;
    JsonLineSax sax(*this, text, position);
    CountingIterator first{text.data(), text.data(), &position};
    CountingIterator last{text.data() + text.size(), text.data(), nullptr};
    // The two true arguments ask for strict parsing, so text after the value is an error, and for
    // comments to be skipped.
    if (!json::sax_parse(first, last, &sax, json::input_format_t::json, true, true)) {
        error = m_fileName + ":" + std::to_string(sax.errorLine()) + ": " + sax.error();
        return false;
    }
    return true;
}

int JsonSource::lineOf(const std::string& pointer) const
{
    std::string p = pointer;
    for (;;) {
        const auto it = m_lines.find(p);
        if (it != m_lines.end())
            return it->second;
        const size_t slash = p.rfind('/');
        if (slash == std::string::npos)
            return 1;
        p.resize(slash);
    }
}

// The root's empty pointer is printed as "/".
bool JsonSource::fail(const std::string& pointer, const std::string& message, std::string& error) const
{
    error = m_fileName + ":" + std::to_string(lineOf(pointer)) + ": " + (pointer.empty() ? "/" : pointer) + ": " +
            message;
    return false;
}

// A missing member yields a shared static null, so callers test is_null() for absence, and an
// explicit null in the source looks the same. The pointer must be valid JSON pointer syntax for
// json_pointer to accept it.
const json& JsonSource::at(const std::string& pointer) const
{
    static const json kNull;
    const json::json_pointer p(pointer);
    return m_root.contains(p) ? m_root.at(p) : kNull;
}

// An absent or null member gets "missing text"; a member of another type gets "must be a text".
bool JsonSource::string(const std::string& pointer, const char* key, std::string& out, std::string& error) const
{
    const std::string field = pointer + "/" + key;
    const json& v = at(field);
    if (!v.is_string())
        return fail(field, v.is_null() ? "missing text" : "must be a text", error);
    out = v.get<std::string>();
    return true;
}

// Signed and unsigned integers pass the type test, but a float such as 3.0 does not. An unsigned
// value above INT64_MAX is clamped before the range check, so 18446744073709551615 with the range
// 0..2147483647 fails with that range rather than wrapping negative.
bool JsonSource::integer(const std::string& pointer, const char* key, int64_t min, int64_t max, int64_t& out,
                         std::string& error) const
{
    const std::string field = pointer + "/" + key;
    const json& v = at(field);
    if (!v.is_number_integer())
        return fail(field, v.is_null() ? "missing whole number" : "must be a whole number", error);
    const int64_t value = v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(INT64_MAX) ? INT64_MAX
                                                                                           : v.get<int64_t>();
    if (value < min || value > max)
        return fail(field, "must lie in " + std::to_string(min) + ".." + std::to_string(max), error);
    out = value;
    return true;
}

// Integers are accepted and converted; the value must also be finite.
bool JsonSource::number(const std::string& pointer, const char* key, double& out, std::string& error) const
{
    const std::string field = pointer + "/" + key;
    const json& v = at(field);
    if (!v.is_number() || !std::isfinite(v.get<double>()))
        return fail(field, v.is_null() ? "missing number" : "must be a number", error);
    out = v.get<double>();
    return true;
}

// Only the list's length is checked here; callers check the elements.
bool JsonSource::array(const std::string& pointer, const char* key, size_t& size, std::string& error) const
{
    const std::string field = pointer + "/" + key;
    const json& v = at(field);
    if (!v.is_array())
        return fail(field, v.is_null() ? "missing list" : "must be a list", error);
    size = v.size();
    return true;
}
