/*
 * Gives the compile tool's stream its two halves: reads have no input to draw on, and writes
 * append to the in-memory output.
 */
#include "framework/resources/BinaryStreamCompilerHelp.h"

#include <limits>

namespace GF::Eng {

int CBinaryStreamCompilerHelp::Read(void*, AngelScript::asUINT size)
{
    // Only an empty read succeeds; any other size returns -1, the end of data, and the buffer is
    // left untouched.
    return size == 0 ? 0 : -1;
}

int CBinaryStreamCompilerHelp::Write(const void* ptr, AngelScript::asUINT size)
{
    if (size == 0)
        return 0;
    if (!ptr || size > static_cast<AngelScript::asUINT>(std::numeric_limits<int>::max()))
        return -1;
    const auto* bytes = static_cast<const uint8_t*>(ptr);
    m_output.insert(m_output.end(), bytes, bytes + size);
    return static_cast<int>(size);
}

}  // namespace GF::Eng
