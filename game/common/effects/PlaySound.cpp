/*
 * Both calls forward to the framework's sound instance; Play gets zero for its two trailing
 * arguments.
 */
#include "game/common/effects/PlaySound.h"

#include "framework/media/GameSound.h"

void PlaySound(const std::string& name, int repeats)
{
    GF::Eng::CGameSound::Instance()->Play(name, repeats, 0.0f, 0.0f);
}

void PrepareSound(const std::string& name)
{
    GF::Eng::CGameSound::Instance()->Prepare(name);
}
