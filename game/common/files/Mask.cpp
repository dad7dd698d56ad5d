#include "game/common/files/Mask.h"

#include <cmath>

#include "framework/core/DataEncoding.h"
#include "framework/core/EngineLog.h"

CMask::CMask(int32_t width, int32_t height, int32_t originX, int32_t originY, std::vector<uint8_t> bytes)
    : m_bytes(std::move(bytes)), m_width(width), m_height(height), m_originX(originX), m_originY(originY)
{
    // A mask whose bytes do not cover its area is treated as empty.
    if (width < 0 || height < 0 || m_bytes.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
        m_bytes.clear();
        m_width = m_height = 0;
    }
}

bool CMask::Read(GF::CInputStream& in)
{
    m_bytes.clear();
    m_width = m_height = m_originX = m_originY = 0;
    int32_t width = 0, height = 0, originX = 0, originY = 0;
    if (!GF::ReadInt32LE(in, width) || !GF::ReadInt32LE(in, height) || !GF::ReadInt32LE(in, originX) ||
        !GF::ReadInt32LE(in, originY))
        return false;
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) {
        GF::EngineLog("Object mask: size %d x %d is out of range", width, height);
        return false;
    }
    const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height);
    const size_t remaining = in.Remaining();
    if (remaining != GF::CInputStream::kUnknown && size > remaining) {
        GF::EngineLog("Object mask: %d x %d bytes but only %zu left", width, height, remaining);
        return false;
    }
    std::vector<uint8_t> bytes(size);
    if (size > 0 && !GF::ReadExact(in, bytes.data(), size))
        return false;
    m_bytes = std::move(bytes);
    m_width = width;
    m_height = height;
    m_originX = originX;
    m_originY = originY;
    return true;
}

bool CMask::Hit(float x, float y) const
{
    // Points far outside any mask (or not numbers at all) miss before they
    // are turned into integers.
    constexpr float kLimit = 1.0e9f;
    if (!(std::fabs(x) < kLimit && std::fabs(y) < kLimit))
        return false;
    const int64_t mx = static_cast<int64_t>(std::trunc(x)) - m_originX;
    const int64_t my = static_cast<int64_t>(std::trunc(y)) - m_originY;
    // Every row is tested, the last one included.
    if (mx < 0 || my < 0 || mx >= m_width || my >= m_height)
        return false;
    return m_bytes[static_cast<size_t>(my) * static_cast<size_t>(m_width) + static_cast<size_t>(mx)] == 0;
}
