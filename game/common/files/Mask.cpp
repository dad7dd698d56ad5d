#include "game/common/files/Mask.h"

#include <cmath>

#include "framework/core/DataEncoding.h"
#include "framework/core/EngineLog.h"

CMask::CMask(int32_t width, int32_t height, int32_t originX, int32_t originY, const std::vector<uint8_t>& bytes)
    : m_originX(originX), m_originY(originY)
{
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide ||
        bytes.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        return;
    m_width = width;
    m_height = height;
    m_bits.assign(RowBytes() * static_cast<size_t>(height), 0);
    for (int32_t y = 0; y < height; ++y)
        PackRow(y, bytes.data() + static_cast<size_t>(y) * static_cast<size_t>(width));
}

void CMask::PackRow(int32_t y, const uint8_t* bytes)
{
    uint8_t* row = m_bits.data() + static_cast<size_t>(y) * RowBytes();
    for (int32_t x = 0; x < m_width; ++x)
        if (bytes[x] == 0)
            row[x / 8] = static_cast<uint8_t>(row[x / 8] | (1u << (x % 8)));
}

bool CMask::Read(GF::CInputStream& in)
{
    m_bits.clear();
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
    // Read a row at a time, so that no byte-a-pixel copy of the whole mask
    // is ever held.
    std::vector<uint8_t> row(static_cast<size_t>(width));
    m_width = width;
    m_height = height;
    m_bits.assign(RowBytes() * static_cast<size_t>(height), 0);
    for (int32_t y = 0; y < height; ++y) {
        if (width > 0 && !GF::ReadExact(in, row.data(), row.size())) {
            m_bits.clear();
            m_width = m_height = 0;
            return false;
        }
        PackRow(y, row.data());
    }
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
    return Solid(mx, my);
}
