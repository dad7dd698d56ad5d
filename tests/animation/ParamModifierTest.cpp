#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/animation/ParamModifier.h"
#include "tests/support/ScopedEngine.h"

using namespace GF;
using GF::Eng::CParamModifier;
using GF::Eng::CParamModifierData;

namespace {

class ParamModifierTest : public RecordingEngineTest {
protected:
    // A modifier over the given records; queued periods are drawn in order.
    THolder<IParamModifier> Make(std::vector<CParamModifierData> records, std::vector<float> periods)
    {
        for (float period : periods)
            engine.QueueRandomFloat(period);
        auto list = CreateContainerRef<std::vector<CParamModifierData>>();
        list->Get() = std::move(records);
        THolder<IParamModifier> modifier = CreateParamModifier();
        modifier->SetData(list);
        return modifier;
    }

    static float Step(IParamModifier& modifier, float dt, int id)
    {
        modifier.Update(dt);
        return modifier.GetValue(id);
    }
};

TEST_F(ParamModifierTest, OneSineWaveSwaysBetweenMinimumAndMaximumOneStepBehind)
{
    THolder<IParamModifier> m = Make({{7, 1, 1, 0.0f, 10.0f, 4.0f, 4.0f}}, {4.0f});
    EXPECT_EQ(m->GetValue(7), 0.0f);                  // nothing computed yet
    EXPECT_NEAR(Step(*m, 1.0f, 7), 5.0f, 1e-5f);      // value at time 0
    EXPECT_NEAR(Step(*m, 1.0f, 7), 10.0f, 1e-5f);     // a quarter period
    EXPECT_NEAR(Step(*m, 1.0f, 7), 5.0f, 1e-5f);      // half a period
    EXPECT_NEAR(Step(*m, 1.0f, 7), 0.0f, 1e-5f);      // three quarters
}

TEST_F(ParamModifierTest, WavesFallInWeightAndShareTheWaveCount)
{
    THolder<IParamModifier> m = Make({{1, 1, 3, 3.0f, 3.0f, 1.0f, 2.0f}}, {1.0f, 1.5f, 2.0f});
    const auto& entries = static_cast<CParamModifier&>(*m).GetEntries();
    ASSERT_EQ(entries.size(), 1u);
    ASSERT_EQ(entries[0].waves.size(), 3u);
    EXPECT_EQ(entries[0].waves[0].period, 1.0f);
    EXPECT_EQ(entries[0].waves[2].period, 2.0f);
    EXPECT_FLOAT_EQ(entries[0].waves[0].weight, 1.0f);
    EXPECT_FLOAT_EQ(entries[0].waves[1].weight, 1.0f / 1.5f);
    EXPECT_FLOAT_EQ(entries[0].waves[2].weight, 1.0f / 2.25f);
    // A constant wave value of 3: 3/3 × (1 + 1/1.5 + 1/2.25).
    EXPECT_NEAR(Step(*m, 0.5f, 1), 1.0f + 1.0f / 1.5f + 1.0f / 2.25f, 1e-5f);
}

TEST_F(ParamModifierTest, ValuesByIdKindAndStep)
{
    THolder<IParamModifier> m = Make({{1, 2, 1, 0.0f, 10.0f, 4.0f, 4.0f},   // another kind: always 0
                                      {2, 1, 1, 2.0f, 2.0f, 4.0f, 4.0f},
                                      {2, 1, 1, 8.0f, 8.0f, 4.0f, 4.0f},    // same id: not reached
                                      {3, 1, 0, 8.0f, 8.0f, 4.0f, 4.0f}},   // no waves
                                     {4.0f, 4.0f, 4.0f});
    m->Update(1.0f);
    EXPECT_EQ(m->GetValue(1), 0.0f);
    EXPECT_FLOAT_EQ(m->GetValue(2), 2.0f);
    EXPECT_EQ(m->GetValue(3), 0.0f);
    EXPECT_EQ(m->GetValue(99), 0.0f);

    // A step of 0 neither moves the clock nor recomputes.
    auto& modifier = static_cast<CParamModifier&>(*m);
    const float time = modifier.GetTime();
    m->Update(0.0f);
    EXPECT_EQ(modifier.GetTime(), time);
}

TEST_F(ParamModifierTest, SetDataStartsAgainWithNewPeriods)
{
    THolder<IParamModifier> m = Make({{5, 1, 1, 0.0f, 10.0f, 1.0f, 9.0f}}, {4.0f});
    Step(*m, 1.0f, 5);
    Step(*m, 1.0f, 5);
    engine.QueueRandomFloat(8.0f);
    auto list = CreateContainerRef<std::vector<CParamModifierData>>();
    list->Get() = {{5, 1, 1, 0.0f, 10.0f, 1.0f, 9.0f}};
    m->SetData(list);
    auto& modifier = static_cast<CParamModifier&>(*m);
    EXPECT_EQ(modifier.GetTime(), 0.0f);
    EXPECT_EQ(modifier.GetEntries()[0].waves[0].period, 8.0f);
    EXPECT_NEAR(Step(*m, 2.0f, 5), 5.0f, 1e-5f);   // time 0
    EXPECT_NEAR(Step(*m, 2.0f, 5), 10.0f, 1e-5f);  // a quarter of 8
}

TEST_F(ParamModifierTest, BadDescriptionsStayFiniteAndSmall)
{
    // A period of 0 has no phase: the wave stays at its middle.
    THolder<IParamModifier> zero = Make({{1, 1, 1, 0.0f, 10.0f, 0.0f, 0.0f}}, {0.0f});
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(Step(*zero, 0.25f, 1), 5.0f);

    // A wave count far beyond use draws and keeps a bounded number of waves.
    THolder<IParamModifier> many = Make({{1, 1, 1 << 30, 0.0f, 10.0f, 1.0f, 2.0f}}, {});
    const auto& entries = static_cast<CParamModifier&>(*many).GetEntries();
    EXPECT_EQ(entries[0].waves.size(), static_cast<size_t>(CParamModifier::kMaxWaves));
    EXPECT_TRUE(std::isfinite(Step(*many, 0.5f, 1)));
    EXPECT_TRUE(std::isfinite(Step(*many, 0.5f, 1)));

    // Without data every id gives 0.
    THolder<IParamModifier> empty = CreateParamModifier();
    EXPECT_TRUE(empty->Update(1.0f));
    EXPECT_EQ(empty->GetValue(0), 0.0f);
}

TEST_F(ParamModifierTest, PeriodsAreDrawnPerWaveWithinTheirRange)
{
    // Nothing queued: the engine's generator draws every period, one per
    // wave, between the record's bounds, so that two modifiers of one
    // description do not sway in step.
    const std::vector<CParamModifierData> records{{1, 1, 4, 0.0f, 10.0f, 200.0f, 300.0f}};
    THolder<IParamModifier> a = Make(records, {});
    THolder<IParamModifier> b = Make(records, {});
    std::vector<float> periods;
    for (const THolder<IParamModifier>* m : {&a, &b}) {
        for (const CParamModifier::Wave& wave : static_cast<CParamModifier&>(**m).GetEntries()[0].waves) {
            EXPECT_GE(wave.period, 200.0f);
            EXPECT_LE(wave.period, 300.0f);
            periods.push_back(wave.period);
        }
    }
    ASSERT_EQ(periods.size(), 8u);
    std::sort(periods.begin(), periods.end());
    EXPECT_EQ(std::unique(periods.begin(), periods.end()), periods.end());
}

TEST_F(ParamModifierTest, RecordsAddedToTheSharedListAfterwardsAreLeftOut)
{
    // The list is shared with its description: records it gains after the
    // modifier took it in have no waves drawn and give 0 until the data is
    // set again.
    auto list = CreateContainerRef<std::vector<CParamModifierData>>();
    list->Get() = {{1, 1, 1, 4.0f, 4.0f, 4.0f, 4.0f}};
    engine.QueueRandomFloat(4.0f);
    THolder<IParamModifier> m = CreateParamModifier();
    m->SetData(list);
    for (int i = 0; i < 3; ++i)
        list->Get().push_back({2 + i, 1, 1, 6.0f, 6.0f, 4.0f, 4.0f});
    m->Update(1.0f);
    EXPECT_FLOAT_EQ(m->GetValue(1), 4.0f);
    EXPECT_EQ(m->GetValue(2), 0.0f);
    EXPECT_EQ(m->GetValue(4), 0.0f);
    EXPECT_EQ(static_cast<CParamModifier&>(*m).GetEntries().size(), 1u);
}

TEST_F(ParamModifierTest, EveryCallMakesANewModifier)
{
    THolder<IParamModifier> a;
    THolder<IParamModifier> b;
    CreateParamModifier(a);
    CreateParamModifier(b);
    ASSERT_TRUE(a);
    EXPECT_NE(a.Get(), b.Get());
}

}  // namespace
