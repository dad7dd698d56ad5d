// A reference-counted output stream that collects the bytes in memory; the
// save data is built in one before it goes to disk, and tests read it back.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/OutputStream.h"
#include "framework/core/RefCount.h"

namespace GF {

class CMemoryOutputStream final : public CRefCount, public IDataOutputStream {
public:
    int AddRef() override { return CRefCount::AddRef(); }
    int Release() override { return CRefCount::Release(); }

    size_t Write(const void* buffer, size_t count) override;
    size_t WriteFiller(size_t count) override;

    const std::vector<uint8_t>& GetBytes() const { return m_bytes; }
    std::vector<uint8_t> TakeBytes() { return std::move(m_bytes); }
    void Clear() { m_bytes.clear(); }

private:
    std::vector<uint8_t> m_bytes;
};

}  // namespace GF
