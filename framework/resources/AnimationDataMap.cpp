/*
 * Keeps named animation data in the order each name first arrives, with a hash index from name to
 * position so that Find needs no scan.
 */
#include "framework/resources/AnimationDataMap.h"

namespace GF::Eng {

namespace {
const std::string kEmpty;
}

void CAnimationDataMap::Set(const std::string& name, THolder<IAnimationData> data)
{
    // A repeated name replaces the data in its existing slot, so neither its position nor the
    // count changes.
    if (auto it = m_index.find(name); it != m_index.end()) {
        m_entries[it->second].second = std::move(data);
        return;
    }
    // The index is taken from the size before the push, so it is the new entry's position.
    m_index.emplace(name, m_entries.size());
    m_entries.emplace_back(name, std::move(data));
}

THolder<IAnimationData> CAnimationDataMap::Find(const std::string& name) const
{
    auto it = m_index.find(name);
    return it == m_index.end() ? THolder<IAnimationData>() : m_entries[it->second].second;
}

const std::string& CAnimationDataMap::GetName(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_entries.size())
        return kEmpty;
    return m_entries[static_cast<size_t>(index)].first;
}

THolder<CAnimationDataMap> CreateAnimationDataMap()
{
    return THolder<CAnimationDataMap>(new CAnimationDataMap());
}

}  // namespace GF::Eng
