// The fixture of the players tests: a recording engine, a fresh save folder,
// a fresh players table, and every process-wide object released before the
// engine goes. Also what the kitchen sees of the current player's hint
// flags.
#pragma once

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "framework/core/CoreSingletons.h"
#include "framework/core/ProcessWide.h"
#include "game/common/effects/HintTable.h"
#include "game/common/player/ICurrentPlayer.h"
#include "game/flow/players/Players.h"
#include "tests/support/ScopedEngine.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

class PlayersTest : public RecordingEngineTest {
protected:
    using HintFlags = std::array<bool, ICurrentPlayer::kHintCount>;

    PlayersTest()
    {
        players = GetPlayers();
        properties = GF::GetGameProperties();
    }
    ~PlayersTest() override
    {
        players.Reset();
        properties.Reset();
        GF::ReleaseProcessWide();
    }

    // Which hints the kitchen's hint table has still to show, by index.
    static HintFlags KitchenHintFlags()
    {
        HintFlags flags{};
        const GF::THolder<HintTable> table = GetHintTable();
        for (int i = 0; i < ICurrentPlayer::kHintCount; ++i)
            flags[static_cast<size_t>(i)] = table->IsPending(i);
        return flags;
    }

    // The running settings, as the properties and the engine hold them.
    void SetRunning(int music, int sound, bool cursor, bool fullScreen)
    {
        properties->SetInt("MusicVolume", music);
        properties->SetInt("SoundVolume", sound);
        properties->SetInt("CustomCursor", cursor ? 1 : 0);
        engine.System_SetStateBool(ENG_STATE_WINDOWED, !fullScreen);
    }
    void ExpectRunning(int music, int sound, bool cursor, bool fullScreen)
    {
        EXPECT_EQ(properties->GetInt("MusicVolume"), music);
        EXPECT_EQ(properties->GetInt("SoundVolume"), sound);
        EXPECT_EQ(properties->GetInt("CustomCursor"), cursor ? 1 : 0);
        EXPECT_EQ(properties->GetInt("FullScreen"), fullScreen ? 1 : 0);
        EXPECT_EQ(engine.System_GetStateBool(ENG_STATE_WINDOWED), !fullScreen);
    }

    TempDir saveDir;
    ScopedEnv saveEnv{"PPP_SAVE_DIR", saveDir.path().string()};
    GF::THolder<CPlayers> players;
    GF::THolder<GF::CGameProperties> properties;
};
