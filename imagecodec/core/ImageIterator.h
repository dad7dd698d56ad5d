// CImageIterator: a row cursor over a CRaster through which codecs write
// decoded rows and read rows to encode, walking the picture from its top row
// down although rows are stored bottom-up.
#pragma once

#include <cstdint>

class CRaster;

class CImageIterator {
public:
    explicit CImageIterator(CRaster* image);

    void StartAtTop();
    void StepDown();
    // Makes `row` (0 to height - 1) current and returns its start; any other
    // row leaves the iterator as it is.
    uint8_t* SetY(int32_t row);
    int32_t GetY() const { return m_y; }
    uint8_t* GetRow() const { return m_row; }
    bool IsInside() const;
    // Copy n bytes into / out of the current row; n < 0 or n >= the padded
    // row width means the whole padded row.
    void StoreRow(const uint8_t* buffer, int32_t n);
    void FetchRow(uint8_t* buffer, int32_t n) const;

private:
    int32_t RowBytes(int32_t n) const;

    int32_t m_y = 0;
    uint8_t* m_row = nullptr;
    CRaster* m_image;
};
