// The "interfaces" textures through the game's application on the recording
// engine with the sample content: the start does not wait for the group;
// the frames after it load every texture of the group, each once, also when
// a screen drew one of them before its turn.
#include "game/flow/Application.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "framework/resources/ResourceCache.h"
#include "tests/game/flow/app/SampleAppFixture.h"
#include "tests/support/RequireContent.h"

namespace {

class InterfaceTexturesTest : public SampleAppTest {
protected:
    // How often the texture's file was asked for from the load `from` on.
    size_t LoadsOf(int index, size_t from = 0) const
    {
        const std::string name = cache->GetTextureObject(index)->GetFileName() + ".png";
        const std::vector<std::string>& loads = engine.TextureLoads();
        return static_cast<size_t>(std::count(loads.begin() + static_cast<std::ptrdiff_t>(from), loads.end(), name));
    }

    GF::THolder<GF::Eng::CResourceCache> cache = GF::Eng::CResourceCache::Instance();
};

TEST_F(InterfaceTexturesTest, TheFramesAfterTheStartLoadTheWholeGroupEachTextureOnce)
{
    PPP_REQUIRE_CONTENT(!script.empty());
    const std::set<int>* found = cache->FindGroup(CApplication::kInterfaceGroup);
    ASSERT_NE(found, nullptr);
    const std::vector<int> group(found->begin(), found->end());
    ASSERT_GT(group.size(), 2u);

    // Init asked for none of the textures but those its first screen drew.
    const size_t askedAtInit =
        static_cast<size_t>(std::count_if(group.begin(), group.end(), [&](int index) { return LoadsOf(index) > 0; }));
    EXPECT_LT(askedAtInit, group.size());

    // From here on every texture file loads.
    engine.SetUnknownTextureSize(64, 64);
    const size_t from = engine.TextureLoads().size();
    manager->CreateScreen(CApplication::kSplashType, CApplication::kSplashLayout, nullptr, nullptr);
    // A screen draws the group's last texture before its turn.
    EXPECT_NE(cache->GetTexture(group.back()), 0u);

    // One step a frame over the load set (the group and the textures drawn
    // on demand).
    const size_t steps = cache->GetLoadSetSize();
    ASSERT_GE(steps, group.size());
    for (size_t frame = 0; frame < steps; ++frame)
        ASSERT_TRUE(app->Update(20.0f)) << frame;
    EXPECT_FLOAT_EQ(cache->GetProgress(), 1.0f);
    for (int index : group) {
        EXPECT_TRUE(cache->GetTextureObject(index)->IsLoaded()) << index;
        EXPECT_EQ(LoadsOf(index, from), 1u) << index;
    }
}

}  // namespace
