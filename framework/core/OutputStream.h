// Byte output streams: GF::COutputStream, the writing side of every binary
// writer, and GF::IDataOutputStream, a reference-counted output stream handed
// between subsystems (the save delegates write the save file's data to one).
#pragma once

#include <cstddef>

namespace GF {

class COutputStream {
public:
    virtual ~COutputStream() = default;

    // Writes the bytes; returns how many were really written.
    virtual size_t Write(const void* buffer, size_t count) = 0;
    // Writes `count` zero bytes; returns how many were written.
    virtual size_t WriteFiller(size_t count);
};

class IDataOutputStream : public COutputStream {
public:
    virtual int AddRef() = 0;
    virtual int Release() = 0;
};

}  // namespace GF
