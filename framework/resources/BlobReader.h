// GF::IBlobReader: an input stream over one file loaded whole through the
// engine (fonts, levels, kitchen objects, recipes). Reads and skips stop at
// the end of the loaded block; they never reach past it.
#pragma once

#include <cstdint>
#include <span>

#include "framework/core/EngineRef.h"
#include "framework/core/Holder.h"
#include "framework/core/InputStream.h"
#include "framework/core/RefCount.h"
#include "platform/Engine.h"

namespace GF {

class IBlobReader : public CRefCount, public CInputStream {
public:
    // Loads the file (freeing a block still held first); false, with size
    // 0, when the engine cannot load it.
    virtual bool Open(const char* name) = 0;
    virtual size_t GetSize() const = 0;
    virtual size_t GetPosition() const = 0;
};

namespace Eng {

class CBlobReader : public IBlobReader {
public:
    CBlobReader();
    ~CBlobReader() override;
    CBlobReader(const CBlobReader&) = delete;
    CBlobReader& operator=(const CBlobReader&) = delete;

    bool Open(const char* name) override;
    // Open for a file that may be no larger than `maxSize`: a larger one is
    // refused while the engine reads it (false, `tooLarge` set when given),
    // before more than `maxSize` bytes are held.
    bool OpenAtMost(const char* name, size_t maxSize, bool* tooLarge = nullptr);
    // Copies min(count, size - position) bytes and advances by as many.
    size_t Read(void* buffer, size_t count) override;
    size_t Skip(size_t count) override;
    size_t Remaining() const override { return m_size - m_position; }
    size_t GetSize() const override { return m_size; }
    size_t GetPosition() const override { return m_position; }
    // The whole loaded block (empty when nothing is loaded).
    std::span<const uint8_t> Bytes() const { return {m_data, m_size}; }

private:
    void Free();

    size_t m_size = 0;
    size_t m_position = 0;
    uint8_t* m_data = nullptr;
    CEngineRef m_engine;
};

}  // namespace Eng

// A new blob reader in its first holder.
THolder<IBlobReader> CreateBlobReader();

}  // namespace GF
