/*
 * Adapts a C stdio FILE to the CRasterFile interface: each virtual call checks that a handle is
 * attached and then forwards to the matching stdio function. Ownership is kept in m_closeFile. A
 * handle passed to the constructor is borrowed, and Close leaves it open. A handle obtained
 * through Open, or a stream built with the null default, is closed by Close and by the destructor.
 * Positions and sizes are reported as signed 32-bit values.
 */
#include "imagecodec/core/RasterIOFile.h"

#include <climits>

// A null handle marks the stream as owning, so a file opened later through Open is closed by the
// stream.
CRasterIOFile::CRasterIOFile(FILE* fp) : m_fp(fp), m_closeFile(fp == nullptr) {}

CRasterIOFile::~CRasterIOFile()
{
    Close();
}

bool CRasterIOFile::Open(const char* filename, const char* mode)
{
    // Refused while any handle, borrowed or owned, is attached.
    if (m_fp || !filename || !mode)
        return false;
    m_fp = std::fopen(filename, mode);
    if (!m_fp)
        return false;
    m_closeFile = true;
    return true;
}

bool CRasterIOFile::Close()
{
    // A borrowed handle stays attached and open, and Close reports success; only owned handles are
    // closed and detached.
    if (!m_fp || !m_closeFile)
        return true;
    const bool ok = std::fclose(m_fp) == 0;
    m_fp = nullptr;
    return ok;
}

size_t CRasterIOFile::Read(void* buffer, size_t size, size_t count)
{
    if (!m_fp || !buffer)
        return 0;
    return std::fread(buffer, size, count, m_fp);
}

size_t CRasterIOFile::Write(const void* buffer, size_t size, size_t count)
{
    if (!m_fp || !buffer)
        return 0;
    return std::fwrite(buffer, size, count, m_fp);
}

bool CRasterIOFile::Seek(int32_t offset, int origin)
{
    if (!m_fp)
        return false;
    // Maps the interface's origins 0, 1 and 2 onto SEEK_SET, SEEK_CUR and SEEK_END.
    static constexpr int kOrigins[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (origin < 0 || origin > 2)
        return false;
    return std::fseek(m_fp, offset, kOrigins[origin]) == 0;
}

int32_t CRasterIOFile::Tell()
{
    if (!m_fp)
        return 0;
    const long pos = std::ftell(m_fp);
    // Positions are 32-bit in this interface; larger files are refused.
    if (pos < 0 || pos > INT32_MAX)
        return -1;
    return static_cast<int32_t>(pos);
}

int32_t CRasterIOFile::Size()
{
    if (!m_fp)
        return -1;
    // The position is saved so measuring the end can be undone: a 100-byte file read up to 40
    // returns 100 and is left at 40.
    const long pos = std::ftell(m_fp);
    if (pos < 0 || std::fseek(m_fp, 0, SEEK_END) != 0)
        return -1;
    const long size = std::ftell(m_fp);
    std::fseek(m_fp, pos, SEEK_SET);
    if (size < 0 || size > INT32_MAX)
        return -1;
    return static_cast<int32_t>(size);
}

bool CRasterIOFile::Flush()
{
    return m_fp && std::fflush(m_fp) == 0;
}

bool CRasterIOFile::Eof()
{
    return !m_fp || std::feof(m_fp) != 0;
}

int32_t CRasterIOFile::Error()
{
    if (!m_fp)
        return -1;
    return std::ferror(m_fp);
}

bool CRasterIOFile::PutC(uint8_t c)
{
    return m_fp && std::fputc(c, m_fp) == c;
}

int32_t CRasterIOFile::GetC()
{
    if (!m_fp)
        return -1;
    const int c = std::getc(m_fp);
    return c == EOF ? -1 : c;
}
