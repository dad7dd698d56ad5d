/*
 * Keeps the plays of named sounds in per-name record lists and starts them from the frame update.
 * Play queues a record whose elapsed time begins at minus the delay. Update advances the records
 * of the names in m_active, starts, repeats or loops those that are due with an idle channel, and
 * retires the rest to a spare list that Play reuses. SoundOf caches loaded sounds by name and
 * evicts the least recently used beyond the limit. Stop, StopAll, PauseAll and ResumeAll act on
 * the records' engine channels.
 */
#include "framework/media/GameSound.h"

#include <algorithm>

#include "framework/core/CoreSingletons.h"
#include "framework/core/EngineRef.h"
#include "framework/core/ProcessWide.h"
#include "framework/resources/Resource.h"

namespace GF::Eng {

namespace {

constinit TProcessWide<CGameSound> g_instance;

}  // namespace

THolder<CGameSound::SoundDataList> CreateSoundDataList()
{
    return THolder<CGameSound::SoundDataList>(new CGameSound::SoundDataList());
}

THolder<CGameSound> CGameSound::Instance()
{
    return g_instance.Get();
}

void CGameSound::ReleaseInstance()
{
    g_instance.Release();
}

CGameSound::CGameSound()
{
    // Play records for as many sounds as a busy scene plays at once, kept
    // ready so that a play takes one of them instead of memory.
    m_spare.resize(kSpareRecordsAtStart);
}

// Channels are stopped while the records still hold them; m_active is cleared before m_plays
// because it holds iterators into it.
CGameSound::~CGameSound()
{
    StopAll();
    m_active.clear();
    m_plays.clear();
    m_spare.clear();
    m_sounds.clear();
}

THolder<ISnd> CGameSound::SoundOf(const std::string& name)
{
    if (auto kept = m_sounds.find(name); kept != m_sounds.end()) {
        kept->second.lastPlay = ++m_playClock;
        return kept->second.sound;
    }
    THolder<ISnd> sound = CResource::Instance()->GetSound(name);
    // A sound that did not load is asked for again on its next play.
    if (!sound || sound->GetStream() == 0)
        return sound;
    // At the limit, a linear walk finds the entry with the smallest lastPlay, and that entry is
    // dropped before the new one goes in.
    if (m_sounds.size() >= kKeptSounds) {
        auto oldest = m_sounds.begin();
        for (auto it = m_sounds.begin(); it != m_sounds.end(); ++it)
            if (it->second.lastPlay < oldest->second.lastPlay)
                oldest = it;
        // Plays still holding it keep it until they end.
        m_sounds.erase(oldest);
    }
    m_sounds.emplace(name, KeptSound{sound, ++m_playClock});
    return sound;
}

bool CGameSound::Prepare(const std::string& name)
{
    const THolder<ISnd> sound = SoundOf(name);
    return sound && sound->GetStream() != 0;
}

std::list<CGameSound::SoundData>::iterator CGameSound::Retire(std::list<SoundData>& records,
                                                                std::list<SoundData>::iterator it)
{
    it->sound.Reset();
    // The successor is taken before splice moves the node into m_spare, so the caller's loop can
    // go on from it.
    const auto next = std::next(it);
    m_spare.splice(m_spare.end(), records, it);
    return next;
}

const CGameSound::SoundDataList* CGameSound::Find(const std::string& name) const
{
    auto it = m_plays.find(name);
    return it == m_plays.end() ? nullptr : it->second.Get();
}

void CGameSound::Play(const std::string& name, int repeats, float delayMs, float minIntervalMs)
{
    if (minIntervalMs < 0.0f)
        minIntervalMs = 0.0f;
    if (delayMs < 0.0f)
        delayMs = 0.0f;

    auto it = m_plays.find(name);
    if (it != m_plays.end()) {
        for (const SoundData& record : it->second->Get()) {
            // Refused when the new play, starting delayMs from now, would come within
            // minIntervalMs of an existing one. With minimum 100 and delay 30, a record 60 ms old
            // refuses (60 ≤ 70) and one 80 ms old does not. A record queued this frame with no
            // delay has elapsed 0, so a second call with both values at zero is refused.
            if (record.elapsed <= minIntervalMs - delayMs)
                return;
        }
    } else {
        // The entry stays in the map even when the sound then fails to load.
        it = m_plays.emplace(name, CreateSoundDataList()).first;
    }
    // Holds the list: resolving the name may run code that touches the map.
    const THolder<SoundDataList> list = it->second;

    THolder<ISnd> sound = SoundOf(name);
    if (!sound)
        return;
    SoundData play{std::move(sound), repeats, -delayMs, 0};
    auto& records = list->Get();
    // A list turning non-empty is marked; MarkActive ignores an entry already present, as happens
    // after a Stop and before the next update.
    if (records.empty())
        MarkActive(it);
    if (m_spare.empty()) {
        records.push_back(std::move(play));
    } else {
        records.splice(records.end(), m_spare, m_spare.begin());
        records.back() = std::move(play);
    }
}

void CGameSound::Stop(const std::string& name)
{
    auto it = m_plays.find(name);
    if (it == m_plays.end())
        return;
    const THolder<SoundDataList> list = it->second;
    CEngineRef engine;
    for (const SoundData& record : list->Get()) {
        if (engine && record.channel != 0)
            engine->Channel_Stop(record.channel);
    }
    auto& records = list->Get();
    // The records are retired even when there is no engine to stop their channels; the emptied
    // list leaves m_active at the next update.
    for (auto record = records.begin(); record != records.end();)
        record = Retire(records, record);
}

void CGameSound::StopAll()
{
    for (auto& entry : m_plays)
        Stop(entry.first);
}

void CGameSound::PauseAll()
{
    ForEachChannel(&IEngine::Channel_Pause);
}

void CGameSound::ResumeAll()
{
    ForEachChannel(&IEngine::Channel_Resume);
}

void CGameSound::ForEachChannel(void (IEngine::*operation)(EngChannel))
{
    CEngineRef engine;
    if (!engine)
        return;
    for (auto& entry : m_plays) {
        for (const SoundData& record : entry.second->Get()) {
            if (record.channel != 0)
                (engine.Get()->*operation)(record.channel);
        }
    }
}

void CGameSound::MarkActive(Plays::iterator entry)
{
    // m_active is kept sorted by name, so a binary search finds the place and an entry already
    // present is not added twice.
    const auto place = std::lower_bound(m_active.begin(), m_active.end(), entry,
                                        [](Plays::iterator a, Plays::iterator b) { return a->first < b->first; });
    if (place == m_active.end() || *place != entry)
        m_active.insert(place, entry);
}

void CGameSound::Update(const float& dtMs)
{
    const float dt = dtMs;
    CEngineRef engine;
    if (!engine)
        return;
    // The setting is read once a frame, when a play starts.
    int volume = 0;
    bool volumeRead = false;

    size_t kept = 0;
    // Entries whose lists still have records are compacted to the front at index kept, and the
    // tail is cut afterwards.
    for (size_t i = 0; i < m_active.size(); ++i) {
        const Plays::iterator entry = m_active[i];
        const THolder<SoundDataList> list = entry->second;
        auto& records = list->Get();
        for (auto it = records.begin(); it != records.end();) {
            SoundData& record = *it;
            record.elapsed += dt;
            // A record waits while its delay lasts (elapsed not above 0) or while its channel is
            // still playing.
            if (!(record.elapsed > 0.0f) || engine->Channel_IsPlaying(record.channel)) {
                ++it;
                continue;
            }
            const EngStream stream = record.sound ? record.sound->GetStream() : 0;
            // A record with repeats 1 starts once, drops to 0 and is retired when that play ends;
            // a play queued with 0 is retired at its first due frame without starting.
            if (record.repeats == 0) {
                it = Retire(records, it);
                continue;
            }
            if (record.repeats < 0 && stream == 0) {
                // A loop over a sound that could not be loaded would ask the
                // engine for it again every frame for ever.
                engine->System_Log("Sound \"%s\" has no stream; its loop is dropped", entry->first.c_str());
                it = Retire(records, it);
                continue;
            }
            if (!volumeRead) {
                volume = GetGameProperties()->GetInt("SoundVolume");
                volumeRead = true;
            }
            if (record.repeats > 0) {
                --record.repeats;
                record.channel = engine->Stream_Play(stream, false, volume);
            } else {
                record.channel = engine->Stream_Play(stream, true, volume);
            }
            ++it;
        }
        if (!records.empty())
            m_active[kept++] = entry;
    }
    m_active.resize(kept);
}

}  // namespace GF::Eng
