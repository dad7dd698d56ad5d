/*
 * Walks a row pointer over a CRaster's padded rows, starting from the highest stored row (the
 * picture's top, as rows are stored bottom-up) and moving toward row 0 by subtracting the padded
 * row width. StoreRow and FetchRow copy bytes between a caller's buffer and the current row. When
 * StepDown takes m_y below 0 the pointer stays on row 0, and IsInside turns false so loops stop.
 */
#include "imagecodec/core/ImageIterator.h"

#include <cstring>

#include "imagecodec/core/Raster.h"

CImageIterator::CImageIterator(CRaster* image) : m_image(image)
{
    // Starts on stored row 0, the bottom row, with m_y 0; StartAtTop is needed to begin at the
    // top.
    if (m_image)
        m_row = m_image->GetBits();
}

void CImageIterator::StartAtTop()
{
    if (!m_image)
        return;
    m_y = static_cast<int32_t>(m_image->GetHeight()) - 1;
    // A zero-height image gives m_y = -1 and a null row, so IsInside is false from the start.
    m_row = m_y >= 0 ? m_image->GetBits(static_cast<uint32_t>(m_y)) : nullptr;
}

void CImageIterator::StepDown()
{
    --m_y;
    if (m_y >= 0 && m_row)
        m_row -= m_image->GetEffWidth();
}

uint8_t* CImageIterator::SetY(int32_t row)
{
    if (!m_image || row < 0 || row >= static_cast<int32_t>(m_image->GetHeight()))
        return m_row;
    m_y = row;
    m_row = m_image->GetBits(static_cast<uint32_t>(row));
    return m_row;
}

bool CImageIterator::IsInside() const
{
    return m_image && m_row && m_y >= 0 && m_y < static_cast<int32_t>(m_image->GetHeight());
}

int32_t CImageIterator::RowBytes(int32_t n) const
{
    const auto width = static_cast<int32_t>(m_image->GetEffWidth());
    // With a padded width of 12, n = 5 copies 5 bytes, while n = -1 or n = 20 copies all 12.
    return (n < 0 || n >= width) ? width : n;
}

void CImageIterator::StoreRow(const uint8_t* buffer, int32_t n)
{
    if (!m_image || !m_row || !buffer || n == 0)
        return;
    std::memcpy(m_row, buffer, static_cast<size_t>(RowBytes(n)));
}

void CImageIterator::FetchRow(uint8_t* buffer, int32_t n) const
{
    if (!m_image || !m_row || !buffer || n == 0)
        return;
    std::memcpy(buffer, m_row, static_cast<size_t>(RowBytes(n)));
}
