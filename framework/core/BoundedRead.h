// Reads and skips over a block of bytes held in memory at a read position:
// they stop at the end of the block and never reach past it. The
// memory-backed input streams share them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace GF {

// Copies min(count, bytes left) bytes into the buffer and advances the
// position by as many; nothing with no buffer.
inline size_t ReadBounded(std::span<const uint8_t> block, size_t& position, void* buffer, size_t count)
{
    const size_t n = std::min(count, block.size() - position);
    if (n == 0 || !buffer)
        return 0;
    std::memcpy(buffer, block.data() + position, n);
    position += n;
    return n;
}

// Advances the position by min(count, bytes left) and returns that.
inline size_t SkipBounded(size_t size, size_t& position, size_t count)
{
    const size_t n = std::min(count, size - position);
    position += n;
    return n;
}

}  // namespace GF
