// A list of delegates of one interface, fired in insertion order.
// A delegate may add or remove delegates (itself included) or even destroy
// the list's owner while the list fires; removed delegates that have not run
// yet are skipped, added ones wait for the next firing. A firing copies
// nothing: it walks the list as it is, by each entry's serial.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/core/Delegate.h"
#include "framework/core/Holder.h"

namespace GF {

template <class I>
class TDelegateList;

template <class R, class... Args>
class TDelegateList<IDelegate<R, Args...>> {
    struct State;

public:
    using Delegate = IDelegate<R, Args...>;
    using Holder = THolder<Delegate>;

    // The storage is made by the first Add, so the many lists that never get
    // a delegate (one per animated object) cost no allocation.
    TDelegateList() = default;
    TDelegateList(const TDelegateList&) = delete;
    TDelegateList& operator=(const TDelegateList&) = delete;
    // A list destroyed while it fires leaves its firing loop nothing more to run.
    ~TDelegateList()
    {
        if (m_state)
            m_state->entries.clear();
    }

    // Appends a delegate; null is ignored.
    void Add(const Holder& delegate)
    {
        if (!delegate)
            return;
        if (!m_state)
            m_state = std::make_shared<State>();
        m_state->entries.push_back(Entry{delegate, m_state->nextSerial++});
    }

    // Erases the first entry equal to `delegate`; false when none is.
    bool Remove(const Holder& delegate) { return m_state && m_state->Remove(delegate); }

    // A delegate's place on a list that may go before the delegate's owner
    // does: Disconnect (or the connection's end) removes the delegate when
    // the list still exists and does nothing once it has gone.
    class CConnection {
    public:
        CConnection() = default;
        CConnection(const CConnection&) = delete;
        CConnection& operator=(const CConnection&) = delete;
        CConnection(CConnection&& other) noexcept = default;
        CConnection& operator=(CConnection&& other) noexcept
        {
            if (this != &other) {
                Disconnect();
                m_state = std::move(other.m_state);
                m_delegate = std::move(other.m_delegate);
            }
            return *this;
        }
        ~CConnection() { Disconnect(); }

        void Disconnect()
        {
            if (const std::shared_ptr<State> state = m_state.lock(); state && m_delegate)
                state->Remove(m_delegate);
            m_state.reset();
            m_delegate.Reset();
        }

    private:
        friend class TDelegateList;
        CConnection(const std::shared_ptr<State>& state, Holder delegate)
            : m_state(state), m_delegate(std::move(delegate))
        {
        }

        std::weak_ptr<State> m_state;
        Holder m_delegate;
    };

    // Add, with the connection that removes the delegate again.
    [[nodiscard]] CConnection Connect(const Holder& delegate)
    {
        Add(delegate);
        return CConnection(m_state, delegate);
    }

    bool Contains(const Holder& delegate) const
    {
        if (!m_state)
            return false;
        const auto& entries = m_state->entries;
        return std::any_of(entries.begin(), entries.end(),
                           [&](const Entry& e) { return e.delegate->Equals(delegate); });
    }

    void Clear()
    {
        if (m_state)
            m_state->entries.clear();
    }
    size_t Size() const { return m_state ? m_state->entries.size() : 0; }
    bool Empty() const { return !m_state || m_state->entries.empty(); }

    // Invokes every delegate in list order with the same arguments (the
    // arguments are copies held for the whole firing).
    void Fire(Args... args) const
    {
        if (!m_state || m_state->entries.empty())
            return;
        // Keeps the storage alive for the whole loop.
        const std::shared_ptr<State> state = m_state;
        for (Cursor cursor(*state); const Holder delegate = cursor.Next(*state);)
            delegate->Invoke(args...);
    }

    // For delegates that answer true or false: invokes them in list order
    // until one answers false. True when none did (an empty list included).
    bool FireWhileTrue(Args... args) const
        requires std::is_same_v<R, bool>
    {
        if (!m_state || m_state->entries.empty())
            return true;
        const std::shared_ptr<State> state = m_state;
        for (Cursor cursor(*state); const Holder delegate = cursor.Next(*state);) {
            if (!delegate->Invoke(args...))
                return false;
        }
        return true;
    }

private:
    struct Entry {
        Holder delegate;
        uint64_t serial;
    };
    struct State {
        std::vector<Entry> entries;
        uint64_t nextSerial = 0;

        bool Remove(const Holder& delegate)
        {
            auto it = std::find_if(entries.begin(), entries.end(),
                                   [&](const Entry& e) { return e.delegate->Equals(delegate); });
            if (it == entries.end())
                return false;
            entries.erase(it);
            return true;
        }
    };

    // A firing's walk over the list as it changes under it, without a copy
    // of the list: the delegates listed when the firing began (serials
    // below its end) that are still listed, in list order. Serials grow
    // along the list: while the delegate called last still stands where it
    // stood, the next one follows it, and otherwise a binary search finds
    // the first serial past it.
    class Cursor {
    public:
        explicit Cursor(const State& state) : m_end(state.nextSerial) {}

        // The next delegate to call, held through its call (it may remove
        // itself); null once none is left.
        Holder Next(const State& state)
        {
            const std::vector<Entry>& entries = state.entries;
            const bool inPlace =
                m_place == 0 ? m_from == 0 : m_place <= entries.size() && entries[m_place - 1].serial + 1 == m_from;
            if (!inPlace)
                m_place =
                    static_cast<size_t>(std::lower_bound(entries.begin(), entries.end(), m_from,
                                                         [](const Entry& e, uint64_t s) { return e.serial < s; }) -
                                        entries.begin());
            if (m_place >= entries.size() || entries[m_place].serial >= m_end)
                return Holder();
            const Entry& entry = entries[m_place++];
            m_from = entry.serial + 1;
            return entry.delegate;
        }

    private:
        // Serials from this one on are still to call, up to the end.
        uint64_t m_end;
        uint64_t m_from = 0;
        size_t m_place = 0;
    };

    std::shared_ptr<State> m_state;
};

}  // namespace GF
