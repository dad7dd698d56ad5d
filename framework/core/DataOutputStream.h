// The file output stream of saved data: writes a binary file to disk.
// Made by CreateDataOutputStream, one new stream per call.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "framework/core/Holder.h"
#include "framework/core/OutputStream.h"
#include "framework/core/RefCount.h"

namespace GF::Eng {

class CDataOutputStream final : public CRefCount, public IDataOutputStream {
public:
    int AddRef() override { return CRefCount::AddRef(); }
    int Release() override { return CRefCount::Release(); }

    // Closes the file; false when the data could not all be written (the
    // stream is then in its failed state).
    bool Close();
    // Opens the file for writing (binary), emptying an existing file.
    bool Open(const std::u16string& path);
    bool IsOpen() const { return m_file != nullptr; }
    // True once a write or the close failed.
    bool Failed() const { return m_failed; }

    size_t Write(const void* buffer, size_t count) override;

private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> m_file;
    bool m_failed = false;
};

}  // namespace GF::Eng

namespace GF {

THolder<Eng::CDataOutputStream> CreateDataOutputStream();
void CreateDataOutputStream(THolder<Eng::CDataOutputStream>& out);

}  // namespace GF
