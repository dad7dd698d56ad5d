/*
 * Keeps a process-wide table from speech keys to sound names, and the name of the current music
 * track, and plays, stops or prepares a key's sounds through that table. Every speech call goes
 * through FindSpeech, which fills the table on first use, so callers need no set-up call; the
 * first fill also arms the release step that empties both globals at shutdown. Music switching
 * keeps the current name so that asking again for the playing track does nothing. Stopping forgets
 * the name even when no game manager is there to stop the track.
 */
#include "game/common/effects/Speech.h"

#include <unordered_map>

#include "framework/core/EngineRef.h"
#include "framework/core/ProcessWide.h"
#include "framework/media/GameSound.h"
#include "framework/ui/GameManager.h"
#include "game/common/effects/PlaySound.h"

namespace {

using SpeechTable = std::unordered_map<std::string, std::vector<std::string>>;

SpeechTable g_table;
std::string g_currentMusic;

void EmptySpeechState()
{
    g_table.clear();
    g_currentMusic.clear();
}

// Empties the table and forgets the music at shutdown, with the other
// process-wide objects.
constinit GF::CReleaseStep g_release(EmptySpeechState);

SpeechTable& Table()
{
    return g_table;
}

std::string& CurrentMusic()
{
    return g_currentMusic;
}

// Returns an empty holder when there is no game manager, so each caller tests the result before
// playing or stopping.
GF::THolder<GF::Eng::CMusic> Music()
{
    GF::THolder<GF::Eng::CGameManager> manager = GF::GetGameManager();
    return manager ? manager->GetMusic() : GF::THolder<GF::Eng::CMusic>();
}

}  // namespace

void InitSpeechTable()
{
    SpeechTable& table = Table();
    // A non-empty table counts as filled, so repeated calls cost only this test.
    if (!table.empty())
        return;
    g_release.Arm();
    table = {
        {"zacaz_complete",
         {"C_Speech_savory", "C_Speech_Delectable", "C_Speech_order", "C_Speech_tasty", "C_Speech_delicious",
          "C_Speech_good", "C_Speech_Scrumptious ", "C_Speech_yummy"}},
        {"get_ingridient",
         {"L_Speech_cool", "L_Speech_ingred", "L_Speech_ok", "L_Speech_good", "L_Speech_nice", "L_Speech_next"}},
        {"level_complete", {"L_Speech_over", "L_Speech_didit", "L_Speech_perfect"}},
        {"bed_ingridient", {"L_Speech_no", "L_Speech_doubt", "L_Speech_dont"}},
        {"store_restocking", {"L_Speech_restock"}},
        {"dish_served", {"L_Speech_served"}},
        {"waiting", {"L_Speech_comeon", "L_Speech_boring", "L_Speech_waiting"}},
        {"map_sound", {"map_birds", "map_dolphin"}},
    };
}

const std::vector<std::string>* FindSpeech(const std::string& key)
{
    InitSpeechTable();
    const SpeechTable& table = Table();
    const auto it = table.find(key);
    // A key with an empty sound list is reported as unknown, which keeps PlaySpeech's size() - 1
    // from reaching -1.
    return it == table.end() || it->second.empty() ? nullptr : &it->second;
}

void PlaySpeech(const std::string& key)
{
    const std::vector<std::string>* sounds = FindSpeech(key);
    GF::CEngineRef engine;
    if (sounds == nullptr || !engine)
        return;
    // With three sounds, last is 2 and the draw is asked for 0..2.
    const int last = static_cast<int>(sounds->size()) - 1;
    int index = engine->Random_Int(0, last);
    // A draw outside 0..last falls back to the first sound, so the index never leaves the vector.
    if (index < 0 || index > last)
        index = 0;
    PlaySound((*sounds)[static_cast<size_t>(index)]);
}

void StopSpeech(const std::string& key)
{
    const std::vector<std::string>* sounds = FindSpeech(key);
    if (sounds == nullptr)
        return;
    // Stops every name of the key, because PlaySpeech does not record which one it drew.
    GF::THolder<GF::Eng::CGameSound> player = GF::Eng::CGameSound::Instance();
    for (const std::string& name : *sounds)
        player->Stop(name);
}

void PrepareSpeech(const std::string& key)
{
    if (const std::vector<std::string>* sounds = FindSpeech(key))
        for (const std::string& name : *sounds)
            PrepareSound(name);
}

void PlayMusic(const std::string& name)
{
    // Asking for the playing track again leaves it playing without a restart.
    if (name == CurrentMusic())
        return;
    // Stops before the name is replaced, while CurrentMusic still holds the old track that
    // StopMusic has to name.
    StopMusic();
    // The name is recorded even without a music object, so a later PlayMusic of the same track
    // returns early.
    CurrentMusic() = name;
    if (GF::THolder<GF::Eng::CMusic> music = Music())
        music->Play(name, true);
}

void StopMusic()
{
    std::string& current = CurrentMusic();
    if (current.empty())
        return;
    if (GF::THolder<GF::Eng::CMusic> music = Music())
        music->Stop(current, true);
    // Cleared even when no music object could be reached, so the next PlayMusic never sees this
    // track as current.
    current.clear();
}

const std::string& GetCurrentMusic()
{
    return CurrentMusic();
}
