// PlaySound: plays one of the pack's sound effects by its resource name on
// the game's sound player, at once and without a repeat limit; what the
// kitchen, its devices and the screens do whenever something happens.
// Depends on the framework's sound player.
#pragma once

#include <string>

// Plays the sound `repeats` times (-1: until it is stopped); a name the pack
// does not have plays nothing.
void PlaySound(const std::string& name, int repeats = 1);
// Reads and decodes the sound now and keeps it, so that its first play
// costs no more than any other (a level's sounds, made ready as it loads).
void PrepareSound(const std::string& name);
