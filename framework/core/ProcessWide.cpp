#include "framework/core/ProcessWide.h"

namespace GF {

namespace {

// The release list, oldest first. Plain pointers: constant-initialised and
// never destroyed, so entries may leave it at any time up to process exit.
CReleaseEntry* g_first = nullptr;
CReleaseEntry* g_last = nullptr;
int g_count = 0;

}  // namespace

void CReleaseEntry::List()
{
    if (m_listed)
        return;
    m_prev = g_last;
    m_next = nullptr;
    if (g_last)
        g_last->m_next = this;
    else
        g_first = this;
    g_last = this;
    m_listed = true;
    ++g_count;
}

void CReleaseEntry::Unlist()
{
    if (!m_listed)
        return;
    if (m_prev)
        m_prev->m_next = m_next;
    else
        g_first = m_next;
    if (m_next)
        m_next->m_prev = m_prev;
    else
        g_last = m_prev;
    m_prev = m_next = nullptr;
    m_listed = false;
    --g_count;
}

void ReleaseProcessWide()
{
    // One entry at a time from the end: a release may list or unlist others.
    while (CReleaseEntry* entry = g_last) {
        entry->Unlist();
        entry->OnRelease();
    }
}

int ProcessWideCount()
{
    return g_count;
}

}  // namespace GF
