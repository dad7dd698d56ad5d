/*
 * Gives output streams a default zero filler built on Write.
 */
#include "framework/core/OutputStream.h"

namespace GF {

size_t COutputStream::WriteFiller(size_t count)
{
    static const unsigned char zero = 0;
    size_t written = 0;
    // Stops at the first short write, so the result counts only the zeros that were written.
    while (written < count && Write(&zero, 1) == 1)
        ++written;
    return written;
}

}  // namespace GF
