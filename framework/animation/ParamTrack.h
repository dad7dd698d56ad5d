// CParamTrack: the player of one key-framed parameter inside one object. It
// maps the owning animation's time (ms) to a value: finds the key whose span
// holds the time, holds the value of a hold span or blends a line span's two
// key values itself, and reports whether the value changed.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

#include "framework/animation/BaseStrategy.h"
#include "framework/animation/ContainerRef.h"
#include "framework/animation/DoLine.h"
#include "framework/animation/DoNothing.h"
#include "framework/animation/Interpolate.h"
#include "framework/animation/ParamNames.h"
#include "framework/core/Holder.h"

template <class Name>
class CParamTrack {
public:
    using Value = typename Name::Value;
    using Key = typename Name::Key;
    using KeyList = std::vector<Key>;
    using KeyListRef = GF::CContainerRef<KeyList>;
    using Strategy = GF::DoBaseStrategy<Value, float>;
    // Command-substitution keys carry absolute times instead of durations.
    static constexpr bool AbsoluteTimes = std::is_same_v<Name, GF::Param::CommandSubstAnimation>;

    // A track starts without a key list: most tracks of most players never
    // get keys, and each list is an allocation of its own. A list is bound
    // from the object data or made on the first EditKeys.
    CParamTrack() { m_current.value = Name::Start(); }

    // Back to the starting value without keys; a list shared before stays
    // with its other holders.
    void Clear()
    {
        m_index = -1;
        m_current = Key{};
        m_current.value = Name::Start();
        m_keys.Reset();
        m_hint = {};
    }

    // Shares the given key list (an empty holder leaves the track without
    // keys, as Clear does).
    void Bind(const GF::THolder<KeyListRef>& keys)
    {
        m_keys = keys;
        RecalcDuration();
    }

    void RecalcDuration()
    {
        const KeyList& keys = GetKeyList();
        m_total = 0.0f;
        m_hint = {};
        // Resuming a search is exact only while span ends never go back.
        m_ordered = true;
        if constexpr (AbsoluteTimes) {
            if (!keys.empty())
                m_total = keys.back().duration;
            for (size_t i = 1; i < keys.size(); ++i)
                m_ordered = m_ordered && keys[i - 1].duration <= keys[i].duration;
        } else {
            for (const Key& key : keys) {
                m_total += key.duration;
                m_ordered = m_ordered && key.duration >= 0.0f;
            }
        }
    }

    // The bound list was changed in place since the track took it in (by
    // whoever shares it): its spans' total is taken again, and the next
    // Update begins its span anew from the list's keys, even at the same
    // index, reporting a change when the value moved.
    void RetakeKeys()
    {
        RecalcDuration();
        m_index = kSpanRetaken;
    }

    // Evaluates the track at `time` (ms); returns the changed flag.
    bool Update(float time)
    {
        const KeyList& keys = GetKeyList();
        if (keys.empty())
            return false;
        int idx = -1;
        float start = 0.0f;
        FindSegment(time, idx, start);
        const int last = static_cast<int>(keys.size()) - 1;
        const int next = idx < last ? idx + 1 : idx;

        m_changed = false;
        if constexpr (AbsoluteTimes) {
            const int before = m_index;
            if (idx != m_index)
                BeginSpan(keys, idx, next);
            m_changed = m_index != before;
        } else {
            const Value before = m_current.value;
            if (idx != m_index)
                BeginSpan(keys, idx, next);
            // A hold span keeps the value its key loaded.
            if (m_span == Span::Line)
                ApplyLine(m_current.value, time - start);
            m_changed = !(m_current.value == before);
        }
        return m_changed;
    }

    // The key playing at `time` and the start time of its span. The search
    // resumes from the span found last when `time` has not gone back before
    // it, which gives the same key and the same start (summed in the same
    // order) as a walk from the first key.
    void FindSegment(float time, int& index, float& start) const
    {
        const KeyList& keys = GetKeyList();
        const int last = static_cast<int>(keys.size()) - 1;
        const bool resume = m_ordered && m_hint.count == keys.size() && m_hint.index >= 0;
        if constexpr (AbsoluteTimes) {
            start = 0.0f;
            if (time > m_total) {
                index = last;
                return;
            }
            index = -1;
            int i = 0;
            if (resume && keys[static_cast<size_t>(m_hint.index)].duration <= time) {
                index = m_hint.index;
                i = m_hint.index + 1;
            }
            for (; i <= last; ++i) {
                if (keys[static_cast<size_t>(i)].duration > time)
                    break;
                index = i;
            }
            m_hint = {index, 0.0f, static_cast<uint32_t>(keys.size())};
        } else {
            if (time > m_total) {
                index = last;
                start = m_total;
                return;
            }
            int i = 0;
            float spanStart = 0.0f;
            if (resume && time >= m_hint.start) {
                i = m_hint.index;
                spanStart = m_hint.start;
            }
            for (; i <= last; ++i) {
                const float end = spanStart + keys[static_cast<size_t>(i)].duration;
                if (time < end) {
                    index = i;
                    start = spanStart;
                    m_hint = {i, spanStart, static_cast<uint32_t>(keys.size())};
                    return;
                }
                spanStart = end;
            }
            index = last;
            start = m_total;
        }
    }

    // After Update(time): the times [from, until) over which evaluating the
    // track again finds the same key and so the same value, without a
    // change. There is none (false) when the span plays a line, for the
    // command track (its keys start animations), or when the last search did
    // not end inside a span. Exact only while the key list keeps its length
    // and its keys, which the caller checks by the length.
    bool SteadyWindow(float time, float& from, float& until) const
    {
        if constexpr (AbsoluteTimes) {
            return false;
        } else {
            const KeyList& keys = GetKeyList();
            if (keys.empty() || m_span == Span::Line || m_index < 0)
                return false;
            if (time > m_total) {
                // Past the last span every later time gives the last key.
                if (m_index != static_cast<int>(keys.size()) - 1)
                    return false;
                from = std::nextafter(m_total, std::numeric_limits<float>::infinity());
                until = std::numeric_limits<float>::infinity();
                return true;
            }
            // The search resumes from the hint and ends in the same span as
            // long as the time stays inside it (see FindSegment).
            if (!m_ordered || m_hint.count != keys.size() || m_hint.index != m_index || !(time >= m_hint.start))
                return false;
            const float end = m_hint.start + keys[static_cast<size_t>(m_index)].duration;
            if (!(time < end))
                return false;
            from = m_hint.start;
            until = end;
            return true;
        }
    }

    // Prepares `list` for appending `key`: when the new key holds the value
    // the list already ends with, the last key is folded into the new one
    // (the new key's duration grows by the last key's, the last key goes),
    // so runs of equal hold keys shrink without moving any key's start.
    static void CompactBeforeAppend(KeyList& list, Key& key)
    {
        if (list.size() < 2 || key.mode != GF::PARAM_MODE_HOLD || !(key.value == list.back().value))
            return;
        key.duration = key.duration + list.back().duration;
        list.pop_back();
    }

    const Value& GetValue() const { return m_current.value; }
    const Key& GetCurrent() const { return m_current; }
    bool IsChanged() const { return m_changed; }
    void SetChanged(bool changed) { m_changed = changed; }
    int GetIndex() const { return m_index; }
    float GetTotal() const { return m_total; }
    // The bound list: empty until a list is bound or the keys are edited.
    const GF::THolder<KeyListRef>& GetKeys() const { return m_keys; }
    // The keys played (none without a list).
    const KeyList& GetKeyList() const
    {
        // Read through the const accessor: reading is no edit.
        return m_keys ? static_cast<const KeyListRef&>(*m_keys).Get() : EmptyKeys();
    }
    // The list to change, made (and bound) on first use. Whoever changes the
    // keys calls RecalcDuration afterwards.
    KeyList& EditKeys()
    {
        if (!m_keys)
            m_keys = GF::CreateContainerRef<KeyList>();
        return m_keys->Get();
    }
    // The strategy of the current span (none before the first key or for a
    // mode without one).
    // A line span's strategy is made when asked for: the track plays its
    // spans itself. Asked again within the span, the same one is handed out;
    // in a later span the track's own one is re-aimed, unless someone still
    // holds it, who keeps it aimed at its span.
    GF::THolder<Strategy> GetStrategy() const
    {
        switch (m_span) {
        case Span::Hold:
            return HoldStrategy();
        case Span::Line:
            if (!m_line || !m_lineAimed) {
                Key from{};
                from.value = m_lineSpan.from;
                from.duration = m_lineSpan.duration;
                Key to{};
                to.value = m_lineSpan.to;
                if (m_line && m_line->GetRefCount() == 1)
                    m_line->Reset(from, to);
                else
                    m_line = GF::THolder<Line>(new Line(from, to));
                m_lineAimed = true;
            }
            return GF::THolder<Strategy>(m_line.Get());
        default:
            return {};
        }
    }

private:
    void BeginSpan(const KeyList& keys, int idx, int next)
    {
        m_index = idx;
        if (idx < 0) {
            m_current = Key{};
            m_current.value = Name::Start();
        } else {
            m_current = keys[static_cast<size_t>(idx)];
        }
        if (m_current.mode == GF::PARAM_MODE_HOLD) {
            m_span = Span::Hold;
        } else if (m_current.mode == GF::PARAM_MODE_LINE && idx >= 0) {
            AimLine(keys[static_cast<size_t>(idx)], keys[static_cast<size_t>(next)]);
            m_span = Span::Line;
        } else {
            m_span = Span::None;
        }
    }

    // Notes a new line span: the values it runs between and its length, as
    // the line strategy takes them. Playing it allocates nothing.
    void AimLine(const Key& from, const Key& to)
    {
        if constexpr (kPlaysLines) {
            m_lineSpan.from = from.value;
            m_lineSpan.to = to.value;
            m_lineSpan.duration = from.duration;
        }
        m_lineAimed = false;
    }

    // What the line strategy's Apply writes at `time` into the span.
    void ApplyLine(Value& value, float time) const
    {
        if constexpr (kPlaysLines) {
            const float duration = m_lineSpan.duration == 0.0f ? 1.0f : m_lineSpan.duration;
            float f = static_cast<float>(time / duration);
            // Capped at the next key; a negative time extrapolates backwards.
            if (f > 1.0f)
                f = 1.0f;
            GF::Interpolate(value, m_lineSpan.from, m_lineSpan.to, f);
        }
    }

    static const KeyList& EmptyKeys()
    {
        static const KeyList empty;
        return empty;
    }

    // The hold strategy has no state and does nothing, so the track only
    // notes a hold span; GetStrategy hands out one shared instance.
    static const GF::THolder<Strategy>& HoldStrategy()
    {
        static const GF::THolder<Strategy> shared(new GF::DoNothing<Key, float>());
        return shared;
    }

    // The members are ordered to leave no padding: a player has a track per
    // parameter, and its size is what a frame with many players streams
    // through the cache.
    GF::THolder<KeyListRef> m_keys;
    using Line = GF::DoLine<Key, float>;
    // Made only for GetStrategy.
    mutable GF::THolder<Line> m_line;
    // The current line span; only values that blend have one.
    static constexpr bool kPlaysLines = GF::Interpolable<Value> && !AbsoluteTimes;
    struct LineSpan {
        Value from{};
        Value to{};
        float duration = 0.0f;
    };
    struct NoLineSpan {};
    [[no_unique_address]] std::conditional_t<kPlaysLines, LineSpan, NoLineSpan> m_lineSpan;
    Key m_current{};
    float m_total = 0.0f;
    // The index of the key whose span was begun last (-1: before the first
    // key; kSpanRetaken: none, the next Update begins one).
    static constexpr int kSpanRetaken = -2;
    int m_index = -1;
    // Where the last search ended, for the next one to resume from; the key
    // count tells a list that has grown or shrunk since (a list longer than
    // the count can hold never matches it, and is walked from its start).
    struct SearchHint {
        int index = -1;
        float start = 0.0f;
        uint32_t count = 0;
    };
    mutable SearchHint m_hint;
    bool m_changed = false;
    bool m_ordered = true;
    // Whether m_line is aimed at the current line span.
    mutable bool m_lineAimed = false;
    // What plays the current span: nothing, the hold (the value stays) or
    // m_line.
    enum class Span : uint8_t { None, Hold, Line };
    Span m_span = Span::None;
};
