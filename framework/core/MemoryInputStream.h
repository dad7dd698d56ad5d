// A reference-counted input stream over a block of bytes in memory (a copy
// it owns), for data already loaded whole and for tests.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/Holder.h"
#include "framework/core/InputStream.h"
#include "framework/core/RefCount.h"

namespace GF {

class CMemoryInputStream final : public CRefCount, public IDataInputStream {
public:
    CMemoryInputStream() = default;
    explicit CMemoryInputStream(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}
    CMemoryInputStream(const void* data, size_t size);

    int AddRef() override { return CRefCount::AddRef(); }
    int Release() override { return CRefCount::Release(); }

    size_t Read(void* buffer, size_t count) override;
    size_t Skip(size_t count) override;
    size_t Remaining() const override { return m_bytes.size() - m_pos; }

    size_t GetPosition() const { return m_pos; }
    size_t GetSize() const { return m_bytes.size(); }

private:
    std::vector<uint8_t> m_bytes;
    size_t m_pos = 0;
};

}  // namespace GF
