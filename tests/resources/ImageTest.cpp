#include <gtest/gtest.h>

#include "framework/media/Texture.h"
#include "framework/resources/Image.h"
#include "tests/support/ScopedEngine.h"

namespace {

using GF::THolder;
using GF::Eng::CImage;
using GF::Eng::CTexture;

class ImageHandleTest : public RecordingEngineTest {
protected:
    // A texture loaded through the engine: 100 x 50 pixels in an allocation
    // of 128 x 64.
    THolder<CTexture> LoadedTexture(const std::string& file)
    {
        engine.AddTexture(file + ".png", 100, 50, 128, 64);
        THolder<CTexture> texture(new CTexture(file));
        texture->Load();
        return texture;
    }
};

TEST_F(ImageHandleTest, SizeIsTheTexturesOwnPixelSize)
{
    THolder<CImage> image(new CImage());
    EXPECT_FALSE(image->GetTexture());
    EXPECT_EQ(image->GetWidth(), 0.0f);
    EXPECT_EQ(image->GetHeight(), 0.0f);

    THolder<CTexture> texture = LoadedTexture("Texture\\1");
    ASSERT_TRUE(texture->IsLoaded());
    image->SetTexture(texture);
    EXPECT_EQ(image->GetTexture(), texture);
    EXPECT_EQ(image->GetWidth(), 100.0f);
    EXPECT_EQ(image->GetHeight(), 50.0f);

    // A texture that never loaded has no size.
    THolder<CTexture> unloaded(new CTexture("Texture\\missing"));
    image->SetTexture(unloaded);
    EXPECT_EQ(image->GetWidth(), 0.0f);
}

TEST_F(ImageHandleTest, HoldsItsTextureAndSwapsSafely)
{
    THolder<CTexture> texture = LoadedTexture("Texture\\2");
    CTexture* raw = texture.Get();
    THolder<CImage> image(new CImage(THolder<GF::Eng::CEngSprite>(), texture));
    texture.Reset();
    EXPECT_EQ(raw->GetRefCount(), 1);  // the image keeps it alive
    EXPECT_EQ(image->GetTexture().Get(), raw);

    // Setting the texture the image already holds, through a holder that
    // came from the image itself, must not free it on the way.
    image->SetTexture(image->GetTexture());
    EXPECT_EQ(raw->GetRefCount(), 1);
    ASSERT_EQ(image->GetTexture().Get(), raw);
    EXPECT_TRUE(raw->IsLoaded());

    image->SetTexture({});
    EXPECT_FALSE(image->GetTexture());
}

}  // namespace
