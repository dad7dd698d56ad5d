// The description script's string type, "string": a value type whose
// characters live in a std::string on the heap, registered with the script
// engine by this reader rather than by the library's add-on, so that every
// operation that makes or grows a string is counted. A string may not grow
// past kMaxLength bytes, and all strings alive at once may not hold more
// than kMaxBytes: an operation past either stops the script with an
// exception, instead of doubling a string until the memory is gone.
#pragma once

#include <angelscript.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>

namespace GF::Eng {

class CScriptStrings {
public:
    static constexpr size_t kMaxLength = 4u << 20;
    static constexpr size_t kMaxBytes = 64u << 20;

    // Registers the type, its string factory and its operations with the
    // engine; false when the engine refuses any of it. The object must
    // outlive the engine.
    bool Register(AngelScript::asIScriptEngine* engine);

    // The characters of a script string object (an argument's address).
    static std::string_view View(const void* object);

    // Bytes held by the strings alive now.
    size_t LiveBytes() const { return m_live; }

    // Counts a string growing from `from` to `to` bytes; false (with the
    // script's exception set) when that would pass a limit.
    bool Grow(size_t from, size_t to);
    void Shrink(size_t bytes) { m_live -= bytes < m_live ? bytes : m_live; }

    // The heap string of a script string object, made and freed here, so
    // that the strings the engine never destroys are freed with this object
    // (an exception thrown inside an endless loop leaves the loop's locals
    // to no one).
    std::string* Make(std::string value);
    void Free(std::string* text);

    ~CScriptStrings();

private:
    class Factory;
    Factory* m_factory = nullptr;
    size_t m_live = 0;
    std::unordered_set<std::string*> m_made;
};

}  // namespace GF::Eng
