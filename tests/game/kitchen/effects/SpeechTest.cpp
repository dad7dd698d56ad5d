#include "game/common/effects/Speech.h"

#include <gtest/gtest.h>

#include "tests/support/ScopedEngine.h"

namespace {

TEST(SpeechTable, KeysHoldTheirSoundsInOrder)
{
    struct Row {
        const char* key;
        size_t count;
        const char* first;
        const char* last;
    };
    const Row rows[] = {
        {"zacaz_complete", 8, "C_Speech_savory", "C_Speech_yummy"},
        {"get_ingridient", 6, "L_Speech_cool", "L_Speech_next"},
        {"level_complete", 3, "L_Speech_over", "L_Speech_perfect"},
        {"bed_ingridient", 3, "L_Speech_no", "L_Speech_dont"},
        {"waiting", 3, "L_Speech_comeon", "L_Speech_waiting"},
        {"map_sound", 2, "map_birds", "map_dolphin"},
    };
    for (const Row& row : rows) {
        const std::vector<std::string>* sounds = FindSpeech(row.key);
        ASSERT_NE(sounds, nullptr) << row.key;
        EXPECT_EQ(sounds->size(), row.count) << row.key;
        EXPECT_EQ(sounds->front(), row.first) << row.key;
        EXPECT_EQ(sounds->back(), row.last) << row.key;
    }
    // The trailing blank is part of the sound's name.
    EXPECT_EQ((*FindSpeech("zacaz_complete"))[6], "C_Speech_Scrumptious ");
    EXPECT_EQ(FindSpeech("no_such_key"), nullptr);
}

TEST_F(RecordingEngineTest, PlaySpeechDrawsAcrossTheWholeListInclusive)
{
    // The engine's draw is inclusive on both ends: asking with 0..count-1
    // reaches the last sound; an answer outside the list falls back to 0.
    engine.QueueRandomInt(7);
    PlaySpeech("zacaz_complete");
    engine.QueueRandomInt(1);
    PlaySpeech("map_sound");
    PlaySpeech("unknown");  // nothing, no draw
    EXPECT_EQ(engine.CountCalls("Random_Int"), 2);
}

}  // namespace
