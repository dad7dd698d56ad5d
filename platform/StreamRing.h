// StreamRing: where the renderer writes the vertices of each batch in its
// streamed vertex buffer. A batch is given room at the end of what the
// buffer's storage holds already, and draws from there; the bytes written
// are kept until the storage is full, so that the GL may still be reading
// the batches before while the next one is written (the buffer is mapped
// unsynchronised). When the room asked for no longer fits, the batch starts
// at the beginning of fresh storage, which the caller provides (the renderer
// moves on to another buffer, once the GL is done with what it drew from it).
// Offsets stay multiples of the vertex size, so a batch's first vertex is
// its byte offset over that size. Bookkeeping only: no GL here.
#pragma once

#include <cstddef>

class StreamRing {
public:
    // capacity: the buffer's bytes; stride: one vertex's bytes.
    StreamRing(size_t capacity, size_t stride) : m_capacity(capacity - capacity % stride), m_stride(stride) {}

    struct Room {
        size_t offset = 0;
        // The room is at the start of fresh storage: the buffer is to be
        // orphaned before it is written.
        bool fresh = false;
    };
    // Room for up to `bytes` (at most the capacity); what is written there
    // is told by Commit before room is asked for again.
    Room Reserve(size_t bytes)
    {
        Room room;
        if (m_fresh || bytes > m_capacity - m_used) {
            room.fresh = true;
            m_used = 0;
            m_fresh = false;
        }
        room.offset = m_used;
        return room;
    }
    // `bytes` were written from the room last reserved (up to the next
    // vertex boundary).
    void Commit(size_t bytes)
    {
        const size_t whole = (bytes + m_stride - 1) / m_stride * m_stride;
        m_used = whole > m_capacity - m_used ? m_capacity : m_used + whole;
    }
    // The next room starts on fresh storage (after the buffer was made
    // again, or its storage lost).
    void Restart() { m_fresh = true; }

    size_t Capacity() const { return m_capacity; }
    size_t Used() const { return m_used; }

private:
    size_t m_capacity;
    size_t m_stride;
    size_t m_used = 0;
    bool m_fresh = true;
};
