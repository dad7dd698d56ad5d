// Sprite and text-sprite players: blend numbers, colours, hot spots,
// bounding rectangles, text layout and alignment, set texts and numbers.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/MathUtil.h"
#include "framework/media/SpriteObject.h"
#include "framework/media/DrawnTexts.h"
#include "framework/media/TextSpriteObject.h"
#include "framework/resources/SpriteObjectData.h"
#include "framework/resources/SubstAnimationDescription.h"
#include "framework/resources/TextSpriteObjectData.h"
#include "framework/resources/TextureSink.h"
#include "tests/media/players/PlayerFixtures.h"

namespace players {
namespace {

// Each sprite test plays one sprite whose image track holds `image` for 1000 ms. Run advances 20
// ms so the sprite has taken its picture, and Player reads the first child as a CSpriteObject.
class SpriteObjectTest : public PlayerTest {
protected:
    THolder<CSpriteObjectData> Data(int image)
    {
        THolder<CSpriteObjectData> data(new CSpriteObjectData("_sprite"));
        data->m_idResource->Get().push_back({image, 0, 1000.0f});
        return data;
    }
    TAnimationPtr Run(const THolder<CSpriteObjectData>& data)
    {
        TAnimationPtr animation = Play(Describe({THolder<IObjectData>(data)}));
        animation->Update(20.0f);
        return animation;
    }
    static CSpriteObject* Player(const TAnimationPtr& animation)
    {
        return PlayerAs<CSpriteObject>(animation->ChildByIndex(0));
    }
};

// Each blend number is played with colour 0x80102030 at opacity 0.5. Opacity sets the alpha byte:
// 0.5 x 255 = 127.5 becomes 0x7F and replaces the track's own 0x80. Numbers 1, 2, 3 and 4 map to
// engine blends 3, 2, 1 and 0. Number 0 uses blend 2 with white corners. The unknown number 9 also
// draws with blend 2, while EngineBlend reports -1 for it.
TEST_F(SpriteObjectTest, BlendNumbersMapToEngineBlendAndColour)
{
    struct Case {
        int number;
        int blend;
        uint32_t colour;
    };
    // Colour track 0x80102030 at opacity 0.5: the alpha byte is the
    // opacity's; blend 0 draws untinted.
    const Case cases[] = {
        {0, 2, 0x7FFFFFFF}, {1, 3, 0x7F102030}, {2, 2, 0x7F102030},
        {3, 1, 0x7F102030}, {4, 0, 0x7F102030}, {9, 2, 0x7F102030},
    };
    const int image = AddImage(64.0f, 32.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        THolder<CSpriteObjectData> data = Data(image);
        data->m_blend->Get().push_back({c.number, 0, 1000.0f});
        data->m_color->Get().push_back({engColor(0x80102030u), 0, 1000.0f});
        data->m_opaque->Get().push_back({0.5f, 0, 1000.0f});
        TAnimationPtr animation = Run(data);
        CSpriteObject* sprite = Player(animation);
        ASSERT_TRUE(sprite->GetSprite());
        EXPECT_EQ(sprite->GetSprite()->Sprite().GetBlendMode(), c.blend);
        for (int corner = 0; corner < 4; ++corner)
            EXPECT_EQ(sprite->GetSprite()->Sprite().GetColor(corner), c.colour);
        EXPECT_EQ(CSpriteObject::EngineBlend(c.number), c.number == 9 ? -1 : c.blend);
    }
}

// A hot spot of 5000 on a 64 by 32 image is (32, 16). At offset (100, 50) the rectangle therefore
// runs from 68 to 132 across and from 34 to 66 down.
TEST_F(SpriteObjectTest, HotSpotIsInTenThousandthsAndShapesTheBoundingRect)
{
    THolder<CSpriteObjectData> data = Data(AddImage(64.0f, 32.0f));
    data->m_hotspot->Get().push_back({{5000.0f, 5000.0f}, 0, 1000.0f});
    data->m_offset->Get().push_back({{100.0f, 50.0f}, 0, 1000.0f});
    TAnimationPtr animation = Run(data);
    CSpriteObject* sprite = Player(animation);
    float hx = 0, hy = 0;
    sprite->GetSprite()->Sprite().GetHotSpot(&hx, &hy);
    EXPECT_FLOAT_EQ(hx, 32.0f);
    EXPECT_FLOAT_EQ(hy, 16.0f);
    EXPECT_EQ(sprite->GetBoundingRect(), (TRect<int>{68, 34, 132, 66}));

    // At scale 2 the image is 128 by 64 with its hot spot at (64, 32), so the rectangle runs from
    // 200 - 64 = 136 to 264 and from 100 - 32 = 68 to 132.
    animation->SetScale(2.0f, 2.0f);
    animation->Update(20.0f);
    // The offset grows with the animation's scale: the sprite sits at (200, 100).
    EXPECT_EQ(sprite->GetBoundingRect(), (TRect<int>{136, 68, 264, 132}));

    // Mirrored by a negative scale the edges are put in order again.
    animation->SetScale(-1.0f, 1.0f);
    animation->Update(20.0f);
    // The mirrored rectangle stays 64 wide, from -131 to -67, with left below right.
    EXPECT_EQ(sprite->GetBoundingRect(), (TRect<int>{-131, 34, -67, 66}));

    engine.ClearRecords();
    sprite->Draw();
    ASSERT_EQ(engine.Quads().size(), 1u);
}

// Keys follow one another, each holding its value for the number of milliseconds in its third
// field. Opacity is 1 for 100 ms and then 0.5, the colour changes at 200 ms, the hot spot at 300
// ms and the blend at 400 ms. Stepping in 100 ms blocks shows each change taking effect once its
// time has passed.
TEST_F(SpriteObjectTest, OpacityColourAndHotSpotFollowTheirTracksAfterTheImageArrived)
{
    THolder<CSpriteObjectData> data = Data(AddImage(64.0f, 32.0f));
    data->m_opaque->Get() = {{1.0f, 0, 100.0f}, {0.5f, 0, 900.0f}};
    data->m_color->Get() = {{engColor(0xFF102030u), 0, 200.0f}, {engColor(0xFF405060u), 0, 800.0f}};
    data->m_hotspot->Get() = {{{0.0f, 0.0f}, 0, 300.0f}, {{10000.0f, 5000.0f}, 0, 700.0f}};
    data->m_blend->Get() = {{2, 0, 400.0f}, {4, 0, 600.0f}};
    TAnimationPtr animation = Run(data);
    const engSprite& sprite = Player(animation)->GetSprite()->Sprite();
    EXPECT_EQ(sprite.GetColor(0), 0xFF102030u);
    struct Step {
        int frames;  // of 20 ms, from the previous step
        uint32_t colour;
        float hotX, hotY;
        int blend;
    };
    const Step steps[] = {
        {5, 0x7F102030u, 0.0f, 0.0f, 2},    // 120 ms: half opaque
        {5, 0x7F405060u, 0.0f, 0.0f, 2},    // 220 ms: the second colour
        {5, 0x7F405060u, 64.0f, 16.0f, 2},  // 320 ms: the hot spot at the right middle
        {5, 0x7F405060u, 64.0f, 16.0f, 0},  // 420 ms: additive
    };
    // At 320 ms the hot spot of (10000, 5000) on the 64 by 32 image gives (64, 16). At 420 ms
    // blend number 4 gives engine blend 0.
    for (const Step& step : steps) {
        for (int i = 0; i < step.frames; ++i)
            animation->Update(20.0f);
        float hx = -1.0f, hy = -1.0f;
        sprite.GetHotSpot(&hx, &hy);
        EXPECT_EQ(sprite.GetColor(3), step.colour);
        EXPECT_FLOAT_EQ(hx, step.hotX);
        EXPECT_FLOAT_EQ(hy, step.hotY);
        EXPECT_EQ(sprite.GetBlendMode(), step.blend);
    }
}

TEST_F(SpriteObjectTest, AHeldSpriteTakesItsNextPictureOnTimeAndItsSwayMovesEveryFrame)
{
    // The first picture until 300 ms, the second after; held in place, with
    // a sway of 0..10 to the right over three seconds, rising in the first
    // half second.
    const int first = AddImage(64.0f, 32.0f);
    const int second = AddImage(16.0f, 8.0f);
    THolder<CSpriteObjectData> data = Data(first);
    data->m_idResource->Get() = {{first, 0, 300.0f}, {second, 0, 700.0f}};
    data->m_offset->Get().push_back({{100.0f, 50.0f}, 0, 1000.0f});
    data->m_modifiers->Get().push_back({2, CParamModifier::kKindSine, 1, 0.0f, 10.0f, 3.0f, 3.0f});
    TAnimationPtr animation = Run(data);
    CSpriteObject* sprite = Player(animation);
    const CPropertiesTransform& transform = sprite->GetTransformRecord();
    float lastX = transform.x;
    // Frames 2 to 25 cover 40 to 500 ms, because Run already spent the first 20 ms. The width
    // tells which picture is shown, and x must rise every frame while staying within the sway's
    // 10.
    for (int frame = 2; frame <= 25; ++frame) {
        SCOPED_TRACE(frame * 20);
        animation->Update(20.0f);
        ASSERT_TRUE(sprite->GetSprite());
        EXPECT_EQ(sprite->GetSprite()->Sprite().GetWidth(), frame * 20 < 300 ? 64.0f : 16.0f);
        EXPECT_GT(transform.x, lastX);
        EXPECT_LE(transform.x, 110.0f);
        EXPECT_FLOAT_EQ(transform.y, 50.0f);
        lastX = transform.x;
    }
}

// The textures asked of it to preload, in order; none is made.
class AskedTextures : public ITextureSink {
public:
    int AddTexture(const std::string&, const std::string&) override { return 0; }
    int GetTextureCount() const override { return 0; }
    void AddToGroup(const std::string&, int) override {}
    EngTexture GetTexture(int) override { return 0; }
    // Only preloading is recorded; the other calls answer zero.
    void PreloadTexture(int textureIndex) override { asked.push_back(textureIndex); }
    std::vector<int> asked;
};

// Images with textures 7, 3, 5 and 9 get ids 0 to 3, so texture 9's image has id 3, the same id as
// the text layout. The expected 3 and 5 come from the pose's two pictures and 7 from its
// substitute. Texture 9 is absent, so the text sprite's key is not taken for an image.
TEST_F(SpriteObjectTest, PreloadingAnAnimationsImagesAsksForEveryPictureItsSpritesAndTheirSubstitutesCanShow)
{
    auto image = [](int texture) {
        return CResource::Instance()->AddImage(
            THolder<CEngSpriteInfo>(new CEngSpriteInfo("image", texture, 0.0f, 0.0f, 8.0f, 8.0f)));
    };
    // A pose that shows its second picture after 300 ms, with an animation
    // substituted into it that has a picture of its own, beside a text
    // sprite whose key names text layout 3 (also the id of an image).
    THolder<CSpriteObjectData> sparkle = Data(image(7));
    CResource::Instance()->CreateModule("fx").Set("sparkle", Describe({THolder<IObjectData>(sparkle)}));
    const int first = image(3), second = image(5);
    ASSERT_EQ(image(9), 3);
    THolder<CSpriteObjectData> pose = Data(first);
    pose->m_idResource->Get() = {{first, 0, 300.0f}, {second, 0, 700.0f}};
    pose->m_substitutions.push_back(
        THolder<ISubstAnimationDescription>(new CSubstAnimationDescription("fx", "sparkle")));
    THolder<CTextSpriteObjectData> text(new CTextSpriteObjectData("_text"));
    text->m_idResource->Get().push_back({3, 0, 1000.0f});
    AskedTextures textures;
    CResource::Instance()->SetTextureSink(&textures);
    const TAnimationPtr animation = Play(Describe({THolder<IObjectData>(pose), THolder<IObjectData>(text)}));
    // Clearing after Play keeps only what PreloadAnimationImages asks for. The sort makes the
    // check independent of the order of the requests.
    textures.asked.clear();

    PreloadAnimationImages(*animation);
    CResource::Instance()->SetTextureSink(nullptr);
    std::sort(textures.asked.begin(), textures.asked.end());
    EXPECT_EQ(textures.asked, (std::vector<int>{3, 5, 7}));
}

// Four updates bring the animation to 80 ms. A move of 10 shifts the rectangle's left edge by 10,
// and alpha 0.5 gives 0x7F. The later change of picture keeps that alpha.
TEST_F(SpriteObjectTest, AStillSpriteFollowsItsAnimationsMoveAndFadeAndTakesItsNextPictureOnTime)
{
    // Held in place, the first picture until 300 ms: between changes its
    // animation leaves it alone.
    const int first = AddImage(64.0f, 32.0f);
    const int second = AddImage(16.0f, 8.0f);
    THolder<CSpriteObjectData> data = Data(first);
    data->m_idResource->Get() = {{first, 0, 300.0f}, {second, 0, 2000.0f}};
    data->m_offset->Get().push_back({{100.0f, 50.0f}, 0, 3000.0f});
    TAnimationPtr animation = Play(Describe({THolder<IObjectData>(data)}, 3000.0f));
    for (int frame = 0; frame < 4; ++frame)
        animation->Update(20.0f);
    CSpriteObject* sprite = Player(animation);
    ASSERT_TRUE(sprite->GetSprite());
    const TRect<int> still = sprite->GetBoundingRect();
    EXPECT_EQ(still.right - still.left, 64);

    animation->SetPosition(10.0f, 0.0f);
    animation->Update(20.0f);
    animation->Update(20.0f);
    EXPECT_EQ(sprite->GetBoundingRect().left, still.left + 10);

    animation->SetAlpha(0.5f);
    animation->Update(20.0f);
    animation->Update(20.0f);
    EXPECT_EQ(sprite->GetColor() >> 24, 0x7Fu);

    // The image track switches after 300 ms. Stepping on to 320 ms makes sure the second, 16-wide
    // picture is shown.
    while (animation->GetCurrentTime() < 320.0f)
        animation->Update(20.0f);
    ASSERT_TRUE(sprite->GetSprite());
    EXPECT_EQ(sprite->GetSprite()->Sprite().GetWidth(), 16.0f);
    EXPECT_EQ(sprite->GetColor() >> 24, 0x7Fu);
}

// Image id 42 is not registered. The sprite has no picture, draws no quad, reports an empty
// rectangle and gives opaque white as its colour.
TEST_F(SpriteObjectTest, WithoutAnImageDrawsNothingAndReportsAnEmptyRect)
{
    TAnimationPtr animation = Run(Data(42));
    CSpriteObject* sprite = Player(animation);
    EXPECT_FALSE(sprite->GetSprite());
    engine.ClearRecords();
    // Asked to load what a draw reads, it has no picture to load.
    sprite->PrefetchDraw(0);
    sprite->PrefetchDraw(1);
    sprite->Draw();
    EXPECT_TRUE(engine.Quads().empty());
    EXPECT_EQ(sprite->GetBoundingRect(), TRect<int>{});
    EXPECT_EQ(sprite->GetColor(), 0xFFFFFFFFu);
    sprite->SetColor(0x12345678);  // no image: nothing
}

// Through the ISprite interface a tint is stored as given and switches the engine blend to 3, the
// blend that number 1 gives. The sprite does not answer the text-sprite interface.
TEST_F(SpriteObjectTest, SpriteInterfaceTintsAndSwitchesToAdditiveColour)
{
    TAnimationPtr animation = Run(Data(AddImage(8.0f, 8.0f)));
    TSmartIPtr<ISprite, IID_SPRITE> sprite(animation->ChildByIndex(0).Get());
    ASSERT_TRUE(sprite);
    sprite->SetColor(0x80FF0000);
    EXPECT_EQ(sprite->GetColor(), 0x80FF0000u);
    EXPECT_EQ(Player(animation)->GetSprite()->Sprite().GetBlendMode(), 3);
    void* out = nullptr;
    EXPECT_FALSE(Player(animation)->QueryInterface(IID_TEXT_SPRITE, &out));
}

// After two updates the fixture's steady modifiers put the sprite at (110, 45), turned by 0.5. The
// transform also holds the sine of that angle.
TEST_F(SpriteObjectTest, ModifierTurnsAndMovesTheSpriteEachFrameAfresh)
{
    THolder<CSpriteObjectData> data = Data(AddImage(8.0f, 8.0f));
    data->m_offset->Get().push_back({{100.0f, 50.0f}, 0, 1000.0f});
    AddSteadyModifiers(*data->m_modifiers);
    TAnimationPtr animation = Run(data);
    animation->Update(20.0f);
    const CPropertiesTransform& transform = Player(animation)->GetTransformRecord();
    EXPECT_FLOAT_EQ(transform.x, 110.0f);
    EXPECT_FLOAT_EQ(transform.y, 45.0f);
    EXPECT_FLOAT_EQ(transform.angle, 0.5f);
    EXPECT_FLOAT_EQ(transform.sin, std::sin(0.5f));
}

// 0.75 is set twice in a row. A sprite turned to the same angle again must still draw where a
// freshly turned copy does, and so must each new angle.
TEST_F(SpriteObjectTest, ATurnedSpriteDrawsAtEachNewAngleOfItsAnimation)
{
    THolder<CSpriteObjectData> data = Data(AddImage(64.0f, 32.0f));
    data->m_hotspot->Get().push_back({{5000.0f, 5000.0f}, 0, 1000.0f});
    data->m_offset->Get().push_back({{100.0f, 50.0f}, 0, 1000.0f});
    TAnimationPtr animation = Run(data);
    CSpriteObject* sprite = Player(animation);
    for (const float angle : {0.75f, 0.75f, -1.5f, 0.0f, 2.0f}) {
        SCOPED_TRACE(angle);
        animation->SetAngle(angle);
        animation->Update(20.0f);
        engine.ClearRecords();
        sprite->Draw();
        ASSERT_EQ(engine.Quads().size(), 1u);
        const EngineQuad drawn = engine.Quads()[0];
        // The same sprite turned afresh by the angle the player holds.
        const CPropertiesTransform& t = sprite->GetTransformRecord();
        EXPECT_FLOAT_EQ(t.angle, angle);
        // A copy of the engine sprite, turned with the transform's own values. Its RenderEx adds
        // the second quad that the first is compared against.
        engSprite fresh = sprite->GetSprite()->Sprite();
        fresh.RenderEx(t.x, t.y, t.angle, t.scaleX, t.scaleY);
        ASSERT_EQ(engine.Quads().size(), 2u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(drawn.v[i].x, engine.Quads()[1].v[i].x) << i;
            EXPECT_EQ(drawn.v[i].y, engine.Quads()[1].v[i].y) << i;
        }
    }
}

// The bytes of a font file whose every printable ASCII character is 8 wide
// (10 with the layouts' character spacing of 2), with a line height of 20
// and a lower height of 5; its one page is "Font\<n>\<n>_000".
std::vector<uint8_t> FontFileBytes()
{
    std::vector<uint8_t> out;
    auto put16 = [&](int v) {
        out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
        out.push_back(static_cast<uint8_t>(v & 0xFF));
    };
    const std::string magic = "ENGFN10";
    out.push_back(static_cast<uint8_t>(magic.size()));
    out.insert(out.end(), magic.begin(), magic.end());
    // Metrics 0, 15, 20; no spacing of its own; one page.
    for (int v : {0, 15, 20, 0, 1})
        put16(v);
    // The glyph count: 0x7F - 0x20 = 95.
    put16(0x7F - 0x20);
    for (int code = 0x20; code < 0x7F; ++code) {
        // Code, page, left, right, top, then the glyph's rectangle.
        for (int v : {code, 0, 0, 8, 12, (code - 0x20) % 16 * 8, (code - 0x20) / 16 * 12, 8, 12})
            put16(v);
    }
    return out;
}

// A text layout with its own default text.
class FakeDescription : public ITextDescrition {
public:
    FakeDescription(int align, std::u16string defaultText, int font)
        : alignment(align), text(std::move(defaultText)), fontId(font)
    {
    }
    // The low four bits of `alignment` give the horizontal alignment and the high four the
    // vertical one: 0x41 is centred across with vertical value 0x40.
    int GetHorizontalAlign() override { return alignment & 0x0F; }
    int GetVerticalAlign() override { return alignment & 0xF0; }
    int GetFontId() override { return fontId; }
    // Fixed spacings that the font takes from the layout on each draw, as the draw test checks.
    int GetCharSpacing() override { return 2; }
    int GetLineSpacing() override { return 3; }
    const char* GetName() override { return "fake"; }
    const char16_t* GetText() override { return text.c_str(); }
    int alignment;
    std::u16string text;
    int fontId;
};

// Text sprites take their fonts from the registry, which loads font 0 from
// the recording engine's files.
class TextSpriteObjectTest : public PlayerTest {
protected:
    // The registry loads font 0 from this file. FontFileReads counts the engine's requests for it
    // to show how often the font was loaded.
    static constexpr const char* kFontFile = "Font\\0.fnt";

    TextSpriteObjectTest()
    {
        engine.AddFile(kFontFile, FontFileBytes());
        engine.AddTexture("Font\\0\\0_000.png", 128, 72);
    }
    // Layouts are numbered in the order they are added, so the new one's id is the count less one.
    // That id is the value the text tracks name.
    int AddLayout(int alignment, const std::u16string& text, int fontId = 0)
    {
        CResource::Instance()->AddTextDescription(
            THolder<ITextDescrition>(new FakeDescription(alignment, text, fontId)));
        return CResource::Instance()->GetTextDescriptionCount() - 1;
    }
    int FontFileReads() const
    {
        return static_cast<int>(std::count(engine.ResourceRequests().begin(), engine.ResourceRequests().end(),
                                           std::string(kFontFile)));
    }
    // Text sprite data whose id track is `ids` and whose offset holds (x, y) for 1000 ms.
    THolder<CTextSpriteObjectData> Data(std::vector<IDResourceKey> ids, float x = 100.0f, float y = 200.0f)
    {
        THolder<CTextSpriteObjectData> data(new CTextSpriteObjectData("_text"));
        data->m_idResource->Get() = std::move(ids);
        data->m_offset->Get().push_back({{x, y}, 0, 1000.0f});
        return data;
    }
    static CTextSpriteObject* Player(const TAnimationPtr& animation)
    {
        return PlayerAs<CTextSpriteObject>(animation->ChildByIndex(0));
    }
};

// "abc" is 3 x 10 = 30 wide. Horizontally, 0 starts at x, 1 centres on it (85 to 115) and 2 ends
// at it (70 to 100). Vertically, 0 puts the pen at 200 with the top 15 above and the bottom 5
// below. 0x10 puts the top at 200 and the pen at 215; 0x20 puts the bottom at 200 and the pen at
// 195.
TEST_F(TextSpriteObjectTest, LaysOutByAlignment)
{
    struct Case {
        int alignment;
        TRect<int> rect;
        float penY;
    };
    // "abc" is 30 wide; line height 20, lower height 5; position (100, 200).
    const Case cases[] = {
        {0x00, {100, 185, 130, 205}, 200.0f}, {0x01, {85, 185, 115, 205}, 200.0f},
        {0x02, {70, 185, 100, 205}, 200.0f},  {0x10, {100, 200, 130, 220}, 215.0f},
        {0x20, {100, 180, 130, 200}, 195.0f}, {0x41, {85, 192, 115, 212}, 207.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        const int layout = AddLayout(c.alignment, u"abc");
        TAnimationPtr animation = Play(Describe({THolder<IObjectData>(Data({{layout, 0, 1000.0f}}))}));
        animation->Update(20.0f);
        CTextSpriteObject* text = Player(animation);
        EXPECT_EQ(text->GetText(), u"abc");
        EXPECT_EQ(text->GetBoundingRect(), c.rect);
        EXPECT_FLOAT_EQ(text->GetPen().x, 100.0f);
        EXPECT_FLOAT_EQ(text->GetPen().y, c.penY);
    }
}

// A set text is kept when the layout changes at 100 ms. "mine" is 40 wide, so the right edge is
// 140. A sprite with no set text shows the second layout's text by 120 ms.
TEST_F(TextSpriteObjectTest, SetTextSurvivesALayoutChangeAnEmptyOneFollowsIt)
{
    const int first = AddLayout(0, u"first");
    const int second = AddLayout(0, u"second");
    TAnimationPtr animation =
        Play(Describe({THolder<IObjectData>(Data({{first, 0, 100.0f}, {second, 0, 900.0f}}))}));
    animation->Update(20.0f);
    CTextSpriteObject* text = Player(animation);
    EXPECT_EQ(text->GetText(), u"first");
    text->SetText(u"mine");
    EXPECT_EQ(text->GetBoundingRect().right, 140);
    for (int i = 0; i < 5; ++i)
        animation->Update(20.0f);
    EXPECT_EQ(text->GetText(), u"mine");

    TAnimationPtr other =
        Play(Describe({THolder<IObjectData>(Data({{first, 0, 100.0f}, {second, 0, 900.0f}}))}));
    for (int i = 0; i < 6; ++i)
        other->Update(20.0f);
    EXPECT_EQ(Player(other)->GetText(), u"second");
}

// The steady modifiers move the pen from (100, 200) to (110, 195) but leave the angle at 0. The
// rectangle follows the pen, 15 above and 5 below.
TEST_F(TextSpriteObjectTest, ModifierMovesTheTextButDoesNotTurnIt)
{
    THolder<CTextSpriteObjectData> data = Data({{AddLayout(0, u"abc"), 0, 1000.0f}});
    AddSteadyModifiers(*data->m_modifiers);
    TAnimationPtr animation = Play(Describe({THolder<IObjectData>(data)}));
    animation->Update(20.0f);
    animation->Update(20.0f);
    CTextSpriteObject* text = Player(animation);
    EXPECT_FLOAT_EQ(text->GetPen().x, 110.0f);
    EXPECT_FLOAT_EQ(text->GetPen().y, 195.0f);
    EXPECT_EQ(text->GetBoundingRect(), (TRect<int>{110, 180, 140, 200}));
    EXPECT_FLOAT_EQ(text->GetTransformRecord().angle, 0.0f);
}

// SetNumber writes the number as decimal text with its sign. A null text brings back the layout's
// own text, the colour is stored as given, and the font is the registry's font 0.
TEST_F(TextSpriteObjectTest, SetNumberAndColour)
{
    TAnimationPtr animation = Play(Describe({THolder<IObjectData>(Data({{AddLayout(0, u"x"), 0, 1000.0f}}))}));
    animation->Update(20.0f);
    TSmartIPtr<ITextSprite, IID_TEXT_SPRITE> text(animation->ChildByIndex(0).Get());
    ASSERT_TRUE(text);
    text->SetNumber(-12);
    EXPECT_EQ(text->GetText(), u"-12");
    // An empty set text gives the layout's own text back.
    text->SetText(static_cast<const char16_t*>(nullptr));
    EXPECT_EQ(text->GetText(), u"x");
    text->SetColor(0x80FF4000);
    EXPECT_EQ(text->GetColor(), 0x80FF4000u);
    EXPECT_EQ(text->GetFont().Get(), CResource::Instance()->GetFont(0).Get());
    ASSERT_TRUE(text->GetTextDescription());
}

// The colour is the colour track's red with the opacity track's 0.25 as alpha. Blend number 1
// reaches the engine as colour-add with alpha blending. Drawing inside a scene records no misuse.
TEST_F(TextSpriteObjectTest, DrawHandsTheFontItsState)
{
    THolder<CTextSpriteObjectData> data = Data({{AddLayout(0x02, u"hi"), 0, 1000.0f}});
    data->m_color->Get().push_back({engColor(1.0f, 0.0f, 0.0f, 1.0f), 0, 1000.0f});
    data->m_blend->Get().push_back({1, 0, 1000.0f});
    data->m_opaque->Get().push_back({0.25f, 0, 1000.0f});
    TAnimationPtr animation = Play(Describe({THolder<IObjectData>(data)}));
    animation->Update(20.0f);
    engine.ClearRecords();
    engine.Gfx_BeginScene(0);
    Player(animation)->Draw();
    engine.Gfx_EndScene();
    EXPECT_TRUE(engine.Misuses().empty());

    // Right-aligned at x 100: "hi" is 20 wide, so its glyphs start at 80 and
    // 90; each glyph stands 12 above the pen's line at 200.
    ASSERT_EQ(engine.Quads().size(), 2u);
    const uint32_t colour = ColorToARGB(engColor(1.0f, 0.0f, 0.0f, 0.25f));
    const float lefts[] = {80.0f, 90.0f};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const EngineQuad& quad = engine.Quads()[i];
        EXPECT_FLOAT_EQ(quad.v[0].x, lefts[i]);
        EXPECT_FLOAT_EQ(quad.v[0].y, 188.0f);
        EXPECT_EQ(quad.v[0].col, colour);
        EXPECT_EQ(quad.blend, BLEND_COLORADD | BLEND_ALPHABLEND);
    }
    THolder<IFont> font = Player(animation)->GetFont();
    ASSERT_TRUE(font);
    EXPECT_EQ(font->GetCharSpacing(), 2);
    EXPECT_EQ(font->GetLineSpacing(), 3);
}

// The texts drawn, recorded for tests: nothing while no one asks; asked,
// each frame hands on what it drew (its layout and text), not a text drawn
// fully transparent; the file's line keeps a text's line breaks readable.
TEST_F(TextSpriteObjectTest, DrawnTextsAreRecordedPerFrameOnlyWhileAsked)
{
    THolder<CTextSpriteObjectData> data = Data({{AddLayout(0, u"hi"), 0, 1000.0f}});
    data->m_opaque->Get() = {{1.0f, 0, 500.0f}, {0.0f, 0, 500.0f}};
    TAnimationPtr animation = Play(Describe({THolder<IObjectData>(data)}));
    animation->Update(20.0f);
    CTextSpriteObject* text = Player(animation);

    std::vector<std::pair<uint64_t, std::vector<DrawnText>>> frames;
    text->Draw();
    CDrawnTexts::EndFrame();
    EXPECT_FALSE(CDrawnTexts::Recording());
    // The listener gets each ended frame's number and the texts drawn in it. The Draw and EndFrame
    // before any listener hand on nothing.
    CDrawnTexts::Listen([&](uint64_t frame, const std::vector<DrawnText>& texts) { frames.emplace_back(frame, texts); });
    ASSERT_TRUE(CDrawnTexts::Recording());
    text->Draw();
    text->SetText(u"two");
    text->Draw();
    CDrawnTexts::EndFrame();
    CDrawnTexts::EndFrame();
    for (int i = 0; i < 30; ++i)
        animation->Update(20.0f);  // past 500 ms: transparent
    text->Draw();
    CDrawnTexts::EndFrame();
    CDrawnTexts::Listen({});
    EXPECT_FALSE(CDrawnTexts::Recording());
    text->Draw();
    CDrawnTexts::EndFrame();

    // Three frames were handed on: both texts in draw order, then an empty frame with no draw,
    // then the transparent one. The EndFrame after Listen({}) hands on nothing.
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].second, (std::vector<DrawnText>{{"fake", u"hi"}, {"fake", u"two"}}));
    EXPECT_EQ(frames[1].first, frames[0].first + 1);
    EXPECT_TRUE(frames[1].second.empty());
    EXPECT_TRUE(frames[2].second.empty()) << "a transparent text is not read";
    // A file line holds the frame number, the layout name and the text, separated by tabs. The
    // text is in UTF-8, with its line break written as a backslash and n.
    EXPECT_EQ(CDrawnTexts::FileLine(7, {"title", u"Caf\u00e9\nnext"}), "7\ttitle\tCaf\xC3\xA9\\nnext\n");
}

// The font is shared: whatever another user left on it (a turn, a scale,
// a spacing), a text sprite draws with its own.
TEST_F(TextSpriteObjectTest, DrawSetsItsOwnStateOnTheSharedFont)
{
    // The layout text holds a backslash followed by n. The layout breaks it into two lines of two
    // glyphs, four quads in all.
    TAnimationPtr animation = Play(Describe({THolder<IObjectData>(Data({{AddLayout(0, u"hi\\nhi"), 0, 1000.0f}}))}));
    animation->Update(20.0f);
    CTextSpriteObject* text = Player(animation);
    auto draw = [&] {
        engine.ClearRecords();
        engine.Gfx_BeginScene(0);
        text->Draw();
        engine.Gfx_EndScene();
        return engine.Quads();
    };
    const std::vector<EngineQuad> own = draw();
    ASSERT_EQ(own.size(), 4u);  // two lines
    THolder<IFont> font = text->GetFont();
    ASSERT_TRUE(font);
    // These values stand in for state another user left on the shared font. The second draw must
    // match the first glyph for glyph.
    font->SetRotation(1.0f);
    font->SetScale({3.0f, 3.0f});
    font->SetCharSpacing(40);
    font->SetLineSpacing(40);
    const std::vector<EngineQuad> again = draw();
    ASSERT_EQ(again.size(), own.size());
    for (size_t i = 0; i < own.size(); ++i) {
        for (int k = 0; k < 4; ++k) {
            EXPECT_FLOAT_EQ(again[i].v[k].x, own[i].v[k].x) << i << "," << k;
            EXPECT_FLOAT_EQ(again[i].v[k].y, own[i].v[k].y) << i << "," << k;
        }
    }
}

// A text moved by its animation is laid out at its new place.
TEST_F(TextSpriteObjectTest, AMovingTextFollowsItsAnimation)
{
    THolder<CTextSpriteObjectData> data = Data({{AddLayout(0, u"abc"), 0, 1000.0f}});
    // The offset is (100, 200) for 100 ms and (160, 200) after that. After eleven updates, 220 ms,
    // the pen has moved right. The rectangle's left edge is then the pen's x cut to an integer,
    // and it stays 30 wide.
    data->m_offset->Get() = {{{100.0f, 200.0f}, 0, 100.0f}, {{160.0f, 200.0f}, 0, 900.0f}};
    TAnimationPtr animation = Play(Describe({THolder<IObjectData>(data)}));
    animation->Update(20.0f);
    CTextSpriteObject* text = Player(animation);
    EXPECT_EQ(text->GetBoundingRect().left, 100);
    for (int i = 0; i < 10; ++i)
        animation->Update(20.0f);
    EXPECT_GT(text->GetPen().x, 100.0f);
    EXPECT_EQ(text->GetBoundingRect().left, static_cast<int>(text->GetPen().x));
    EXPECT_EQ(text->GetBoundingRect().right, text->GetBoundingRect().left + 30);
}

// Id 77 names no layout. No font is loaded, the font file is not requested, nothing is drawn and
// the rectangle is empty.
TEST_F(TextSpriteObjectTest, WithoutALayoutDrawsNothing)
{
    TAnimationPtr animation = Play(Describe({THolder<IObjectData>(Data({{77, 0, 1000.0f}}))}));
    animation->Update(20.0f);
    CTextSpriteObject* text = Player(animation);
    EXPECT_FALSE(text->GetFont());
    engine.ClearRecords();
    engine.Gfx_BeginScene(0);
    // Asked to load what a draw reads, it has no font or layout to load.
    text->PrefetchDraw(0);
    text->PrefetchDraw(1);
    text->Draw();
    engine.Gfx_EndScene();
    EXPECT_TRUE(engine.Quads().empty());
    EXPECT_EQ(text->GetBoundingRect(), TRect<int>{});
    EXPECT_EQ(FontFileReads(), 0);
}

// Two sprites on different layouts that both name font 0 share the one registry font, which is
// read from its file once.
TEST_F(TextSpriteObjectTest, SpritesShareTheRegistryFontLoadedOnce)
{
    const int layout = AddLayout(0, u"abc");
    TAnimationPtr first = Play(Describe({THolder<IObjectData>(Data({{layout, 0, 1000.0f}}))}));
    TAnimationPtr second = Play(Describe({THolder<IObjectData>(Data({{AddLayout(1, u"de"), 0, 1000.0f}}))}));
    first->Update(20.0f);
    second->Update(20.0f);
    const THolder<IFont> shared = CResource::Instance()->GetFont(0);
    ASSERT_TRUE(shared);
    EXPECT_EQ(Player(first)->GetFont().Get(), shared.Get());
    EXPECT_EQ(Player(second)->GetFont().Get(), shared.Get());
    EXPECT_EQ(FontFileReads(), 1);
}

// After the only sprite is disposed, clearing the registry frees the font's page texture. A layout
// added afterwards loads the font again, a second read, and lays out "abc" as before: 100 to 130
// across and 185 to 205 down.
TEST_F(TextSpriteObjectTest, ClearingTheRegistryLetsGoOfTheFont)
{
    const int layout = AddLayout(0, u"abc");
    {
        TAnimationPtr animation = Play(Describe({THolder<IObjectData>(Data({{layout, 0, 1000.0f}}))}));
        animation->Update(20.0f);
        ASSERT_TRUE(Player(animation)->GetFont());
        animation->Dispose();
    }
    const size_t liveWithFont = engine.LiveTextureCount();
    CResource::Instance()->Clear();
    // The font's page went with the registry: no text sprite kept it.
    EXPECT_EQ(engine.LiveTextureCount(), liveWithFont - 1);

    // A text sprite of the new registry loads the font afresh.
    const int again = AddLayout(0, u"abc");
    TAnimationPtr animation = Play(Describe({THolder<IObjectData>(Data({{again, 0, 1000.0f}}))}));
    animation->Update(20.0f);
    EXPECT_TRUE(Player(animation)->GetFont());
    EXPECT_EQ(FontFileReads(), 2);
    EXPECT_EQ(Player(animation)->GetBoundingRect(), (TRect<int>{100, 185, 130, 205}));
}

// A layout naming font 5, which has no file, keeps its layout but gets no font. The failed lookup
// is logged, nothing is drawn and the rectangle is empty.
TEST_F(TextSpriteObjectTest, MissingFontIsLoggedAndDrawsNothing)
{
    const int layout = AddLayout(0, u"abc", 5);
    TAnimationPtr animation = Play(Describe({THolder<IObjectData>(Data({{layout, 0, 1000.0f}}))}));
    animation->Update(20.0f);
    CTextSpriteObject* text = Player(animation);
    EXPECT_FALSE(text->GetFont());
    EXPECT_TRUE(engine.ContainsLog("Can't find font 5"));
    EXPECT_TRUE(text->GetTextDescription());
    engine.ClearRecords();
    engine.Gfx_BeginScene(0);
    text->Draw();
    engine.Gfx_EndScene();
    EXPECT_TRUE(engine.Quads().empty());
    EXPECT_EQ(text->GetBoundingRect(), TRect<int>{});
}

}  // namespace
}  // namespace players
