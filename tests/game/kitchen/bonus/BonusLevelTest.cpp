// The bonus levels on the sample content and the real engine: each kind
// played to its end through the mouse and the left button as the player
// gives them, the counter, the rank against the thresholds, the pay-out of
// the remaining time and the statistics; the hider, the throws' arcs, and
// levels whose data would have broken the field.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/animation/PropertiesTransform.h"
#include "framework/core/Keyset.h"
#include "framework/resources/TextTable.h"
#include "game/common/files/ReceptRegistry.h"
#include "game/flow/players/Players.h"
#include "game/flow/screens/GameScreen.h"
#include "game/kitchen/actions/FieldActions.h"
#include "game/kitchen/field/HansvelGameField.h"
#include "game/kitchen/load/KitchenLevelSource.h"
#include "game/kitchen/rules/BonusRules.h"
#include "platform/GameRand.h"
#include "tests/game/kitchen/load/BonusRun.h"
#include "tests/game/kitchen/render/KitchenRenderFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace GF;
using kitchen_render::KitchenRenderTest;

constexpr float kFrameMs = 20.0f;

std::u16string U16(int value)
{
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

class BonusLevelTest : public KitchenRenderTest {
protected:
    void TearDown() override
    {
        m_bonus.Reset();
        ReleaseRecepts();
        KitchenRenderTest::TearDown();
    }

    // A player at `levelNumber`, the level's display and kitchen, and the
    // bonus field of `kind` built and started as the level screen does.
    void Start(int levelNumber, int kind)
    {
        MakeField(levelNumber, kind);
        ASSERT_TRUE(CGameScreen::LoadFieldLevel(*m_field, levelNumber, GetPlayers()->GetBonusLevelIndex()))
            << "level number " << levelNumber;
        Prepare();
    }

    void MakeField(int levelNumber, int kind)
    {
        GameSrand(7);
        GetPlayers()->AddPlayer(u"Ann");
        GetPlayers()->GetCurrentPlayer().levelNumber = levelNumber;
        m_display = m_scene->CreateAnimationObject("interfaces.interface");
        ASSERT_TRUE(m_display);
        m_display->SetPosition(400.0f, 300.0f);
        m_display->PlayByName("all", 0, false);
        m_bonus = CHansvelGameField::Create(kind, THolder<IScene>(m_scene));
        m_field = m_bonus;
        m_field->SetInput(&m_input);
        m_field->SetHintTable(GetHintTable());
        m_field->BuildInterface(m_display, nullptr);
    }

    void Prepare()
    {
        // The kitchen the level names, as the level screen shows it.
        m_kitchen = m_scene->CreateAnimationObject(m_field->GetLevel().name);
        if (!m_kitchen)
            m_kitchen = m_scene->CreateAnimationObject("restaurant_1.kitchen");
        ASSERT_TRUE(m_kitchen);
        m_kitchen->SetPosition(400.0f, 300.0f);
        m_field->PrepareScene(m_kitchen);
    }

    void Frame()
    {
        Step(kFrameMs);
        m_field->Update(kFrameMs);
        m_scene->Update(kFrameMs);
    }

    template <class Done>
    bool RunUntil(Done done, int maxFrames)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (done())
                return true;
            Frame();
        }
        return done();
    }

    bool RunToPlay()
    {
        return RunUntil(
            [&] {
                return m_bonus->GetStep() == &CHansvelGameField::UpdateSearch ||
                       m_bonus->GetStep() == &CHansvelGameField::UpdateCatch;
            },
            1000);
    }

    void Click(const TPoint<float>& at) { m_input.ClickAt(at); }

    std::u16string CountText() const
    {
        const char16_t* text = m_display->GetPartText("_count");
        return text ? std::u16string(text) : std::u16string();
    }

    // The rank the thresholds give for what is done so far.
    int RankFor(int done) const
    {
        int rank = 0;
        for (int i = 1; i <= 3; ++i)
            if (m_bonus->RankThreshold(i) > 0 && done >= m_bonus->RankThreshold(i))
                rank = i;
        return rank;
    }

    // A point on the object's picture where a click finds it (the middle
    // of a thin picture may be empty).
    TPoint<float> PointOn(const THolder<CCookObject>& object) const
    {
        const TRect<int> r = object->GetRect();
        const TPoint<int> middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        for (int d = 0; d < 40; ++d)
            for (const TPoint<int> p : {TPoint<int>{middle.x + d, middle.y}, TPoint<int>{middle.x - d, middle.y},
                                        TPoint<int>{middle.x, middle.y + d}, TPoint<int>{middle.x, middle.y - d}}) {
                const TPoint<float> at{static_cast<float>(p.x), static_cast<float>(p.y)};
                if (m_bonus->FindObjectAt(at) == object)
                    return at;
            }
        ADD_FAILURE() << object->GetName() << " cannot be clicked";
        return {static_cast<float>(middle.x), static_cast<float>(middle.y)};
    }

    // Runs the end of the level (pay-out, bonus sum, congratulation) and
    // checks the money against what was earned before it: one coin of 2 per
    // 100 ms of real time at twenty-fold speed is one per second left.
    // `elapsed` is the level time used when the level ended.
    void FinishAndCheckPayout(int earnedBefore, float elapsed)
    {
        ASSERT_EQ(m_bonus->GetStep(), &CHansvelGameField::UpdateFinish);
        const int timeLeft = m_field->GetResult().timeLeftMs;
        EXPECT_EQ(timeLeft, static_cast<int>(m_field->GetLevel().time - elapsed));
        ASSERT_TRUE(RunUntil([&] { return m_field->IsLevelOver(); }, 20000));
        const int score = m_field->GetResult().score;
        EXPECT_EQ(score, m_field->GetMoney());
        const int payout = score - earnedBefore - m_bonus->GetBonusMoney();
        EXPECT_NEAR(payout, timeLeft / 1000, 2) << "time left " << timeLeft;
        EXPECT_FALSE(m_field->Flights().HasFlyObjects());
    }

    // Bonus level `index` after level `levelNumber` read from the built pack
    // by the level reader, for its session alone; the game's sequence seeded
    // as the field's was.
    static bool LoadAlone(KitchenLevelSource& source, int index, int levelNumber, KitchenLevelSource::BonusLevel& level)
    {
        if (!source.Open(std::string(PPP_CONTENT_BUILD_DIR) + "/resource.dat") ||
            !source.LoadBonusLevel(index, levelNumber, level))
            return false;
        GameSrand(7);
        return true;
    }

    // The first `frames` frames of the session alone and of the field are
    // alike, and so are their results.
    static void ExpectSameRun(const std::vector<bonus_run::FrameState>& alone,
                              const std::vector<bonus_run::FrameState>& field, size_t frames,
                              const LevelResult& aloneResult, const LevelResult& fieldResult)
    {
        ASSERT_GE(alone.size(), frames);
        ASSERT_GE(field.size(), frames);
        for (size_t i = 0; i < frames; ++i)
            ASSERT_EQ(alone[i], field[i]) << "frame " << i + 1 << ": alone " << bonus_run::Describe(alone[i])
                                          << ", through the field " << bonus_run::Describe(field[i]);
        EXPECT_EQ(aloneResult.rank, fieldResult.rank);
        EXPECT_EQ(aloneResult.score, fieldResult.score);
        EXPECT_EQ(aloneResult.percent, fieldResult.percent);
        EXPECT_EQ(aloneResult.timeLeftMs, fieldResult.timeLeftMs);
    }

    // Stops a throw in the air at `at`.
    void Hold(const THolder<CFlyObject>& flight, const TPoint<float>& at)
    {
        flight->ReleaseStrategies();
        const TAnimationPtr target = flight->GetFirstTarget();
        target->SetPosition(at.x, at.y);
        target->Update(0.0f);
    }

    THolder<CHansvelGameField> m_bonus;
};

// --- Search ---

struct SearchCase {
    int levelNumber;
    int kind;
    int index;
};

void PrintTo(const SearchCase& c, std::ostream* os)
{
    *os << "bonus level " << c.index << " at level " << c.levelNumber
        << (c.kind == CHansvelGameField::kHiddenSearch ? ", hidden search" : ", search");
}

class BonusSearchTest : public BonusLevelTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(BonusSearchTest, EveryListedObjectFoundEndsTheLevelAtTheTopRankAndPaysTheTimeLeft)
{
    const SearchCase c = GetParam();
    Start(c.levelNumber, c.kind);
    EXPECT_EQ(m_bonus->GetBonusIndex(), c.index);
    ASSERT_TRUE(RunToPlay());
    ASSERT_TRUE(m_bonus->GetCook());
    EXPECT_EQ(m_bonus->GetHider().Get() != nullptr, c.kind == CHansvelGameField::kHiddenSearch);

    const THolder<CRecept> recept = GetRecept(CHansvelGameField::kRecipeName);
    ASSERT_TRUE(recept);
    const int total = m_bonus->GetTotal();
    EXPECT_EQ(total, m_field->GetLevel().threshold3);
    ASSERT_EQ(static_cast<int>(recept->ingredients.size()), total);
    EXPECT_EQ(m_bonus->GetRemaining(), total);
    EXPECT_EQ(CountText(), U16(total));
    ASSERT_EQ(m_bonus->GetPanel().GetOrderCount(), 1u);
    EXPECT_EQ(m_bonus->GetPanel().GetSelected()->Rules().GetKind(), OrderKind::Bonus);

    std::set<std::string> listed;
    for (const RecipeIngredient& step : recept->ingredients) {
        EXPECT_FALSE(step.objectName.empty());
        EXPECT_TRUE(listed.insert(step.objectName).second) << step.objectName << " listed twice";
    }

    // A wrong object (a device) changes nothing.
    for (const THolder<CCookObject>& object : m_bonus->GetKitchenObjects()) {
        if (!object->GetDescript() || object->GetDescript()->deviceKind == 0)
            continue;
        Click(PointOn(object));
        Frame();
        EXPECT_EQ(m_bonus->GetRemaining(), total);
        break;
    }
    ASSERT_TRUE(RunUntil([&] { return m_field->Actions().IsQueueEmpty(); }, 200));

    int found = 0;
    for (const RecipeIngredient& step : recept->ingredients) {
        THolder<CCookObject> target;
        for (const THolder<CCookObject>& object : m_bonus->GetKitchenObjects())
            if (object->GetName() == step.objectName)
                target = object;
        ASSERT_TRUE(target) << step.objectName;
        Click(PointOn(target));
        const int before = m_bonus->GetRemaining();
        ASSERT_TRUE(RunUntil([&] { return m_bonus->GetRemaining() < before; }, 600)) << step.objectName;
        ++found;
        EXPECT_EQ(m_bonus->GetRemaining(), total - found);
        EXPECT_EQ(m_field->GetRank(), RankFor(found)) << "after " << found;
        EXPECT_FALSE(target->IsActive()) << "a found object leaves the kitchen";
        if (found < total) {
            EXPECT_EQ(CountText(), U16(total - found));
        }
    }
    // The last find ends the level in the same frame; the counter is blank.
    const float elapsed = m_bonus->GetElapsed();
    EXPECT_EQ(CountText(), u" ");
    EXPECT_EQ(m_field->GetRank(), 3);
    EXPECT_EQ(m_field->GetResult().rank, 3);
    EXPECT_EQ(m_field->GetResult().percent, 100);
    // 20 for every find, paid as it reaches the plate.
    ASSERT_TRUE(RunUntil([&] { return m_field->GetMoney() >= found * CBonusRules::kFoundMoney; }, 100));
    FinishAndCheckPayout(found * CBonusRules::kFoundMoney, elapsed);
}

// Where the cook stands to take a kitchen object, the session's reckoning
// from the object's record beside the one from its picture in the scene
// (below it by half the height of her picture at its depth, the mixer two
// cells to its left), for every object of the kitchen and every height her
// picture takes on its floor (at its depth scales, 0.7 to 1.1 of her 140
// pixels, and beyond): the record's place is the picture's.
TEST_P(BonusSearchTest, TheSessionsStandCellsAreReckonedFromWhereTheObjectsPicturesStand)
{
    const SearchCase c = GetParam();
    Start(c.levelNumber, c.kind);
    const CFieldGeometry::Quad& quad = m_field->GetGeometry()->quad;
    const std::vector<THolder<CCookObject>>& objects = m_field->GetKitchenObjects();
    ASSERT_EQ(objects.size(), m_field->GetLevel().objects.size());
    int compared = 0;
    for (size_t i = 0; i < objects.size(); ++i) {
        ASSERT_TRUE(objects[i]->GetAnimation()) << objects[i]->GetName();
        const CPropertiesTransform& place = objects[i]->GetAnimation()->GetTransform();
        for (int height = 80; height <= 170; ++height) {
            TPoint<float> at{place.x, place.y};
            at.y += 0.5f * static_cast<float>(height) * FloorMath::FloorScale(quad, at);
            TPoint<float> grid = FloorMath::FloorToGrid(quad, at);
            if (objects[i]->GetName() == FieldActions::kMixer)
                grid.x -= 2.0f;
            const TPoint<int> cell{static_cast<int>(grid.x), static_cast<int>(grid.y)};
            EXPECT_EQ(m_bonus->GetSession().StandCell(static_cast<int>(i), static_cast<float>(height)), cell)
                << objects[i]->GetName() << " at " << height;
            ++compared;
        }
    }
    EXPECT_GT(compared, 91 * 5);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BonusSearchTest,
                         ::testing::Values(SearchCase{5, CHansvelGameField::kSearch, 1},
                                           SearchCase{11, CHansvelGameField::kHiddenSearch, 2},
                                           SearchCase{18, CHansvelGameField::kSearch, 3},
                                           SearchCase{33, CHansvelGameField::kHiddenSearch, 5}),
                         [](const auto& test) { return "Bonus" + std::to_string(test.param.index); });

TEST_F(BonusLevelTest, TimeRunningOutEndsTheSearchWithTheRankReachedAndNothingLeftToPay)
{
    Start(5, CHansvelGameField::kSearch);
    ASSERT_TRUE(RunToPlay());
    ASSERT_TRUE(RunUntil([&] { return m_bonus->GetStep() == &CHansvelGameField::UpdateFinish; }, 10000));
    EXPECT_EQ(m_field->GetResult().rank, 0);
    EXPECT_EQ(m_field->GetResult().percent, 0);
    EXPECT_EQ(m_field->GetResult().timeLeftMs, 0);
    FinishAndCheckPayout(0, m_field->GetLevel().time);
}

// In the last quarter of the time the clock segment blinks ("_blink", 100
// to 700 ms of its clock), from the first frame past three quarters on.
TEST_F(BonusLevelTest, TheClockSegmentBlinksInTheLastQuarter)
{
    Start(5, CHansvelGameField::kSearch);
    ASSERT_TRUE(RunToPlay());
    const TAnimationPtr segment = m_field->GetClockSegment();
    ASSERT_TRUE(segment);
    const float quarter = 0.75f * m_field->GetLevel().time;
    ASSERT_TRUE(RunUntil([&] { return m_bonus->GetElapsed() > quarter - 100.0f; }, 100000));
    EXPECT_LT(segment->GetCurrentTime(), 100.0f);
    ASSERT_TRUE(RunUntil([&] { return m_bonus->GetElapsed() > quarter; }, 20));
    EXPECT_GE(segment->GetCurrentTime(), 100.0f) << "the blink starts on the first frame past three quarters";
    Frame();
    EXPECT_GE(segment->GetCurrentTime(), 100.0f);
    EXPECT_LT(segment->GetCurrentTime(), 700.0f);
    EXPECT_FALSE(segment->IsFinished());
}

TEST_F(BonusLevelTest, HiderFollowsThePointerItIsGivenInsideTheScreen)
{
    Start(11, CHansvelGameField::kHiddenSearch);
    const TAnimationPtr hider = m_bonus->GetHider();
    ASSERT_TRUE(hider);
    EXPECT_EQ(hider->GetLayer(), CHansvelGameField::kHiderLayer);
    const struct {
        float x, y, wantX, wantY;
    } cases[] = {{123, 456, 123, 456}, {799, 1, 799, 1}, {-40, 300, 0, 300}, {900, 700, 800, 600}};
    // The process-wide mouse stands elsewhere: the field follows the input
    // it was given.
    GetMouse()->SetPosition(50.0f, 50.0f);
    for (const auto& c : cases) {
        m_input.MoveTo(c.x, c.y);
        Frame();
        EXPECT_EQ(hider->GetTransform().x, c.wantX) << c.x << "," << c.y;
        EXPECT_EQ(hider->GetTransform().y, c.wantY) << c.x << "," << c.y;
    }
}

// --- Catch ---

TEST_F(BonusLevelTest, CatchGameEndsAfterThresholdThreeLessOneCatches)
{
    Start(23, CHansvelGameField::kCatch);
    EXPECT_EQ(m_bonus->GetBonusIndex(), 4);
    EXPECT_FALSE(m_bonus->GetCook());
    const int total = m_field->GetLevel().threshold3;
    EXPECT_EQ(m_bonus->GetTotal(), total);
    // The game starts with one step counted.
    EXPECT_EQ(m_bonus->GetRemaining(), total - 1);
    ASSERT_TRUE(RunToPlay());
    // The counter says what it counts: the catches still to make.
    const char16_t* label = ::GetText("bonus_catch_count");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(std::u16string(label), u"To catch:");
    EXPECT_EQ(CountText(), std::u16string(label) + u" " + U16(total - 1));

    int catches = 0;
    const bool ended = RunUntil(
        [&] {
            if (m_bonus->GetStep() != &CHansvelGameField::UpdateCatch)
                return true;
            EXPECT_LE(m_bonus->GetCatchable().size(), static_cast<size_t>(std::max(m_bonus->GetRemaining(), 0)));
            for (const THolder<CFlyObject>& flight : m_bonus->GetCatchable()) {
                const TAnimationPtr target = flight->GetFirstTarget();
                const TPoint<float> at{target->GetTransform().x, target->GetTransform().y};
                if (at.x < 20.0f || at.x > 620.0f || at.y < 60.0f || at.y > 580.0f)
                    continue;
                const int before = m_bonus->GetRemaining();
                Click(at);
                Frame();
                const int caught = before - m_bonus->GetRemaining();
                EXPECT_GE(caught, 1);
                if (m_bonus->GetRemaining() > 0) {
                    EXPECT_EQ(CountText(), std::u16string(label) + u" " + U16(m_bonus->GetRemaining()));
                }
                catches += caught;
                EXPECT_EQ(m_field->GetRank(), RankFor(total - m_bonus->GetRemaining()));
                return m_bonus->GetStep() != &CHansvelGameField::UpdateCatch;
            }
            return false;
        },
        30000);
    ASSERT_TRUE(ended);
    const float elapsed = m_bonus->GetElapsed();
    EXPECT_EQ(catches, total - 1);
    EXPECT_EQ(m_field->GetRank(), 3);
    EXPECT_EQ(m_field->GetResult().percent, 100);
    EXPECT_EQ(CountText(), u" ");
    // Every catch throws five coins of 2; they land before the end.
    FinishAndCheckPayout(catches * CBonusRules::kCatchCoins * CBonusRules::kCoinValue, elapsed);
}

TEST_F(BonusLevelTest, LastCatchGameThrowsPlatesOfRandomSize)
{
    Start(41, CHansvelGameField::kCatch);
    EXPECT_EQ(m_bonus->GetBonusIndex(), 6);
    ASSERT_EQ(m_bonus->GetThrowNames(), std::vector<std::string>{CHansvelGameField::kPlateName});
    ASSERT_TRUE(RunToPlay());
    ASSERT_TRUE(RunUntil([&] { return m_bonus->GetCatchable().size() >= 3; }, 1000));
    for (const THolder<CFlyObject>& flight : m_bonus->GetCatchable()) {
        const TPoint<float> scale = flight->GetFirstTarget()->GetScale();
        EXPECT_EQ(scale.x, scale.y);
        EXPECT_GE(scale.x, 0.5f);
        EXPECT_LE(scale.x, 0.995f);
    }
}

// The halos of thrown objects in the scene now.
std::vector<TAnimationPtr> GlowsIn(const THolder<GF::Eng::CScene>& scene)
{
    std::vector<TAnimationPtr> glows;
    for (const TAnimationPtr& animation : scene->GetAnimations()) {
        const char* name = animation->GetName();
        if (name != nullptr && std::string(name) == "catch_glow" && animation->GetScene())
            glows.push_back(animation);
    }
    return glows;
}

TEST_F(BonusLevelTest, AThrowFliesWithItsHaloOnOneParabolaFromOneSideOfTheScreenToTheOther)
{
    Start(23, CHansvelGameField::kCatch);
    // Throws as the session draws them: their heights, side and middle.
    const struct {
        float startY;
        float endY;
        bool fromRight;
        float midX;
        float midY;
    } looks[] = {{0.0f, 499.0f, false, 200.0f, 50.0f},
                 {250.0f, 10.0f, true, 599.0f, 349.0f},
                 {499.0f, 499.0f, false, 400.0f, 200.0f},
                 {120.0f, 380.0f, true, 300.0f, 100.0f}};
    int n = 0;
    for (const auto& l : looks) {
        ++n;
        BonusEvent thrown;
        thrown.type = BonusEvent::Type::Thrown;
        thrown.id = n;
        thrown.ms = 2000.0f + 500.0f * static_cast<float>(n);
        thrown.look.startY = l.startY;
        thrown.look.endY = l.endY;
        thrown.look.fromRight = l.fromRight;
        thrown.look.midX = l.midX;
        thrown.look.midY = l.midY;
        const size_t before = m_bonus->GetCatchable().size();
        m_bonus->LaunchObject(thrown);
        ASSERT_EQ(m_bonus->GetCatchable().size(), before + 1);
        const THolder<CFlyObject> flight = m_bonus->GetCatchable().back();
        const TAnimationPtr target = flight->GetFirstTarget();
        // A halo flies with it, beneath it; the object stays what a click
        // catches (the flight's first target).
        const std::vector<TAnimationPtr> glows = GlowsIn(m_scene);
        ASSERT_EQ(glows.size(), 1u) << n;
        EXPECT_EQ(flight->AnimationCount(), 2u);
        EXPECT_LT(glows[0]->GetLayer(), target->GetLayer());
        std::vector<TPoint<float>> path;
        while (flight->IsRunning()) {
            path.push_back({target->GetTransform().x, target->GetTransform().y});
            EXPECT_EQ(glows[0]->GetTransform().x, path.back().x);
            EXPECT_EQ(glows[0]->GetTransform().y, path.back().y);
            flight->Update(50.0f);
        }
        path.push_back({target->GetTransform().x, target->GetTransform().y});
        ASSERT_GE(path.size(), 5u);
        const TPoint<float> start = path.front();
        const TPoint<float> end = path.back();
        EXPECT_EQ(start.x, l.fromRight ? 900.0f : -100.0f) << n;
        EXPECT_EQ(end.x, l.fromRight ? -100.0f : 900.0f) << n;
        EXPECT_EQ(start.y, l.fromRight ? l.endY : l.startY) << n;
        EXPECT_EQ(end.y, l.fromRight ? l.startY : l.endY) << n;
        // Every point lies on the parabola through the start, a point in the
        // middle of the flight and the end (positions are whole pixels).
        const TPoint<float> mid = path[path.size() / 2];
        auto parabola = [&](float x) {
            const float l0 = (x - mid.x) * (x - end.x) / ((start.x - mid.x) * (start.x - end.x));
            const float l1 = (x - start.x) * (x - end.x) / ((mid.x - start.x) * (mid.x - end.x));
            const float l2 = (x - start.x) * (x - mid.x) / ((end.x - start.x) * (end.x - mid.x));
            return start.y * l0 + mid.y * l1 + end.y * l2;
        };
        for (const TPoint<float>& p : path)
            EXPECT_NEAR(p.y, parabola(p.x), 1.5f) << "throw " << n << " at x " << p.x;
        // It landed: no longer catchable, and its halo is gone with it.
        flight->OnFinished();
        EXPECT_EQ(m_bonus->GetCatchable().size(), before);
        EXPECT_TRUE(GlowsIn(m_scene).empty()) << n;
    }
}

TEST_F(BonusLevelTest, OneClickCatchesEveryThrowUnderThePoint)
{
    Start(23, CHansvelGameField::kCatch);
    ASSERT_TRUE(RunToPlay());
    ASSERT_TRUE(RunUntil([&] { return m_bonus->GetCatchable().size() >= 2; }, 1000));
    // Bring the last two to one place.
    auto it = m_bonus->GetCatchable().rbegin();
    const THolder<CFlyObject> a = *it++;
    const THolder<CFlyObject> b = *it;
    for (const THolder<CFlyObject>& f : {a, b})
        Hold(f, {300.0f, 300.0f});
    const int before = m_bonus->GetRemaining();
    const size_t coinsBefore = m_field->Flights().FlyObjectCount();
    m_bonus->CatchObjectsAt({300.0f, 300.0f});
    EXPECT_EQ(m_bonus->GetRemaining(), before - 2);
    EXPECT_EQ(m_field->Flights().FlyObjectCount(), coinsBefore + 2 * CBonusRules::kCatchCoins);
    // Caught objects stop and fade out.
    for (int i = 0; i < 15; ++i)
        Frame();
    EXPECT_LT(a->GetFirstTarget() ? a->GetFirstTarget()->GetAlpha() : 0.0f, 0.5f);
}

// --- The field as the view of its session ---

// The catch game through the real field, its player catching each throw
// (a click where it is shown, two frames after it left), plays frame for frame
// as its session alone with the same player, the level read from the pack
// without the engine and the game's sequence seeded alike: the throws, the
// coins and the show keep their time in the session.
TEST_F(BonusLevelTest, ACatchGameThroughTheFieldPlaysFrameForFrameAsItsSessionAlone)
{
    Start(23, CHansvelGameField::kCatch);
    std::vector<bonus_run::FrameState> field;
    // How many frames each throw has been shown.
    std::map<const CFlyObject*, int> shown;
    for (int frame = 0; frame < 20000 && !m_field->IsLevelOver(); ++frame) {
        for (const THolder<CFlyObject>& flight : m_bonus->GetCatchable()) {
            if (shown[flight.Get()] < bonus_run::kCatchAfterFrames)
                continue;
            const TAnimationPtr target = flight->GetFirstTarget();
            Click({target->GetTransform().x, target->GetTransform().y});
        }
        Frame();
        std::map<const CFlyObject*, int> still;
        for (const THolder<CFlyObject>& flight : m_bonus->GetCatchable())
            still[flight.Get()] = shown[flight.Get()] + 1;
        shown = still;
        field.push_back(bonus_run::StateOf(m_bonus->GetSession()));
    }
    ASSERT_TRUE(m_field->IsLevelOver());
    const LevelResult fieldResult = m_field->GetResult();
    EXPECT_EQ(fieldResult.rank, 3);

    KitchenLevelSource source;
    KitchenLevelSource::BonusLevel level;
    ASSERT_TRUE(LoadAlone(source, 4, 23, level));
    BonusSession session(
        level.record, 4, 23, BonusKind::Catch, [] { return GameRand(); }, level.timings);
    session.StartCatch(bonus_run::KitchenNames(level.record, source.Kinds()), false);
    EXPECT_EQ(session.ThrowNames(), m_bonus->GetThrowNames());
    EXPECT_EQ(session.Timings().animations.bonusTitleMs, m_bonus->GetSession().Timings().animations.bonusTitleMs);
    bonus_run::BonusRun run(session);
    run.Start();
    ASSERT_TRUE(run.RunToEnd(kFrameMs, 20000));

    EXPECT_EQ(run.States().size(), field.size());
    ExpectSameRun(run.States(), field, field.size(), session.Result(), fieldResult);
}

// A search through the real field, its player clicking the listed objects
// in turn whenever the cook's queue is empty as a frame of play begins,
// plays as its session alone with the same player frame for frame until
// play ends, and comes to the same result: alone, the session lists the
// same objects (its shuffle of the kitchen's names) and sends the cook to
// the same cells, for the height of her picture, which places her at an
// object, is the one the session's cook reckons, frame for frame, as the
// field's scene boxes it. (The pay-out's coins draw from the game's
// sequence, which the field's cook and its taken objects draw from too: the
// closing's frames may fall apart, not what it pays.)
TEST_F(BonusLevelTest, ASearchThroughTheFieldPlaysAsItsSessionAloneToTheSameResult)
{
    Start(18, CHansvelGameField::kSearch);
    ASSERT_EQ(m_bonus->GetBonusIndex(), 3);
    const std::vector<THolder<CCookObject>>& objects = m_field->GetKitchenObjects();
    std::vector<int> listed;
    for (const std::string& name : m_bonus->GetSession().SearchList())
        for (size_t i = 0; i < objects.size(); ++i)
            if (objects[i]->GetName() == name) {
                listed.push_back(static_cast<int>(i));
                break;
            }
    ASSERT_EQ(listed.size(), m_bonus->GetSession().SearchList().size());

    std::vector<bonus_run::FrameState> field;
    std::vector<TPoint<int>> cells;
    int lastTask = 0;
    size_t clicks = 0;
    int mismatches = 0;
    for (int frame = 0; frame < 20000 && !m_field->IsLevelOver(); ++frame) {
        const bool click = m_bonus->GetStep() == &CHansvelGameField::UpdateSearch && m_field->IsCookQueueEmpty() &&
                           clicks < listed.size();
        if (click)
            Click(PointOn(objects[static_cast<size_t>(listed[clicks++])]));
        Frame();
        std::optional<TPoint<int>> walkTo;
        for (const CookTask& task : m_bonus->GetSession().GetQueue().GetQueue()) {
            if (task.id > lastTask && task.kind == CookTask::Kind::Walk && !walkTo)
                walkTo = TPoint<int>{task.x, task.y};
            lastTask = std::max(lastTask, task.id);
        }
        if (click) {
            EXPECT_TRUE(walkTo) << "click " << clicks;
            cells.push_back(walkTo.value_or(TPoint<int>{-1, -1}));
        }
        // Her picture beside the session's cook.
        const THolder<CPers>& picture = m_bonus->GetCook();
        const Cook& cook = m_bonus->GetSession().GetCook();
        const bool same = picture->GetHeight() == cook.PictureHeight() &&
                          picture->GetGridPosition() == cook.GetWalk().GetPosition() &&
                          picture->GetState() == cook.GetState();
        if (!same && mismatches++ == 0)
            ADD_FAILURE() << "frame " << frame + 1 << ": height " << picture->GetHeight() << " / "
                          << cook.PictureHeight() << ", state " << static_cast<int>(picture->GetState()) << " / "
                          << static_cast<int>(cook.GetState());
        field.push_back(bonus_run::StateOf(m_bonus->GetSession()));
    }
    ASSERT_TRUE(m_field->IsLevelOver());
    const LevelResult fieldResult = m_field->GetResult();
    EXPECT_EQ(fieldResult.rank, 3);
    EXPECT_EQ(clicks, listed.size());

    KitchenLevelSource source;
    KitchenLevelSource::BonusLevel level;
    ASSERT_TRUE(LoadAlone(source, 3, 18, level));
    BonusSession session(
        level.record, 3, 18, BonusKind::Search, [] { return GameRand(); }, level.timings, source.Kinds());
    session.StartSearch(bonus_run::KitchenNames(level.record, source.Kinds()));
    EXPECT_EQ(session.SearchList(), m_bonus->GetSession().SearchList());
    bonus_run::BonusRun run(session);
    run.SetSearch(listed);
    run.Start();
    ASSERT_TRUE(run.RunToEnd(kFrameMs, 20000));
    EXPECT_EQ(run.Cells(), cells);

    size_t played = 0;
    while (played < field.size() && field[played].phase != BonusPhase::PayOut)
        ++played;
    ASSERT_LT(played, field.size());
    ExpectSameRun(run.States(), field, played + 1, session.Result(), fieldResult);
}

// A wrong pick turns the search's cook to and fro: her picture shows the
// session's cook in every frame of the turn (its pose, place, state and the
// height of its turned box), and a click on a listed object while she turns
// sends her to the stand cell that height gives, at any frame of the turn.
TEST_F(BonusLevelTest, AWrongPickTurnsHerPictureAsTheSessionsCookAndAClickWhileSheTurnsPlacesHerByIt)
{
    Start(18, CHansvelGameField::kSearch);
    ASSERT_TRUE(RunToPlay());
    const std::vector<THolder<CCookObject>>& objects = m_field->GetKitchenObjects();
    const std::vector<std::string>& names = m_bonus->GetSession().SearchList();
    std::vector<int> listed;
    THolder<CCookObject> wrong;
    for (size_t i = 0; i < objects.size(); ++i) {
        if (std::find(names.begin(), names.end(), objects[i]->GetName()) != names.end())
            listed.push_back(static_cast<int>(i));
        else if (!wrong && objects[i]->GetDescript() && objects[i]->GetDescript()->deviceKind != 0)
            wrong = objects[i];
    }
    ASSERT_TRUE(wrong);
    ASSERT_GE(listed.size(), 3u);

    const BonusSession& session = m_bonus->GetSession();
    int frames = 0;
    int mismatches = 0;
    std::set<float> turnedHeights;
    const auto compare = [&] {
        const THolder<CPers>& picture = m_bonus->GetCook();
        const Cook& cook = session.GetCook();
        // A blink is a picture of the idle pose.
        const int shown = picture->GetAnimationIndex() == CPers::kBlink ? CPers::kIdle : picture->GetAnimationIndex();
        if (cook.GetPose() == Cook::kCancel)
            turnedHeights.insert(session.CookPictureHeight());
        const bool same = picture->GetHeight() == session.CookPictureHeight() && shown == cook.GetPose() &&
                          picture->GetGridPosition() == cook.GetWalk().GetPosition() &&
                          picture->GetState() == cook.GetState();
        if (!same && mismatches++ == 0)
            ADD_FAILURE() << "frame " << frames << ": height " << picture->GetHeight() << " / "
                          << session.CookPictureHeight() << ", pose " << shown << " / " << cook.GetPose() << ", state "
                          << static_cast<int>(picture->GetState()) << " / " << static_cast<int>(cook.GetState());
    };
    const auto frame = [&] {
        Frame();
        ++frames;
        compare();
    };
    const auto untilIdle = [&] {
        for (int i = 0; i < 3000 && !m_field->IsCookQueueEmpty(); ++i)
            frame();
        return m_field->IsCookQueueEmpty();
    };
    const auto wrongPick = [&] {
        Click(PointOn(wrong));
        frame();
        ASSERT_EQ(m_bonus->GetCook()->GetAnimationIndex(), CPers::kCancel);
    };

    // A whole turn, nothing clicked meanwhile; a page over the level for a
    // few frames of it (the bonus field's play does not stop: its scene
    // moves her picture on, and the session's cook with it).
    ASSERT_NO_FATAL_FAILURE(wrongPick());
    for (int f = 0; f < 5; ++f)
        frame();
    m_field->StopPlay(true);
    for (int f = 0; f < 6; ++f) {
        m_field->UpdateIdle(kFrameMs);
        m_scene->Update(kFrameMs);
        compare();
    }
    m_field->StopPlay(false);
    compare();
    ASSERT_TRUE(untilIdle());
    // A listed object clicked a few frames into the turn, at its start, its
    // middle and near its end (it lasts a second, 50 frames).
    const int into[] = {0, 7, 23, 44};
    for (size_t i = 0; i < std::size(into) && i + 1 < listed.size(); ++i) {
        SCOPED_TRACE(std::to_string(into[i]) + " frames into the turn");
        ASSERT_NO_FATAL_FAILURE(wrongPick());
        for (int f = 0; f < into[i]; ++f)
            frame();
        ASSERT_EQ(session.GetCook().GetPose(), Cook::kCancel);
        const float height = m_bonus->GetCook()->GetHeight();
        const int lastTask = session.GetQueue().GetQueue().back().id;
        Click(PointOn(objects[static_cast<size_t>(listed[i])]));
        frame();
        const CookTask* walk = nullptr;
        for (const CookTask& task : session.GetQueue().GetQueue())
            if (task.id > lastTask && task.kind == CookTask::Kind::Walk && !walk)
                walk = &task;
        ASSERT_TRUE(walk);
        EXPECT_EQ((TPoint<int>{walk->x, walk->y}), session.StandCell(listed[i], height));
        ASSERT_TRUE(untilIdle());
    }
    EXPECT_GE(turnedHeights.size(), 3u);
    EXPECT_EQ(mismatches, 0);
}

// The level screen's opening moves the scene (the plate's show) before the
// field's first frame of play: the opening's clock moves with it, and its
// wait on the plate ends with the picture.
TEST_F(BonusLevelTest, TheScenesFramesBeforePlayMoveTheOpeningsClockWithThePlate)
{
    Start(5, CHansvelGameField::kSearch);
    const auto head = [&] { return m_bonus->GetSession().GetQueue().GetQueue().front().tag; };
    ASSERT_EQ(head(), static_cast<int>(BonusTask::PlateShow));
    for (int i = 0; i < 16; ++i) {
        m_field->SceneMoved(kFrameMs);
        m_scene->Update(kFrameMs);
    }
    ASSERT_TRUE(m_field->GetPlate());
    EXPECT_TRUE(m_field->GetPlate()->IsFinished());
    Frame();
    Frame();
    EXPECT_EQ(head(), static_cast<int>(BonusTask::IntroWait));
}

// --- What the player sees ---

// Each kind drawn in play; the pictures are kept in the build folder.
TEST_F(BonusLevelTest, EachKindIsDrawnInPlay)
{
    const std::filesystem::path dir = PPP_ARTEFACT_DIR;
    std::filesystem::create_directories(dir);
    const struct {
        int levelNumber;
        int kind;
        const char* shot;
    } cases[] = {{5, CHansvelGameField::kSearch, "bonus_search.png"},
                 {11, CHansvelGameField::kHiddenSearch, "bonus_hidden.png"},
                 {23, CHansvelGameField::kCatch, "bonus_catch.png"},
                 {41, CHansvelGameField::kCatch, "bonus_plates.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shot);
        m_input.MoveTo(300.0f, 420.0f);
        Start(c.levelNumber, c.kind);
        ASSERT_TRUE(RunUntil([&] { return m_bonus->GetStep() != &CHansvelGameField::WaitForStart; }, 1000));
        for (int i = 0; i < 60; ++i)
            Frame();
        {
            ScopedEnv shot("PPP_KITCHEN_SHOT", (dir / c.shot).string());
            RenderFrame(c.shot);
        }
        if (c.kind == CHansvelGameField::kHiddenSearch) {
            // Dark far from the pointer, the kitchen's colours under it.
            EXPECT_GT(Near(20, 560, 60, 590, 26, 15, 8), 1000);
            EXPECT_LT(Near(290, 410, 310, 430, 26, 15, 8), 50);
        }
        m_field->DetachInterface();
        m_bonus.Reset();
        m_field.Reset();
        m_scene->Reset();
    }
}

// The end: the clock runs out at twenty-fold speed throwing coins, then the
// bonus sum's banner; drawn while the banner shows.
TEST_F(BonusLevelTest, EndPaysTheBonusSumUnderItsBanner)
{
    Start(5, CHansvelGameField::kSearch);
    ASSERT_TRUE(RunToPlay());
    for (int i = 0; i < 100; ++i)
        Frame();
    m_field->SetRank(2);
    const TAnimationPtr dark = m_field->GetWallClock().GetDark();
    ASSERT_TRUE(dark);
    m_field->OnLevelComplete();
    EXPECT_EQ(m_bonus->GetStep(), &CHansvelGameField::UpdateFinish);
    ASSERT_TRUE(RunUntil([&] { return m_bonus->GetStep() == &CHansvelGameField::WaitForEnd; }, 5000));
    const int paidOut = m_field->GetMoney();
    EXPECT_GT(paidOut, 0);
    ASSERT_TRUE(RunUntil([&] { return m_field->GetMoney() >= paidOut + m_bonus->GetBonusMoney(); }, 500));
    EXPECT_EQ(m_field->GetMoney(), paidOut + 100);
    for (int i = 0; i < 30; ++i)
        Frame();
    const std::filesystem::path dir = PPP_ARTEFACT_DIR;
    std::filesystem::create_directories(dir);
    {
        ScopedEnv shot("PPP_KITCHEN_SHOT", (dir / "bonus_end.png").string());
        RenderFrame("bonus_end.png");
    }
    // The banner's title red in the middle of the screen.
    EXPECT_GT(Near(330, 280, 470, 320, 176, 44, 28), 50);
    // Then the congratulation of the rank reached, with its silver stars.
    for (int i = 0; i < 150; ++i)
        Frame();
    {
        ScopedEnv shot("PPP_KITCHEN_SHOT", (dir / "bonus_complete.png").string());
        RenderFrame("bonus_complete.png");
    }
    EXPECT_GT(Near(330, 330, 470, 370, 176, 44, 28), 50);
    // No night falls on a bonus level: the back wall's shade stays clear
    // (its lifting would flash it up first).
    EXPECT_LT(dark->GetCurrentTime(), 100.0f);
    ASSERT_TRUE(RunUntil([&] { return m_field->IsLevelOver(); }, 2000));
    EXPECT_EQ(m_field->GetResult().score, paidOut + 100);
}

// --- Level data that would break the field ---

LevelData SmallLevel(std::vector<std::string> names, int t1, int t2, int t3, float timeMs)
{
    LevelData level;
    level.time = timeMs;
    level.threshold1 = t1;
    level.threshold2 = t2;
    level.threshold3 = t3;
    level.floorQuad = {170, 300, 630, 300, 90, 560, 710, 560};
    level.restColumn = 8;
    level.restRow = 9;
    float x = 100.0f;
    for (std::string& name : names) {
        ObjectRecord object;
        object.name = std::move(name);
        object.x = x;
        object.y = 400.0f;
        object.scaleX = object.scaleY = 1.0f;
        object.alpha = 1.0f;
        object.layer = 140;
        level.objects.push_back(object);
        x += 90.0f;
    }
    return level;
}

TEST_F(BonusLevelTest, CatchLevelWithoutThirdThresholdCountsToItsSecondAndWritesFiniteResults)
{
    MakeField(23, CHansvelGameField::kCatch);
    m_bonus->SetupLevel(SmallLevel({"product_vegetables.vegetables_092"}, 2, 4, 0, 60000.0f), 4, 23);
    Prepare();
    EXPECT_EQ(m_bonus->RankThreshold(3), 0);
    EXPECT_EQ(m_bonus->GetTotal(), 4);
    ASSERT_TRUE(RunToPlay());
    for (int i = 0; i < 3; ++i) {
        for (const THolder<CFlyObject>& f : m_bonus->GetCatchable())
            Hold(f, {600.0f, 100.0f});
        ASSERT_TRUE(RunUntil([&] { return !m_bonus->GetCatchable().empty(); }, 1000));
        Hold(m_bonus->GetCatchable().front(), {300.0f, 300.0f});
        m_bonus->CatchObjectsAt({300.0f, 300.0f});
        Frame();
        EXPECT_TRUE(std::isfinite(m_field->GetLevelProgress()->GetTransform().x));
    }
    EXPECT_EQ(m_field->GetRank(), 2);
    ASSERT_EQ(m_bonus->GetStep(), &CHansvelGameField::UpdateFinish);
    EXPECT_EQ(m_field->GetResult().rank, 2);
    EXPECT_EQ(m_field->GetResult().percent, 100);
    ASSERT_TRUE(RunUntil([&] { return m_field->IsLevelOver(); }, 20000));
}

TEST_F(BonusLevelTest, CatchLevelWithNothingToThrowSaysSoAndEndsWhenItsTimeIsUp)
{
    LogCapture log;
    MakeField(23, CHansvelGameField::kCatch);
    m_bonus->SetupLevel(SmallLevel({"Devices.saucepan", "Devices.griddle"}, 2, 4, 6, 3000.0f), 4, 23);
    Prepare();
    EXPECT_TRUE(m_bonus->GetThrowNames().empty());
    ASSERT_TRUE(RunToPlay());
    ASSERT_TRUE(RunUntil([&] { return m_field->IsLevelOver(); }, 20000));
    EXPECT_TRUE(log.Contains("throws nothing"));
    EXPECT_EQ(m_field->GetResult().rank, 0);
    EXPECT_EQ(m_field->GetResult().percent, 0);
}

TEST_F(BonusLevelTest, SearchWithFewerObjectsThanTheListWantsListsOnlyWhatIsThere)
{
    MakeField(5, CHansvelGameField::kSearch);
    m_bonus->SetupLevel(SmallLevel({"product_vegetables.vegetables_092", "product_other.other_011",
                                    "product_vegetables.vegetables_092", "Devices.saucepan", "product_meat.meat_133"},
                                   4, 7, 10, 60000.0f),
                        1, 5);
    Prepare();
    const THolder<CRecept> recept = GetRecept(CHansvelGameField::kRecipeName);
    ASSERT_TRUE(recept);
    ASSERT_EQ(recept->ingredients.size(), 3u);
    for (const RecipeIngredient& step : recept->ingredients)
        EXPECT_FALSE(step.objectName.empty());
    EXPECT_EQ(m_bonus->GetTotal(), 3);
    EXPECT_EQ(m_bonus->RankThreshold(1), 3);
    EXPECT_EQ(m_bonus->RankThreshold(3), 3);
}

// A throw caught while the time is paid out still counts: the rank it
// brings is the one the level reports.
TEST_F(BonusLevelTest, ACatchDuringThePayOutCountsInTheResults)
{
    MakeField(23, CHansvelGameField::kCatch);
    m_bonus->SetupLevel(SmallLevel({"product_vegetables.vegetables_092"}, 2, 4, 6, 60000.0f), 4, 23);
    Prepare();
    ASSERT_TRUE(RunToPlay());
    ASSERT_TRUE(RunUntil([&] { return !m_bonus->GetCatchable().empty(); }, 1000));
    m_field->OnLevelComplete();
    EXPECT_EQ(m_field->GetResult().rank, 0);
    // Progress is 1 of the first threshold's 2 (one step counted at the
    // start); one catch now reaches it.
    Hold(m_bonus->GetCatchable().front(), {300.0f, 300.0f});
    m_bonus->CatchObjectsAt({300.0f, 300.0f});
    EXPECT_EQ(m_field->GetRank(), 1);
    ASSERT_TRUE(RunUntil([&] { return m_field->IsLevelOver(); }, 20000));
    EXPECT_EQ(m_field->GetResult().rank, 1);
    EXPECT_EQ(m_field->GetResult().percent, 20);
}

// --- Which bonus level the player's level number stands for ---

TEST_F(BonusLevelTest, EachBonusPlaceLoadsItsOwnFileOfItsKind)
{
    for (const CPlayers::BonusLevel& place : CPlayers::kBonusLevels) {
        SCOPED_TRACE(place.levelNumber);
        Start(place.levelNumber, place.kind);
        EXPECT_EQ(m_bonus->GetBonusIndex(), place.index);
        if (place.kind == CHansvelGameField::kCatch)
            EXPECT_FALSE(m_bonus->GetThrowNames().empty());
        else
            EXPECT_EQ(m_bonus->GetTotal(), m_field->GetLevel().threshold3) << "enough objects to find";
        m_field->DetachInterface();
        m_bonus.Reset();
        m_field.Reset();
        m_scene->Reset();
    }
    // The level after a bonus place is an ordinary one: no bonus file.
    MakeField(6, CHansvelGameField::kSearch);
    EXPECT_FALSE(CGameScreen::LoadFieldLevel(*m_field, 6, GetPlayers()->GetBonusLevelIndex()));
}

}  // namespace
