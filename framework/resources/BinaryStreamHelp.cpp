/*
 * Reads copy from the input span at m_position and advance it; writes append to m_output and
 * return the byte count, which the script library takes as success.
 */
#include "framework/resources/BinaryStreamHelp.h"

#include <cstring>
#include <limits>

namespace GF::Eng {

int CBinaryStreamHelp::Read(void* ptr, AngelScript::asUINT size)
{
    if (size == 0)
        return 0;
    if (!ptr)
        return -1;
    // A short read zeroes the caller's buffer and leaves m_position where it was: with 10 bytes
    // left and 16 asked, the caller gets 16 zero bytes and -1.
    if (size > Remaining() || size > static_cast<AngelScript::asUINT>(std::numeric_limits<int>::max())) {
        std::memset(ptr, 0, size);
        return -1;
    }
    std::memcpy(ptr, m_input.data() + m_position, size);
    m_position += size;
    return static_cast<int>(size);
}

int CBinaryStreamHelp::Write(const void* ptr, AngelScript::asUINT size)
{
    if (size == 0)
        return 0;
    // Sizes above INT_MAX could not be returned as an int, so they fail rather than come back
    // negative.
    if (!ptr || size > static_cast<AngelScript::asUINT>(std::numeric_limits<int>::max()))
        return -1;
    const auto* bytes = static_cast<const uint8_t*>(ptr);
    m_output.insert(m_output.end(), bytes, bytes + size);
    return static_cast<int>(size);
}

}  // namespace GF::Eng
