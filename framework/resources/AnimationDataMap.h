// The animation data of one module by name, in the order the script first
// named them (a later description of the same name replaces the earlier one
// in its place). The registry keeps one per module.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "framework/animation/IAnimationData.h"
#include "framework/core/Holder.h"

namespace GF::Eng {

class CAnimationDataMap : public CRefCount {
public:
    void Set(const std::string& name, THolder<IAnimationData> data);
    // The data of that name, or an empty holder.
    THolder<IAnimationData> Find(const std::string& name) const;
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    // The name at that position; empty outside the map.
    const std::string& GetName(int index) const;

private:
    std::vector<std::pair<std::string, THolder<IAnimationData>>> m_entries;
    std::unordered_map<std::string, size_t> m_index;
};

// A new, empty map in its first holder.
THolder<CAnimationDataMap> CreateAnimationDataMap();

}  // namespace GF::Eng
