// The hint pages a restaurant level opens by itself, as a player meets them:
// the welcome at the first order card, a page for each device of the kitchen
// at the device once an order needs it, the plate once the first dish is ready, the star bar once
// money comes in and the clock once the orders close; one page at a time,
// the next once the open one is closed, each once per player.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/MemoryInputStream.h"
#include "framework/core/MemoryOutputStream.h"
#include "framework/ui/BaseControl.h"
#include "framework/ui/GameManager.h"
#include "framework/ui/ScreenAbstract.h"
#include "game/common/effects/HintTable.h"
#include "game/common/player/ICurrentPlayer.h"
#include "game/flow/book/CookingBookScreen.h"
#include "game/flow/players/Players.h"
#include "game/flow/players/SaveBlock.h"
#include "game/kitchen/effects/HintPopup.h"
#include "game/kitchen/field/FieldHints.h"
#include "game/kitchen/rules/HintCharge.h"
#include "tests/game/kitchen/effects/ScreenHintPage.h"
#include "tests/game/kitchen/play/PlayFixture.h"

namespace {

using namespace GF;
using kitchen_play::PlayTest;

// The hint whose pending flag says that the cook's ready-dish lesson is due.
constexpr int kReadyDishHint = 3;

// A hint page that stays open until the test closes it.
class PageStub : public GF::Eng::CScreenAbstract {
public:
    bool Update(float) override { return true; }
};

class FieldHintsPlayTest : public PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        m_manager = GF::GetGameManager();
        m_manager->RegisterScreen(ScreenHintPage::kType, [] { return GF::THolder<GF::IScreen>(new PageStub()); });
        GetPlayers()->AddPlayer(u"Ann");
    }

    void TearDown() override
    {
        ClosePage();
        PlayTest::TearDown();
    }

    bool PageOpen() const { return static_cast<bool>(m_manager->FindScreen(ScreenHintPage::kType)); }

    // The open page's hint and target; the page is closed.
    struct Page {
        int hint = -1;
        TAnimationPtr target;
    };
    Page TakePage()
    {
        const THolder<HintPopup> popup = GetHintPopup();
        Page page{popup->GetCurrent(), popup->GetTarget()};
        ClosePage();
        return page;
    }
    void ClosePage()
    {
        if (!PageOpen())
            return;
        m_manager->DestroyScreen(ScreenHintPage::kType);
        GetHintPopup()->Reset();
    }
    // The pages that open over `frames` frames, each closed at once.
    std::vector<int> PagesOver(int frames)
    {
        std::vector<int> hints;
        for (int i = 0; i < frames; ++i) {
            Play(1);
            if (PageOpen())
                hints.push_back(TakePage().hint);
        }
        return hints;
    }
    // A new player who has seen every hint but `keep`.
    static void SeenAllBut(std::initializer_list<int> keep)
    {
        static int players = 0;
        const std::u16string name = u"Cook " + std::u16string(1, static_cast<char16_t>(u'A' + players++));
        GetPlayers()->AddPlayer(name);
        GetPlayers()->SelectPlayer(name);
        for (int i = 0; i < HintTable::kCount; ++i)
            if (std::find(keep.begin(), keep.end(), i) == keep.end())
                GetHintTable()->UseUp(i);
    }

    ScreenHintPage m_page;
    THolder<GF::Eng::CGameManager> m_manager;
};

TEST_F(FieldHintsPlayTest, ANewPlayersFirstLevelOpensEachPageAtItsMomentOneAtATime)
{
    StartPlaying(1);
    // The kitchen is open: the welcome at the first card, then, each after
    // a few seconds of play (never one straight after another), the
    // saucepan's and the stove's at their devices.
    ASSERT_TRUE(PlayUntil([&] { return PageOpen(); }, 100));
    Page page = TakePage();
    EXPECT_EQ(page.hint, FieldHints::kHintWelcome);
    ASSERT_TRUE(m_game->GetPanel().GetSelected());
    EXPECT_EQ(page.target.Get(), m_game->GetPanel().GetSelected()->GetCard().Get());
    const char* device = "Devices.saucepan";
    ASSERT_FALSE(PlayUntil([&] { return PageOpen(); }, 290));
    ASSERT_TRUE(PlayUntil([&] { return PageOpen(); }, 30));
    page = TakePage();
    EXPECT_EQ(page.hint, 14);
    EXPECT_EQ(page.target.Get(), Object(device)->GetAnimation().Get());
    EXPECT_FALSE(GetHintTable()->IsPending(14));
    EXPECT_FALSE(GetPlayers()->GetHintFlag(14));
    // The first order only boils: the stove's page waits for an order that
    // fries.
    ASSERT_EQ(m_game->GetPanel().GetOrderCount(), 1u);
    EXPECT_FALSE(m_game->AnOrderNeeds("Devices.electric_stove_6"));
    EXPECT_TRUE(PagesOver(320).empty());
    EXPECT_TRUE(GetHintTable()->IsPending(16));
    // Nothing more until something happens.
    EXPECT_TRUE(PagesOver(50).empty());

    // The order cooked (a page that opened meanwhile, the hint button's, is
    // closed). The ready dish opens no page: the plate is the cook's lesson,
    // a balloon that leaves the ready-dish hint to her.
    const THolder<CZacaz> order = m_game->GetPanel().GetSelected();
    for (int step = 0; step < order->Rules().GetStepCount(); ++step) {
        const THolder<CCookObject> object = Object(order->Rules().GetIngredient(step).objectName);
        ASSERT_TRUE(PlayUntil([&] {
            ClosePage();
            return object->IsUsable() && object->IsActive() &&
                   (order->Rules().NextStepForSupplier(object->GetName()) == step ||
                    order->Rules().StepForSupplier(object->GetName()) == step);
        }));
        Click(PointOn(object));
    }
    ASSERT_TRUE(PlayUntil([&] {
        ClosePage();
        return order->Rules().IsReadyToServe() && m_game->GetPlate()->IsFinished();
    }));
    EXPECT_TRUE(PagesOver(50).empty());
    EXPECT_TRUE(GetHintTable()->IsPending(kReadyDishHint));
    Click(PlatePoint());
    ASSERT_TRUE(order->Rules().IsBeingServed());

    // Paid: the star bar's page.
    ASSERT_TRUE(PlayUntil([&] {
        if (PageOpen() && GetHintPopup()->GetCurrent() != FieldHints::kHintStars)
            ClosePage();
        return PageOpen();
    }));
    EXPECT_GT(m_game->GetMoney(), 0);
    page = TakePage();
    EXPECT_EQ(page.hint, FieldHints::kHintStars);
    EXPECT_EQ(page.target.Get(), m_game->GetLevelProgress().Get());

    // The day ends: the clock's page once the orders close.
    ASSERT_TRUE(PlayUntil(
        [&] {
            if (PageOpen() && GetHintPopup()->GetCurrent() != FieldHints::kHintClosing)
                ClosePage();
            return PageOpen();
        },
        3000, 100.0f));
    EXPECT_TRUE(m_game->GetClock().AreOrdersClosed());
    page = TakePage();
    EXPECT_EQ(page.hint, FieldHints::kHintClosing);
    EXPECT_EQ(page.target.Get(), m_game->GetClockSegment().Get());
    for (const int hint : {Hints::kWelcome, Hints::kStars, Hints::kClosingTime})
        EXPECT_FALSE(GetPlayers()->GetHintFlag(hint)) << hint;
    // The lesson leaves the cooking book's flag alone.
    EXPECT_TRUE(GetPlayers()->GetHintFlag(Hints::kCookingBook));
}

// A player who opens the cooking book before the end of the first level has
// the book's hint used up, and still meets the closing-time lesson once the
// orders close.
TEST_F(FieldHintsPlayTest, TheClosingLessonStillComesAfterTheBookWasOpened)
{
    SeenAllBut({Hints::kClosingTime, CCookingBookScreen::kHintIndex});
    // What opening the book does to the player's hints.
    GetHintTable()->UseUp(CCookingBookScreen::kHintIndex);
    ASSERT_FALSE(GetPlayers()->GetHintFlag(CCookingBookScreen::kHintIndex));
    StartPlaying(1);
    ASSERT_TRUE(PlayUntil([&] { return PageOpen(); }, 3000, 100.0f));
    EXPECT_TRUE(m_game->GetClock().AreOrdersClosed());
    const Page page = TakePage();
    EXPECT_EQ(page.hint, FieldHints::kHintClosing);
    EXPECT_EQ(page.target.Get(), m_game->GetClockSegment().Get());
    EXPECT_FALSE(GetPlayers()->GetHintFlag(Hints::kClosingTime));
}

// The hints a level uses up are cleared in the player's record itself: the
// save file keeps them, and the kitchen sees them used up once the file is
// read back into a fresh players table.
TEST_F(FieldHintsPlayTest, TheHintsUsedUpInPlayAreWhatTheSaveKeeps)
{
    StartPlaying(1);
    for (int page = 0; page < 2; ++page) {
        ASSERT_TRUE(PlayUntil([&] { return PageOpen(); }, 500)) << page;
        TakePage();
    }
    std::vector<int> usedUp;
    for (int i = 0; i < HintTable::kCount; ++i) {
        EXPECT_EQ(GetHintTable()->IsPending(i), GetPlayers()->GetHintFlag(i)) << i;
        if (!GetHintTable()->IsPending(i))
            usedUp.push_back(i);
    }
    // The pages' two (the first order only boils; the stove's page waits).
    EXPECT_EQ(usedUp, (std::vector<int>{Hints::kWelcome, Hints::kSaucepan}));

    GF::CMemoryOutputStream out;
    ASSERT_TRUE(WriteSaveBlock(*GetPlayers(), out));
    ReleasePlayers();
    GF::CMemoryInputStream in(out.GetBytes());
    ASSERT_TRUE(ReadSaveBlock(*GetPlayers(), in));
    std::vector<int> readBack;
    for (int i = 0; i < HintTable::kCount; ++i)
        if (!GetHintTable()->IsPending(i))
            readBack.push_back(i);
    EXPECT_EQ(readBack, usedUp);
}

// Each field keeps its own hint state: the page one field opened does not
// hold back another field's first page, and one field's end does not take
// away the balloon the other's cook shows.
TEST_F(FieldHintsPlayTest, TwoFieldsKeepTheirOwnPagePacingAndBalloons)
{
    StartField(1);
    const THolder<CGameField> other = CreateGameField(THolder<IScene>(m_scene));
    other->SetHintTable(GetHintTable());
    ASSERT_TRUE(other->LoadLevel(LevelRecord(1), 1));

    ASSERT_TRUE(m_game->Hints()->ShowHint(FieldHints::kHintWelcome, TAnimationPtr()));
    ClosePage();
    // The first field waits out its gap between pages; the other has shown
    // none yet.
    EXPECT_FALSE(m_game->Hints()->ShowHint(FieldHints::kHintStars, TAnimationPtr()));
    EXPECT_TRUE(GetHintTable()->IsPending(FieldHints::kHintStars));
    EXPECT_TRUE(other->Hints()->ShowHint(FieldHints::kHintStars, TAnimationPtr()));
    EXPECT_EQ(TakePage().hint, FieldHints::kHintStars);

    other->Hints()->Notify(FieldHints::Event::WrongClick, static_cast<int>(FieldHints::WrongClick::NotNeeded));
    const TAnimationPtr balloon = other->Hints()->GetTutorial().GetBalloon();
    ASSERT_TRUE(balloon);
    m_game->DetachInterface();
    m_game.Reset();
    EXPECT_EQ(other->Hints()->GetTutorial().GetBalloon().Get(), balloon.Get());
    other->DetachInterface();
    EXPECT_FALSE(other->Hints()->GetTutorial().GetBalloon());
}

// A field reads and uses up the flags of the hint table it is given, not the
// process-wide one. With no player current each table answers from its own
// flags, and the two disagree on every hint.
TEST_F(FieldHintsPlayTest, AFieldShowsThePagesOfTheTableItIsGiven)
{
    struct NoPlayer {
        NoPlayer() { InstallCurrentPlayer(nullptr); }
        ~NoPlayer() { InstallCurrentPlayer(GetPlayers().Get()); }
    } noPlayer;
    const THolder<HintTable> global = GetHintTable();
    const THolder<HintTable> given(new HintTable());
    for (int i = 0; i < HintTable::kCount; ++i) {
        global->Find(i)->guestPending = false;
        given->Find(i)->guestPending = i == FieldHints::kHintWelcome;
    }
    StartField(1);
    m_game->SetHintTable(given);
    ASSERT_TRUE(PlayUntil([&] { return m_game->GetInputState() == CGameField::InputState::Ready; }));
    ASSERT_TRUE(PlayUntil([&] { return PageOpen(); }, 100));
    EXPECT_EQ(TakePage().hint, FieldHints::kHintWelcome);
    EXPECT_FALSE(given->IsPending(FieldHints::kHintWelcome));
    // Every hint pending in the process-wide table: the field, whose table
    // has none left, shows none (the welcome would open at once).
    for (int i = 0; i < HintTable::kCount; ++i)
        global->Find(i)->guestPending = true;
    EXPECT_TRUE(PagesOver(50).empty());
    for (int i = 0; i < HintTable::kCount; ++i)
        EXPECT_TRUE(global->IsPending(i)) << i;
}

// The hint button fills while a cooked dish waits at the plate: no page
// opens over the dish, and the button's page is not lost; it opens once the
// dish has been served.
TEST_F(FieldHintsPlayTest, TheHintButtonsPageWaitsForTheDishToBeServed)
{
    SeenAllBut({FieldHints::kHintButton});
    StartPlaying(1);
    ASSERT_NO_FATAL_FAILURE(CookSelectedOrderSteps());
    ASSERT_LT(m_game->GetHintCharge(), CHintCharge::kFullMs) << "the button filled before the dish was ready";
    ASSERT_TRUE(PlayUntil([&] { return PageOpen() || m_game->GetHintCharge() >= CHintCharge::kFullMs; }));
    EXPECT_TRUE(PagesOver(100).empty());
    ASSERT_TRUE(m_game->GetPanel().GetSelected()->Rules().IsReadyToServe());
    EXPECT_TRUE(GetHintTable()->IsPending(FieldHints::kHintButton));

    Click(PlatePoint());
    ASSERT_TRUE(PlayUntil([&] { return PageOpen(); }, 500));
    EXPECT_EQ(TakePage().hint, FieldHints::kHintButton);
    EXPECT_FALSE(GetHintTable()->IsPending(FieldHints::kHintButton));
}

TEST_F(FieldHintsPlayTest, EachDevicesPageOpensAtItOnceAndNotWhenUsedBefore)
{
    struct Case {
        int level;
        const char* device;
        int hint;
    };
    // Each level's first order uses another device: the page waits for the
    // order that needs its device.
    for (const Case& c : {Case{6, "Devices.griddle", 15}, Case{7, "Devices.electric_stove_6", 16},
                          Case{20, "Devices.mixer", 17}}) {
        SCOPED_TRACE(c.device);
        SeenAllBut({c.hint});
        StartPlaying(c.level);
        ASSERT_FALSE(m_game->AnOrderNeeds(c.device));
        ASSERT_TRUE(PlayUntil([&] { return PageOpen(); }, 2000));
        EXPECT_TRUE(m_game->AnOrderNeeds(c.device));
        const Page page = TakePage();
        EXPECT_EQ(page.hint, c.hint);
        EXPECT_EQ(page.target.Get(), Object(c.device)->GetAnimation().Get());
        EXPECT_TRUE(PagesOver(100).empty());
        m_game->DetachInterface();
        m_game.Reset();
    }

    // A field that loads another level offers the pages of that level's
    // devices, found among its own objects: level 20's kitchen has no
    // griddle and is laid out otherwise.
    SeenAllBut({15});
    StartPlaying(20);
    Play(2);
    ASSERT_FALSE(PageOpen());
    ASSERT_TRUE(m_game->LoadLevel(LevelRecord(6), 6));
    m_game->PrepareScene(m_kitchen);
    ASSERT_TRUE(PlayUntil([&] { return PageOpen(); }, 2000));
    const Page page = TakePage();
    EXPECT_EQ(page.hint, 15);
    EXPECT_EQ(page.target.Get(), Object("Devices.griddle")->GetAnimation().Get());
    m_game->DetachInterface();
    m_game.Reset();

    // A player who has used the griddle already never gets its page.
    SeenAllBut({15});
    GetHintTable()->ClearHint("Devices.griddle");
    StartPlaying(6);
    EXPECT_TRUE(PagesOver(100).empty());
}

}  // namespace
