// Speech and level music. A speech key names an event ("zacaz_complete",
// "get_ingridient", ...); playing it plays one of the key's sounds at random.
// The music of the screens is switched by track name; asking for the track
// that already plays does nothing.
#pragma once

#include <string>
#include <vector>

// The sound names of a key, in table order; null for an unknown key.
const std::vector<std::string>* FindSpeech(const std::string& key);
// Fills the speech table; nothing when it is filled already.
void InitSpeechTable();
// Plays one sound of the key, drawn with the engine's Random_Int.
void PlaySpeech(const std::string& key);
// Stops every sound of the key.
void StopSpeech(const std::string& key);
// Makes every sound of the key ready to play (PrepareSound).
void PrepareSpeech(const std::string& key);

// Starts the track unless it is the current one (stopping the current one).
void PlayMusic(const std::string& name);
// Stops the current track, if any, and forgets its name.
void StopMusic();
// The track last started by PlayMusic; empty when none.
const std::string& GetCurrentMusic();
