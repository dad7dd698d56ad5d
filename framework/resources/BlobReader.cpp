/*
 * Holds one block loaded by the engine and reads it in sequence; each Open frees the block held
 * before, and the destructor frees the last one through the engine.
 */
#include "framework/resources/BlobReader.h"

#include "framework/core/BoundedRead.h"

namespace GF {

namespace Eng {

CBlobReader::CBlobReader() = default;

CBlobReader::~CBlobReader()
{
    Free();
}

void CBlobReader::Free()
{
    // A block is handed back only when there is an engine to take it; size and position reset
    // either way, so a failed Open leaves an empty reader.
    if (m_data && m_engine)
        m_engine->Resource_Free(m_data);
    m_data = nullptr;
    m_size = 0;
    m_position = 0;
}

bool CBlobReader::Open(const char* name)
{
    Free();
    if (!m_engine || !name)
        return false;
    uint32_t size = 0;
    m_data = static_cast<uint8_t*>(m_engine->Resource_Load(name, &size));
    // Size stays 0 on failure, so Read and Skip then move nothing.
    m_size = m_data ? size : 0;
    return m_data != nullptr;
}

bool CBlobReader::OpenAtMost(const char* name, size_t maxSize, bool* tooLarge)
{
    Free();
    // Cleared up front so that a caller sees false when the failure has another cause, such as no
    // engine or no name.
    if (tooLarge)
        *tooLarge = false;
    if (!m_engine || !name)
        return false;
    uint32_t size = 0;
    m_data = static_cast<uint8_t*>(m_engine->Resource_LoadAtMost(name, maxSize, &size, tooLarge));
    m_size = m_data ? size : 0;
    return m_data != nullptr;
}

size_t CBlobReader::Read(void* buffer, size_t count)
{
    return ReadBounded({m_data, m_size}, m_position, buffer, count);
}

size_t CBlobReader::Skip(size_t count)
{
    return SkipBounded(m_size, m_position, count);
}

}  // namespace Eng

THolder<IBlobReader> CreateBlobReader()
{
    return THolder<IBlobReader>(new Eng::CBlobReader());
}

}  // namespace GF
