// Builds kitchen data files byte by byte for the reader tests, field by
// field in the order the files lay them out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/DataEncoding.h"
#include "framework/core/MemoryOutputStream.h"

class KitchenBytes {
public:
    KitchenBytes& I32(int32_t v) { GF::WriteInt32LE(m_out, v); return *this; }
    KitchenBytes& I16(int16_t v) { GF::WriteInt16LE(m_out, v); return *this; }
    KitchenBytes& F32(float v) { GF::WriteFloatLE(m_out, v); return *this; }
    KitchenBytes& Byte(uint8_t v) { m_out.Write(&v, 1); return *this; }
    KitchenBytes& Str(const std::string& s) { GF::WriteString(m_out, s); return *this; }
    KitchenBytes& WStr(const std::u16string& s) { GF::WriteWString(m_out, s); return *this; }
    KitchenBytes& Raw(const std::vector<uint8_t>& bytes)
    {
        m_out.Write(bytes.data(), bytes.size());
        return *this;
    }

    const std::vector<uint8_t>& Bytes() const { return m_out.GetBytes(); }

private:
    GF::CMemoryOutputStream m_out;
};
