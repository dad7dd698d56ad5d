// TNamedRegistry<T>: the kitchen's registries of descriptions and recipes,
// holders by name, each one process-wide object. Entries keep the order in which their names were first
// stored (the cooking book lists the descriptions in that order); storing
// under a name that is already there replaces the entry in its place.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "framework/core/Holder.h"
#include "framework/core/RefCount.h"

template <class T>
class TNamedRegistry : public GF::CRefCount {
public:
    bool Empty() const { return m_items.empty(); }
    size_t Size() const { return m_items.size(); }
    const std::vector<GF::THolder<T>>& Items() const { return m_items; }

    void Put(const std::string& name, GF::THolder<T> item)
    {
        const auto [it, added] = m_index.try_emplace(name, m_items.size());
        if (added)
            m_items.push_back(std::move(item));
        else
            m_items[it->second] = std::move(item);
    }

    // The entry of that name, or an empty holder.
    GF::THolder<T> Get(const std::string& name) const
    {
        const auto it = m_index.find(name);
        return it == m_index.end() ? GF::THolder<T>() : m_items[it->second];
    }

    void Clear()
    {
        m_index.clear();
        m_items.clear();
    }

private:
    std::unordered_map<std::string, size_t> m_index;
    std::vector<GF::THolder<T>> m_items;
};
