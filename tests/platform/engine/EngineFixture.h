// A real engine, initiated headless (offscreen video, silent sound), for the
// tests of this folder, with helpers to draw quads and read pixels back.
#pragma once

#include "platform/Engine.h"
#include "platform/SdlEngine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

struct Rgba {
    int r, g, b, a;
};

// Alpha comes from the top byte, red from bits 16 to 23, green from bits 8 to 15 and blue from the
// low byte. For example, 0xFF204060 gives r 0x20, g 0x40, b 0x60 and a 0xFF.
inline Rgba ChannelsOf(uint32_t bgra)
{
    return Rgba{static_cast<int>((bgra >> 16) & 0xFF), static_cast<int>((bgra >> 8) & 0xFF),
                static_cast<int>(bgra & 0xFF), static_cast<int>(bgra >> 24)};
}

// Packs channels in the layout ChannelsOf reads, so Argb(255, 255, 0, 0) is 0xFFFF0000.
inline uint32_t Argb(int a, int r, int g, int b)
{
    return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
           static_cast<uint32_t>(b);
}

// The corners run top-left, top-right, bottom-right, bottom-left, at depth 0.5. Texture
// coordinates span the whole texture from 0 to 1.
inline EngineQuad MakeQuad(float x, float y, float w, float h, EngTexture tex, int blend, uint32_t color)
{
    EngineQuad q{};
    q.v[0] = {x, y, 0.5f, color, 0, 0};
    q.v[1] = {x + w, y, 0.5f, color, 1, 0};
    q.v[2] = {x + w, y + h, 0.5f, color, 1, 1};
    q.v[3] = {x, y + h, 0.5f, color, 0, 1};
    q.tex = tex;
    q.blend = blend;
    return q;
}

// Channel-by-channel comparison within a tolerance, for EXPECT_PRED_FORMAT.
inline ::testing::AssertionResult NearColour(uint32_t actual, Rgba expected, int tolerance = 2)
{
    Rgba a = ChannelsOf(actual);
    // Each channel may differ by up to `tolerance`, 2 by default. A negative expected alpha skips
    // the alpha check.
    if (std::abs(a.r - expected.r) <= tolerance && std::abs(a.g - expected.g) <= tolerance &&
        std::abs(a.b - expected.b) <= tolerance && (expected.a < 0 || std::abs(a.a - expected.a) <= tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got r" << a.r << " g" << a.g << " b" << a.b << " a" << a.a
                                         << ", expected r" << expected.r << " g" << expected.g << " b"
                                         << expected.b << " a" << expected.a;
}

class RealEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The headless drivers are chosen before the engine is created.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine_ = engCreate(ENG_VERSION);
        ASSERT_NE(engine_, nullptr);
        // Subclasses set states here, between creation and System_Initiate.
        Configure();
        // No skipping: a machine without a GL 3.3 context must fail here.
        ASSERT_TRUE(engine_->System_Initiate()) << engine_->System_GetErrorMessage();
        // The cast reaches the SdlEngine read-back helpers the tests use.
        sdl_ = dynamic_cast<SdlEngine*>(engine_);
        ASSERT_NE(sdl_, nullptr);
    }

    void TearDown() override
    {
        // engine_ stays null if creation failed, and then there is nothing to shut down.
        if (engine_) {
            engine_->System_Shutdown();
            engine_->Release();
        }
    }

    // Sets states before System_Initiate.
    virtual void Configure() {}

    std::vector<uint32_t> Screen(int* width = nullptr)
    {
        std::vector<uint32_t> pixels;
        int w = 0, h = 0;
        EXPECT_TRUE(sdl_->ReadScreenPixels(pixels, &w, &h));
        if (width)
            *width = w;
        return pixels;
    }

    uint32_t ScreenAt(const std::vector<uint32_t>& pixels, int x, int y)
    {
        // Rows are as long as the screen-width state, and at() fails on an index outside the
        // pixels read.
        return pixels.at(static_cast<size_t>(y) * engine_->System_GetStateInt(ENG_STATE_SCREENWIDTH) + x);
    }

    // A texture of one colour per pixel given top row first.
    EngTexture MakeTexture(int w, int h, const std::vector<uint32_t>& pixels)
    {
        EngTexture tex = engine_->Texture_Create(w, h);
        EXPECT_NE(tex, 0u);
        uint32_t* p = engine_->Texture_Lock(tex, false, 0, 0, w, h);
        EXPECT_NE(p, nullptr);
        // If the lock fails, the texture is returned unfilled.
        if (!p)
            return tex;
        // Locked rows are this many pixels apart, which may differ from w, so source rows of w
        // pixels are copied into rows of that stride.
        int stride = engine_->Texture_GetWidth(tex, false);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                p[y * stride + x] = pixels[static_cast<size_t>(y * w + x)];
        engine_->Texture_Unlock(tex);
        return tex;
    }

    IEngine* engine_ = nullptr;
    SdlEngine* sdl_ = nullptr;
};
