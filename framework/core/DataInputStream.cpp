/*
 * Implements the file input stream over a C FILE handle. Open turns the UTF-16 path into UTF-8 and
 * opens the file in binary mode. Read and Skip pull bytes with fread, and Remaining compares the
 * file's size with the current position. Read, Skip and Remaining give 0 when no file is open.
 * Each factory call hands out a new, unopened stream.
 */
#include "framework/core/DataInputStream.h"

#include <sys/stat.h>

#include <algorithm>

#include "framework/core/TextConvert.h"

namespace GF::Eng {

bool CDataInputStream::Open(const std::u16string& path)
{
    // The reset closes the previous file, if any.
    m_file.reset(std::fopen(Utf16ToUtf8(path).c_str(), "rb"));
    return m_file != nullptr;
}

size_t CDataInputStream::Read(void* buffer, size_t count)
{
    if (!m_file || count == 0)
        return 0;
    return std::fread(buffer, 1, count, m_file.get());
}

size_t CDataInputStream::Skip(size_t count)
{
    if (!m_file)
        return 0;
    // Skips by reading and discarding chunks of at most 4096 bytes; for example, a count of 10000
    // reads 4096, 4096, then 1808.
    char scratch[4096];
    size_t skipped = 0;
    while (skipped < count) {
        const size_t want = std::min(sizeof(scratch), count - skipped);
        const size_t got = std::fread(scratch, 1, want, m_file.get());
        skipped += got;
        // A short chunk means end of file or a read error, so the total returned is only what was
        // actually consumed.
        if (got < want)
            break;
    }
    return skipped;
}

size_t CDataInputStream::Remaining() const
{
    if (!m_file)
        return 0;
    struct stat st {};
    const long pos = std::ftell(m_file.get());
    // A failed ftell or fstat, or a file that is not regular (such as a pipe), gives kUnknown.
    if (pos < 0 || fstat(fileno(m_file.get()), &st) != 0 || !S_ISREG(st.st_mode))
        return kUnknown;
    // A position at or past the end gives 0, not a negative difference cast to a huge size.
    return st.st_size > pos ? static_cast<size_t>(st.st_size - pos) : 0;
}

}  // namespace GF::Eng

namespace GF {

THolder<Eng::CDataInputStream> CreateDataInputStream()
{
    return THolder<Eng::CDataInputStream>(new Eng::CDataInputStream());
}

void CreateDataInputStream(THolder<Eng::CDataInputStream>& out)
{
    out = CreateDataInputStream();
}

}  // namespace GF
