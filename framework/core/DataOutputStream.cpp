/*
 * Implements the file output stream over a C FILE handle with a sticky failure flag. A failed
 * open, a write with no file, a short fwrite or a failing fclose sets the flag. Only a new Open
 * clears it, so Close reports the success of the whole stream.
 */
#include "framework/core/DataOutputStream.h"

#include "framework/core/TextConvert.h"

namespace GF::Eng {

bool CDataOutputStream::Close()
{
    // A second Close, or one with no file, only reports the flag.
    if (!m_file)
        return !m_failed;
    // The handle is released before fclose so the Closer does not close it again; buffered write
    // errors can show up only here.
    std::FILE* f = m_file.release();
    if (std::fclose(f) != 0)
        m_failed = true;
    return !m_failed;
}

bool CDataOutputStream::Open(const std::u16string& path)
{
    // Closes the old file before the flag is reset for the new one.
    m_file.reset();
    m_failed = false;
    m_file.reset(std::fopen(Utf16ToUtf8(path).c_str(), "wb"));
    if (!m_file)
        m_failed = true;
    return m_file != nullptr;
}

size_t CDataOutputStream::Write(const void* buffer, size_t count)
{
    if (!m_file) {
        m_failed = true;
        return 0;
    }
    if (count == 0)
        return 0;
    const size_t written = std::fwrite(buffer, 1, count, m_file.get());
    if (written != count)
        m_failed = true;
    return written;
}

}  // namespace GF::Eng

namespace GF {

THolder<Eng::CDataOutputStream> CreateDataOutputStream()
{
    return THolder<Eng::CDataOutputStream>(new Eng::CDataOutputStream());
}

void CreateDataOutputStream(THolder<Eng::CDataOutputStream>& out)
{
    out = CreateDataOutputStream();
}

}  // namespace GF
