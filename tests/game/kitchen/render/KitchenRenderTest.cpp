// The first level's kitchen loaded from the sample content and drawn on the
// real engine: the restaurant, its objects, the cook and the head-up display,
// checked by their pixels.
#include "framework/core/TextConvert.h"
#include "framework/media/DrawnTexts.h"
#include "framework/resources/TextTable.h"
#include "game/common/files/RestaurantLevels.h"
#include "game/kitchen/field/AnimationParts.h"
#include "game/kitchen/rules/RankThresholds.h"
#include "tests/game/kitchen/render/KitchenRenderFixture.h"

namespace {

using namespace GF;
using namespace GF::Eng;
using kitchen_render::FindContent;
using kitchen_render::KitchenRenderTest;

TEST_F(KitchenRenderTest, FirstLevelShowsKitchenObjectsCookAndDisplay)
{
    LoadKitchen(1);
    ASSERT_TRUE(m_cook->GetAnimation()) << "the cook's idle animation";
    for (const THolder<CCookObject>& object : m_objects)
        EXPECT_TRUE(object->GetAnimation()) << object->GetName();
    m_field->AddMoney(120);
    Frames(30, 20.0f);
    m_field->UpdateRankDisplay();
    Frames(1, 20.0f);
    RenderFrame("kitchen_level1.png");

    // The cook at cell (8, 5): her white hat above her position, her red
    // apron below it.
    const TPoint<float> at = {m_cook->GetAnimation()->GetTransform().x, m_cook->GetAnimation()->GetTransform().y};
    const int cx = static_cast<int>(at.x);
    const int cy = static_cast<int>(at.y);
    EXPECT_GT(Near(cx - 15, cy - 70, cx + 15, cy - 45, 255, 255, 255), 100) << "hat at " << cx << "," << cy;
    EXPECT_GT(Near(cx - 12, cy + 10, cx + 12, cy + 30, 214, 64, 47), 100) << "apron";

    // The delivery plate is hidden until the level shows it; the pass
    // below it is tile blue.
    EXPECT_GT(Near(260, 580, 540, 598, 77, 126, 168), 1000);
    // The tomato store at (55, 310) on the left shelf: red.
    EXPECT_GT(Near(40, 295, 70, 325, 214, 64, 47), 100);
    // The display's bar along the top: crust brown; the counter shows the
    // money as it climbs (dark ink inside the cream box).
    EXPECT_GT(Near(0, 0, 800, 40, 150, 88, 42), 8000);
    EXPECT_GT(Near(80, 12, 210, 40, 70, 36, 16), 20) << "digits of the money counter";
}

// The walking cook is drawn where her walk has got to: at the screen point
// of her grid position, raised by her height / 2.5, scaled for its depth and
// mirrored for the step's direction.
TEST_F(KitchenRenderTest, TheWalkingCookIsDrawnWhereHerWalkIsScaledAndMirrored)
{
    LoadKitchen(1);
    const THolder<CFieldGeometry>& geometry = m_field->GetGeometry();
    struct Case {
        const char* what;
        TPoint<float> target;
        TPoint<float> halfway;  // after half a step from (8, 5)
        bool mirrored;
    };
    const Case cases[] = {
        {"to the right", {9.5f, 5.5f}, {8.5f, 5.0f}, false},
        {"to the left", {7.5f, 5.5f}, {7.5f, 5.0f}, true},
        {"down in column 8", {8.5f, 6.5f}, {8.0f, 5.5f}, true},
        {"down to the right", {9.5f, 6.5f}, {8.5f, 5.5f}, false},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(geometry->Cell(static_cast<int>(c.target.x), static_cast<int>(c.target.y)), 0) << c.what;
        m_cook->StopWalking();
        m_cook->SetGridPosition({8.0f, 5.0f});
        m_cook->WalkTo(c.target);
        m_cook->Update(CFieldGeometry::kStepTimeMs / 2.0f);
        ASSERT_EQ(m_cook->GetState(), CPers::State::Walking) << c.what;
        EXPECT_EQ(m_cook->GetGridPosition(), c.halfway) << c.what;
        const TAnimationPtr& figure = m_cook->GetAnimation();
        ASSERT_TRUE(figure) << c.what;
        const TPoint<float> screen = FloorMath::GridToScreen(geometry->quad, c.halfway);
        const float scale = FloorMath::FloorScale(geometry->quad, screen);
        const CPropertiesTransform& at = figure->GetTransform();
        const TRect<int> box = figure->GetBoundingRect();
        EXPECT_FLOAT_EQ(at.x, screen.x) << c.what;
        EXPECT_FLOAT_EQ(at.y, screen.y - static_cast<float>(box.bottom - box.top) / 2.5f) << c.what;
        EXPECT_FLOAT_EQ(at.scaleX, c.mirrored ? -scale : scale) << c.what;
        EXPECT_FLOAT_EQ(at.scaleY, scale) << c.what;
    }
}

// Each restaurant's first level (and the last one) in its own kitchen:
// every object it places is drawn, and the back wall has the restaurant's
// colour.
TEST_F(KitchenRenderTest, EveryRestaurantHasItsOwnKitchen)
{
    const struct {
        int level;
        int r, g, b;  // the upper back wall
    } restaurants[] = {
        {1, 0xf3, 0xdc, 0xae},  {6, 0xd6, 0xe8, 0xee},  {11, 0xd6, 0xe8, 0xee}, {12, 0x5b, 0x8a, 0x6a},
        {19, 0xb8, 0x7a, 0x46}, {27, 0xf8, 0xec, 0xc4}, {35, 0x9a, 0x3a, 0x4a}, {44, 0x3a, 0x46, 0x78},
        {50, 0x3a, 0x46, 0x78},
    };
    for (const auto& r : restaurants) {
        SCOPED_TRACE("level " + std::to_string(r.level));
        m_objects.clear();
        m_cook.Reset();
        if (m_field)
            m_field->DetachInterface();
        m_field.Reset();
        m_kitchen.Reset();
        m_display.Reset();
        m_scene->Reset();
        LoadKitchen(r.level);
        for (const THolder<CCookObject>& object : m_objects)
            EXPECT_TRUE(object->GetAnimation()) << object->GetName();
        Frames(2, 20.0f);
        RenderFrame(("kitchen_level" + std::to_string(r.level) + ".png").c_str());
        EXPECT_GT(Near(290, 140, 320, 170, r.r, r.g, r.b), 30 * 30 / 2);
        if (RestaurantOfLevel(r.level) == kRestaurantCount) {
            // The gala kitchen's floor is cream and champagne marble, with
            // none of the yellow of a hazard stripe.
            EXPECT_GT(Near(250, 330, 550, 420, 0xf1, 0xe6, 0xcc) + Near(250, 330, 550, 420, 0xdc, 0xca, 0xa0),
                      300 * 90 * 8 / 10);
            EXPECT_LT(Near(250, 330, 550, 420, 0xc9, 0xa0, 0x40), 300 * 90 / 50);
        }
    }
}

TEST_F(KitchenRenderTest, PlateShowsAndNightFallsOverTheKitchen)
{
    LoadKitchen(1);
    m_field->GetPlate()->PlayByName("_work", 0, false);
    m_field->ShowNight();
    Frames(120, 20.0f);
    RenderFrame("kitchen_night.png");
    // The plate's white rim on the pass, under the night's dim.
    EXPECT_GT(Near(350, 560, 450, 590, 180, 183, 194), 200);
    // The window shows the night sky instead of the day's blue.
    EXPECT_GT(Near(580, 50, 700, 90, 20, 30, 60), 1000);
}

// A field that counts its hover calls.
class HoverField : public CGameFieldBase {
public:
    explicit HoverField(THolder<IScene> scene) : CGameFieldBase(std::move(scene)) {}
    void OnHover(const TPoint<float>&) override { ++hovers; }
    void OnHoverEnd(const TPoint<float>&) override { ++hoverEnds; }
    int hovers = 0;
    int hoverEnds = 0;
};

const char16_t* CountText(const TAnimationPtr& display)
{
    return display->GetPartText("_count");
}

TEST_F(KitchenRenderTest, MoneyCounterClimbsTwoHundredPerSecondDropsAtOnceAndTheDollarBlinks)
{
    LoadKitchen(1);
    // The dollar idles in its first 100 ms and blinks after them.
    const TAnimationPtr dollar = FieldParts::Content(m_display, "_dollar");
    ASSERT_TRUE(dollar);
    EXPECT_LT(dollar->GetCurrentTime(), 100.0f);
    m_field->AddMoney(1000);
    EXPECT_GE(dollar->GetCurrentTime(), 100.0f) << "the money came in without a blink";
    const TAnimationPtr score = m_display->FindChildByName("_score") ? m_field->GetDisplayRoot() : TAnimationPtr();
    ASSERT_TRUE(score);
    for (int i = 0; i < 125; ++i)
        m_field->Update(20.0f);  // 2.5 s
    EXPECT_FLOAT_EQ(m_field->GetShownMoney(), 500.0f);
    for (int i = 0; i < 125; ++i)
        m_field->Update(20.0f);
    EXPECT_FLOAT_EQ(m_field->GetShownMoney(), 1000.0f);
    // The burst of coins at the dollar ended with its time and left.
    EXPECT_EQ(m_field->GetEffects().Count(), 0u);
    m_field->AddMoney(-400);
    m_field->Update(20.0f);
    EXPECT_FLOAT_EQ(m_field->GetShownMoney(), 600.0f);
    EXPECT_EQ(m_field->GetMoney(), 600);
}

TEST_F(KitchenRenderTest, HoverFiresOncePerStandStill)
{
    THolder<HoverField> field(new HoverField(THolder<IScene>(m_scene)));
    field->SetInput(&m_input);
    field->BuildInterface(m_scene->CreateAnimationObject("interfaces.interface"), nullptr);
    m_input.MoveTo(200.0f, 300.0f);
    for (int i = 0; i < 10; ++i)
        field->Update(100.0f);  // the first frame takes the position; 900 ms still
    EXPECT_EQ(field->hovers, 0);
    field->Update(100.0f);
    field->Update(100.0f);
    EXPECT_EQ(field->hovers, 1);
    for (int i = 0; i < 30; ++i)
        field->Update(100.0f);
    EXPECT_EQ(field->hovers, 1);
    m_input.MoveTo(210.0f, 300.0f);
    field->Update(100.0f);
    EXPECT_EQ(field->hoverEnds, 1);
    for (int i = 0; i < 12; ++i)
        field->Update(100.0f);
    EXPECT_EQ(field->hovers, 2);
    field->DetachInterface();
}

TEST_F(KitchenRenderTest, CountShowsTheNextPriceAndIsBlankFromRankThreeWhereTheBarIsFull)
{
    LoadKitchen(1);
    const RankThresholds thresholds = LevelThresholds(m_field->GetLevel());
    const TAnimationPtr bar = m_field->GetLevelProgress();
    ASSERT_TRUE(bar);
    ASSERT_LT(m_field->GetProgressStart(), m_field->GetProgressEnd());
    for (int rank = 0; rank <= 4; ++rank) {
        m_field->SetRank(rank);
        m_field->UpdateRankDisplay();
        const std::u16string text = CountText(m_display);
        // No rank empties the star bar; gold and the top award fill it (no
        // later coin moves it there).
        if (rank == 0) {
            EXPECT_FLOAT_EQ(bar->GetCurrentTime(), m_field->GetProgressStart());
        }
        if (rank >= 3) {
            EXPECT_FLOAT_EQ(bar->GetCurrentTime(), m_field->GetProgressEnd()) << rank;
            EXPECT_EQ(text, u" ") << rank;
        } else {
            const std::string expected = "$" + std::to_string(thresholds[rank]);
            EXPECT_EQ(text, std::u16string(expected.begin(), expected.end())) << rank;
        }
    }
}

TEST_F(KitchenRenderTest, ANewAwardHurriesTheRunningAwardText)
{
    LoadKitchen(1);
    m_field->SetRank(1);
    const float hold = m_field->PlayStarAward(0);
    const TAnimationPtr first = m_field->GetAwardText();
    ASSERT_TRUE(first) << "interfaces.star_text_1";
    // The clock holds for the award text's length, its part's: 1 ms more
    // than the text's own clock runs.
    EXPECT_EQ(hold, first->GetEndTime() - first->GetStartTime() + 1.0f) << "the clock holds for the award text";
    EXPECT_GT(hold, 0.0f);
    EXPECT_TRUE(m_field->GetAwardStar());
    Frames(10, 20.0f);
    ASSERT_FALSE(first->IsFinished());
    m_field->SetRank(2);
    m_field->PlayStarAward(0);
    const auto* object = dynamic_cast<CAnimationObject*>(first.Get());
    ASSERT_NE(object, nullptr);
    EXPECT_FLOAT_EQ(object->GetSpeed(), 5.0f);
    EXPECT_NE(m_field->GetAwardText().Get(), first.Get());
    // The top award and the variant text exist too.
    m_field->SetRank(4);
    m_field->PlayStarAward(0);
    EXPECT_TRUE(m_field->GetAwardStar());
    m_field->SetRank(1);
    m_field->PlayStarAward(1);
    EXPECT_TRUE(m_field->GetAwardText());
}

// Each award's banner says which award it is, by its picture and its line:
// the seventh restaurant's top award (rank 4) shows the chef's hat and a
// line of its own, not the bronze star's.
TEST_F(KitchenRenderTest, EachAwardBannerShowsItsOwnPictureAndLine)
{
    LoadKitchen(1);
    // The banner's picture left of the middle, and its line.
    const TRect<int> picture{225, 275, 275, 325};
    const TRect<int> line{280, 285, 560, 315};
    std::vector<std::vector<uint32_t>> pictures;
    std::vector<std::vector<uint32_t>> lines;
    // The words the player reads on each banner: its layout's own text.
    std::vector<GF::Eng::DrawnText> read;
    GF::Eng::CDrawnTexts::Listen([&read](uint64_t, const std::vector<GF::Eng::DrawnText>& texts) {
        read.insert(read.end(), texts.begin(), texts.end());
    });
    for (int rank = 1; rank <= 4; ++rank) {
        const std::string name = "star_text_" + std::to_string(rank);
        m_field->SetRank(rank);
        m_field->PlayStarAward(0);
        ASSERT_TRUE(m_field->GetAwardText()) << rank;
        EXPECT_STREQ(m_field->GetAwardText()->GetName(), name.c_str());
        Frames(25, 40.0f);
        read.clear();
        RenderFrame(("award_" + std::to_string(rank) + ".png").c_str());
        GF::Eng::CDrawnTexts::EndFrame();
        const auto words = std::find_if(read.begin(), read.end(),
                                        [&name](const GF::Eng::DrawnText& text) { return text.layout == name; });
        ASSERT_NE(words, read.end()) << name << " was not drawn";
        EXPECT_EQ(GF::Utf16ToUtf8(words->text), GF::Utf16ToUtf8(::GetText(name))) << name;
        auto take = [this](const TRect<int>& r) {
            std::vector<uint32_t> pixels;
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    pixels.push_back(Pixel(x, y));
            return pixels;
        };
        pictures.push_back(take(picture));
        lines.push_back(take(line));
        // The banner runs out before the next one.
        Frames(60, 40.0f);
    }
    GF::Eng::CDrawnTexts::Listen({});
    // The mean difference per channel of two takes.
    auto differ = [](const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
        long long sum = 0;
        for (size_t i = 0; i < a.size(); ++i)
            sum += std::abs(Red(a[i]) - Red(b[i])) + std::abs(Green(a[i]) - Green(b[i])) +
                   std::abs(Blue(a[i]) - Blue(b[i]));
        return static_cast<double>(sum) / static_cast<double>(3 * a.size());
    };
    for (int other = 0; other < 3; ++other) {
        SCOPED_TRACE(other + 1);
        EXPECT_GT(differ(pictures[3], pictures[static_cast<size_t>(other)]), 12.0);
        EXPECT_GT(differ(lines[3], lines[static_cast<size_t>(other)]), 4.0);
    }
}

TEST_F(KitchenRenderTest, ResetPaysCoinsInTheAirBeforeTheMoneyIsZeroed)
{
    LoadKitchen(1);
    THolder<CFlyObject> coin = CreateFlyObject();
    coin->SetDuration(1000.0f);
    coin->SetLine({300.0f, 300.0f}, {150.0f, 26.0f});
    m_field->AddPayingFlyObject(coin, 50);
    Frames(5, 20.0f);
    EXPECT_EQ(m_field->GetMoney(), 0);
    m_field->Reset();
    EXPECT_EQ(m_field->GetMoney(), 0);
    EXPECT_FLOAT_EQ(m_field->GetShownMoney(), 0.0f);
    EXPECT_FALSE(m_field->Flights().HasFlyObjects());
    // A coin that lands pays its amount.
    THolder<CFlyObject> second = CreateFlyObject();
    second->SetDuration(100.0f);
    second->SetLine({300.0f, 300.0f}, {150.0f, 26.0f});
    m_field->AddPayingFlyObject(second, 30);
    Frames(10, 20.0f);
    EXPECT_EQ(m_field->GetMoney(), 30);
}

TEST_F(KitchenRenderTest, ObjectsAreHitOnTheirPicturesOnly)
{
    LoadKitchen(1);
    int tested = 0;
    for (const THolder<CCookObject>& object : m_objects) {
        const TRect<int> rect = object->GetRect();
        ASSERT_GT(rect.right - rect.left, 10) << object->GetName();
        const TPoint<int> middle{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        // Corners of the pictures are clear; their middles are drawn (the
        // tomato, garlic, eggs... and the devices' bodies).
        EXPECT_FALSE(object->HitTest({rect.left, rect.top})) << object->GetName();
        EXPECT_FALSE(object->HitTest({rect.left - 1, middle.y})) << object->GetName();
        EXPECT_TRUE(object->HitTest(middle)) << object->GetName();
        ++tested;
    }
    EXPECT_GE(tested, 9);
    // An object without a description is skipped: no hit, no highlight.
    ObjectRecord stray;
    stray.name = "interfaces.hud_dollar";
    stray.x = 100.0f;
    stray.y = 100.0f;
    stray.scaleX = stray.scaleY = 1.0f;
    stray.alpha = 1.0f;
    THolder<CCookObject> object = CreateCookObject(stray, THolder<IScene>(m_scene));
    ASSERT_TRUE(object->GetAnimation());
    EXPECT_FALSE(object->HitTest({100, 100}));
    object->SetHighlight(true);
    EXPECT_FALSE(object->IsHighlighted());
}

TEST_F(KitchenRenderTest, WallClockTurnsItsHandsAndReplaysTheSun)
{
    LoadKitchen(1);
    const WallClock& clock = m_field->GetWallClock();
    ASSERT_TRUE(clock.GetClock());
    ASSERT_TRUE(clock.GetSun());
    ASSERT_TRUE(clock.GetDark());
    m_field->UpdateClock(0.0f);
    const TAnimationPtr hour(FindContent(clock.GetClock(), "_hour"));
    const TAnimationPtr minute(FindContent(clock.GetClock(), "_min"));
    const TAnimationPtr second(FindContent(clock.GetClock(), "_second"));
    ASSERT_TRUE(hour);
    ASSERT_TRUE(minute);
    ASSERT_TRUE(second);
    const LocalClockTime now = CurrentLocalTime();
    const WallClock::HandAngles angles = WallClock::AnglesAt(now);
    EXPECT_NEAR(hour->GetAngle(), angles.hour, 0.01f);
    EXPECT_NEAR(minute->GetAngle(), angles.minute, 0.01f);
    // The second hand may have moved on by one second (a 30th of a half turn).
    EXPECT_NEAR(second->GetAngle(), angles.second, 0.11f);
    // Each later frame turns them on.
    m_field->UpdateClock(1.0f);
    const WallClock::HandAngles later = WallClock::AnglesAt(CurrentLocalTime());
    EXPECT_NEAR(minute->GetAngle(), later.minute, 0.01f);
    EXPECT_NEAR(second->GetAngle(), later.second, 0.11f);
    // The first replay comes 15 s after set-up.
    m_field->UpdateClock(14990.0f);
    EXPECT_TRUE(clock.GetSun()->IsFinished());
    m_field->UpdateClock(20.0f);
    EXPECT_FALSE(clock.GetSun()->IsFinished());
    EXPECT_FLOAT_EQ(clock.GetTimer(), 0.0f);
}

}  // namespace

namespace {

using namespace GF;
using kitchen_render::KitchenRenderTest;

// Luma of a pixel, 0 to 255.
int Luma(uint32_t bgra)
{
    return (static_cast<int>((bgra >> 16) & 0xFF) * 299 + static_cast<int>((bgra >> 8) & 0xFF) * 587 +
            static_cast<int>(bgra & 0xFF) * 114) / 1000;
}

// The glow under the pointer keeps the object's picture and lights a rim
// round it: on every object of the first kitchen (the saucepan on the cream
// wall, the salt, the spaghetti among them) the pixels of the picture stay
// as they were, and those just outside its outline take the glow's colour.
TEST_F(KitchenRenderTest, TheHoverGlowLightsARimAndKeepsThePicture)
{
    LoadKitchen(1);
    Frames(5, 20.0f);
    int checked = 0;
    for (const THolder<CCookObject>& object : m_objects) {
        if (!object->GetAnimation() || !object->GetDescript())
            continue;
        SCOPED_TRACE(object->GetName());
        const TRect<int> r = object->GetRect();
        const int x0 = std::max(r.left - 8, 1), y0 = std::max(r.top - 8, 1);
        const int x1 = std::min(r.right + 8, 799), y1 = std::min(r.bottom + 8, 599);
        RenderFrame("hover_plain.png");
        const std::vector<uint32_t> plain = m_pixels;
        object->SetHighlight(true);
        Frames(3, 20.0f);
        RenderFrame("hover_lit.png");
        object->SetHighlight(false);
        Frames(3, 20.0f);

        // The drawn pixels, not the clickable outline (which also takes in
        // the holes a picture encloses, where the glow may show).
        auto hit = [&](int x, int y) { return object->Shows({x, y}); };
        long pictureChange = 0, rimChange = 0;
        int picture = 0, rim = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint32_t was = plain[static_cast<size_t>(y) * 800 + static_cast<size_t>(x)];
                const uint32_t now = Pixel(x, y);
                const int before = Luma(was);
                const int after = Luma(now);
                // Inside the outline, away from its edge: the picture.
                if (hit(x, y) && hit(x - 2, y) && hit(x + 2, y) && hit(x, y - 2) && hit(x, y + 2)) {
                    ++picture;
                    pictureChange += std::abs(after - before);
                } else if (!hit(x, y) && (hit(x - 2, y) || hit(x + 2, y) || hit(x, y - 2) || hit(x, y + 2))) {
                    // Just outside the outline: the rim.
                    ++rim;
                    rimChange += (std::abs(Red(now) - Red(was)) + std::abs(Green(now) - Green(was)) +
                                  std::abs(Blue(now) - Blue(was))) / 3;
                }
            }
        if (picture < 50 || rim < 20)
            continue;
        ++checked;
        EXPECT_LT(static_cast<double>(pictureChange) / picture, 3.0) << "the picture stays as it is";
        EXPECT_GT(static_cast<double>(rimChange) / rim, 20.0) << "a rim of light round it";
    }
    EXPECT_GT(checked, 5);
}

}  // namespace
