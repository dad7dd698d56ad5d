// Byte input streams: GF::CInputStream, the reading side every binary reader
// works on, and GF::IDataInputStream, a reference-counted input stream handed
// between subsystems (the save file's data goes to the load delegates as one).
#pragma once

#include <cstddef>

namespace GF {

class CInputStream {
public:
    static constexpr size_t kUnknown = static_cast<size_t>(-1);

    virtual ~CInputStream() = default;

    // Reads up to `count` bytes and returns how many were really read (less
    // at the end of the data or on an error).
    virtual size_t Read(void* buffer, size_t count) = 0;
    // Skips up to `count` bytes; returns how many were skipped.
    virtual size_t Skip(size_t count) = 0;
    // The bytes left to read, or kUnknown when the stream cannot tell.
    // Readers use it to refuse lengths that cannot be satisfied before they
    // allocate anything.
    virtual size_t Remaining() const { return kUnknown; }
};

class IDataInputStream : public CInputStream {
public:
    virtual int AddRef() = 0;
    virtual int Release() = 0;
};

}  // namespace GF
