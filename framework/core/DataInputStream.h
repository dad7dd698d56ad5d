// The file input stream of saved data: reads a binary file from disk.
// Made by CreateDataInputStream, one new stream per call.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "framework/core/Holder.h"
#include "framework/core/InputStream.h"
#include "framework/core/RefCount.h"

namespace GF::Eng {

class CDataInputStream final : public CRefCount, public IDataInputStream {
public:
    int AddRef() override { return CRefCount::AddRef(); }
    int Release() override { return CRefCount::Release(); }

    // Opens the file for reading (binary); false when it cannot be opened.
    // A stream that was open closes its previous file first.
    bool Open(const std::u16string& path);
    bool IsOpen() const { return m_file != nullptr; }

    size_t Read(void* buffer, size_t count) override;
    size_t Skip(size_t count) override;
    size_t Remaining() const override;

private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> m_file;
};

}  // namespace GF::Eng

namespace GF {

THolder<Eng::CDataInputStream> CreateDataInputStream();
void CreateDataInputStream(THolder<Eng::CDataInputStream>& out);

}  // namespace GF
