// The particle-effect source: a sound source compiles to the file image the
// game reads, and every broken field fails with its file, line and name.
#include "tools/contentgen/EffectBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "game/common/effects/ParticleManager.h"

namespace {

// Each test gets a fresh fixture, so every case writes and builds its own source file.
class EffectSource : public ::testing::Test {
protected:
    // Writes the text, then loads and builds it. The inner block closes the stream before the
    // load, so JsonSource reads the whole text. The build is given two texture names, so "fx_dot"
    // is number 0 and "fx_star" is 1. A failed load skips the build through the &&, and either
    // step leaves its message in error.
    bool Build(const std::string& text, std::vector<EffectBuilder::Effect>& out, std::string& error)
    {
        {
            std::ofstream file(m_path);
            file << text;
        }
        JsonSource source;
        return source.load(m_path, error) && EffectBuilder::build(source, {"fx_dot", "fx_star"}, out, error);
    }
    void TearDown() override { std::filesystem::remove(m_path); }

    // The process id in the name keeps test runs in separate processes off one file; TearDown
    // removes it after each test.
    std::string m_path = testing::TempDir() + "effects_" + std::to_string(::getpid()) + ".json";
};

TEST_F(EffectSource, CompilesToTheImageTheGameReads)
{
    std::vector<EffectBuilder::Effect> effects;
    std::string error;
    ASSERT_TRUE(Build(R"({"defaults": {"texture": "fx_dot"},
        "effects": {"spark": {"texture": "fx_star", "rate": 12.5, "lifetime": [0.5, 1],
                              "emitter": "segments", "segments": [[0, 0, 10, 0]],
                              "bounce_lines": [[0, 5, 10, 5]], "guide": [[1, 2, 0.5, 3, 4], [5, 6, 1, 7, 8]]}}})",
                      effects, error))
        << error;
    ASSERT_EQ(effects.size(), 1u);
    CParticleManager effect;
    ASSERT_TRUE(effect.LoadFromMemory(effects[0].bytes.data(), effects[0].bytes.size(), "spark"));
    // The effect's own "fx_star" wins over the defaults' "fx_dot"; it is index 1 in the build's
    // list, and the file stores that plus 8, giving 9.
    EXPECT_EQ(effect.GetHeader().textureNumber, 1 + 8);
    EXPECT_FLOAT_EQ(effect.GetHeader().emissionRate, 12.5f);
    EXPECT_EQ(effect.GetHeader().emitterShape, 3);
    EXPECT_EQ(effect.GetSegmentCount(), 1);
    EXPECT_EQ(effect.GetBounceLineCount(), 1);
    EXPECT_EQ(effect.GetGuidePointCount(), 2);
    // The second guide entry [5, 6, 1, 7, 8] ends with its velocityY, 8.
    EXPECT_FLOAT_EQ(effect.GetGuidePoint(1).velocityY, 8.0f);
    // After the header come one segment of 24 bytes, one bounce line of 24, and two guide points
    // of 20 each: 88 bytes in all.
    EXPECT_EQ(effects[0].bytes.size(), CParticleManager::kHeaderSize + 24 + 24 + 2 * 20);
}

TEST_F(EffectSource, BrokenSourcesNameFileLineAndField)
{
    struct Case {
        const char* text;
        const char* where;  // expected in the message after the file's name
    };
    const Case cases[] = {
        {"{\n\"effects\": {\n\"a\": {\"texture\": \"nope\"}}}", ":3: effects.a.texture"},
        {"{\n\"effects\": {\n\"a\": {\"texture\": \"fx_dot\",\n\"lifetime\": [2, 1]}}}", ":4: effects.a.lifetime"},
        {"{\n\"effects\": {\n\"a\": {\"texture\": \"fx_dot\",\n\"blend\": \"glow\"}}}", ":4: effects.a.blend"},
        {"{\n\"effects\": {\n\"a\": {\"texture\": \"fx_dot\",\n\"rate\": \"fast\"}}}", ":4: effects.a.rate"},
        {"{\n\"effects\": {\n\"a\": {\"texture\": \"fx_dot\",\n\"colour\": [1, 2, 3]}}}", ":4: effects.a.colour"},
        {"{\n\"effects\": {\n\"a\": {\"texture\": \"fx_dot\",\n\"speed\": 3}}}", ":4: effects.a.speed"},
        {"{\n\"effects\": {\n\"a\": {\"texture\": \"fx_dot\",\n\"emitter\": \"segments\"}}}", ":4: effects.a.segments"},
        {"{\n\"effects\": {\n\"a\": {\"texture\": \"fx_dot\",\n\"bounce_lines\": [[1, 1, 1, 1]]}}}",
         ":4: effects.a.bounce_lines"},
        {"{\n\"effects\": {\n\"a\": {\"texture\": \"fx_dot\",,}}}", ":3:"},
    };
    for (const Case& c : cases) {
        std::vector<EffectBuilder::Effect> effects;
        std::string error;
        EXPECT_FALSE(Build(c.text, effects, error)) << c.text;
        EXPECT_NE(error.find(m_path + c.where), std::string::npos) << error;
    }
}

}  // namespace
