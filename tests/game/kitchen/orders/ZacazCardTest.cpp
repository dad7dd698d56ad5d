// The order card as the view of an order in the book, without a scene: the
// card reads its order's rules from the book and sends its commands there
// (the list it opens is the book's card's, drawn or not),
// an order whose card cannot be made leaves the book, and a detached card
// keeps its own copy of the rules, so that a book that moved on (the next
// level's orders) is neither read nor changed through it, its patience run
// only by frames of some time.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "game/kitchen/orders/Zacaz.h"
#include "game/kitchen/session/OrderBook.h"
#include "tests/support/LogCapture.h"

namespace {

// Two ingredients and a saucepan.
OrderBook Book()
{
    return OrderBook(
        [](const std::string& name) {
            if (name != "dish")
                return GF::THolder<CRecept>();
            GF::THolder<CRecept> recept(new CRecept());
            recept->name = name;
            for (const auto& [object, work] :
                 {std::pair<const char*, int>{"tomato", 0}, {"pasta", 0}, {"saucepan", 500}}) {
                RecipeIngredient step;
                step.objectName = object;
                step.workTime = work;
                recept->ingredients.push_back(step);
            }
            recept->price = 30;
            return recept;
        },
        1);
}

OrderRecord Record(const char* recipe = "dish")
{
    OrderRecord record;
    record.recipe = recipe;
    record.patienceA = 30;
    record.patienceB = 30;
    record.customer = 2;
    return record;
}

TEST(ZacazCardTest, AnOrderWhoseCardCannotBeMadeLeavesTheBook)
{
    OrderBook book = Book();
    EXPECT_FALSE(CreateZacaz(book, Record("nowhere"), nullptr, {}));
    EXPECT_EQ(book.Find(1), nullptr) << "no recipe: nothing released";
    EXPECT_FALSE(CreateZacaz(book, Record(), nullptr, {})) << "no scene: no card";
    ASSERT_NE(book.Find(1), nullptr);
    EXPECT_FALSE(book.IsActive(1));
}

// A record's patience time of none (either of them) is named in the log as
// the shortest patience is used instead.
TEST(ZacazCardTest, APatienceTimeOfNoneIsLogged)
{
    const struct {
        int open;
        int closed;
        bool logged;
    } cases[] = {{30, 30, false}, {0, 30, true}, {30, 0, true}, {-5, 30, true}, {30, -5, true}, {0, 0, true}};
    for (const auto& c : cases) {
        const LogCapture log;
        OrderBook book = Book();
        OrderRecord record = Record();
        record.patienceA = c.open;
        record.patienceB = c.closed;
        const GF::THolder<CZacaz> card(new CZacaz(&book, book.Place(record), record, nullptr, {}));
        EXPECT_EQ(log.Contains("patience time of 0 or less"), c.logged) << c.open << ", " << c.closed;
    }
}

TEST(ZacazCardTest, TheCardReadsItsOrderFromTheBookAndSendsItsCommandsThere)
{
    OrderBook book = Book();
    const int first = book.Release(Record());
    const int second = book.Release(Record());
    GF::THolder<CZacaz> card(new CZacaz(&book, second, Record(), nullptr, {}));
    EXPECT_EQ(card->GetId(), second);
    EXPECT_EQ(&card->Rules(), book.Find(second));

    card->Open();
    EXPECT_TRUE(book.Find(second)->IsOpen());
    EXPECT_EQ(book.Find(second)->GetCurrentStep(), 2) << "opening laid the steps out";
    EXPECT_FALSE(book.Find(first)->IsOpen()) << "only its own order";
    card->SetStepClaimed(0);
    card->SetStepDone(0);
    EXPECT_EQ(book.Find(second)->GetStepsDone(), 1);
    card->ShowStepIcon(true, 2);
    EXPECT_TRUE(book.Find(second)->IsBusy());
    card->ShowStepIcon(false, 2);
    card->AddClaimedStep();
    EXPECT_EQ(book.Find(second)->GetClaimedSteps(), 2);
    EXPECT_EQ(book.Find(first)->GetClaimedSteps(), 0);
    card->Close();
    EXPECT_FALSE(book.Find(second)->IsOpen());
    // The lines on view are the book's card's, laid out as it opened (a tab,
    // three steps, the delivery line), though a card without a scene draws
    // none of them: the rules read the book's.
    ASSERT_NE(book.FindCard(second), nullptr);
    EXPECT_EQ(book.FindCard(second)->GetLines().size(), 5u);
    EXPECT_EQ(card->GetAllLines().size(), 5u) << "a place kept for each line";
    for (const GF::TAnimationPtr& line : card->GetAllLines())
        EXPECT_FALSE(line);
    EXPECT_EQ(book.Find(second)->NextStepForSupplier("pasta"), 1);
    EXPECT_TRUE(book.FindCard(first)->GetLines().empty()) << "only its own order's card";

    GF::THolder<CZacaz> unknown(new CZacaz(&book, 9, Record(), nullptr, {}));
    EXPECT_EQ(unknown->Rules().GetStepCount(), 0) << "an order the book does not know";
}

TEST(ZacazCardTest, ADetachedCardKeepsItsOwnCopyOfTheRules)
{
    OrderBook book = Book();
    const int id = book.Release(Record());
    GF::THolder<CZacaz> card(new CZacaz(&book, id, Record(), nullptr, {}));
    card->SetStepClaimed(0);
    card->Detach();
    EXPECT_TRUE(card->IsDetached());
    EXPECT_EQ(card->Rules().GetClaimedSteps(), 1) << "what it had";

    // The book moves on (another level's order under the same id) ...
    book = Book();
    ASSERT_EQ(book.Release(Record()), id);
    EXPECT_EQ(card->Rules().GetClaimedSteps(), 1) << "not read through the card";
    // ... and an action that still holds the card changes only the copy.
    card->SetStepClaimed(1);
    card->AddClaimedStep();
    EXPECT_EQ(card->Rules().GetClaimedSteps(), 3);
    EXPECT_EQ(book.Find(id)->GetClaimedSteps(), 0);

    // A detached card's patience runs on the frames it is given; a frame of
    // no time (below zero, not a number, endless) runs none of it.
    OrderBook other = Book();
    GF::THolder<CZacaz> waiting(new CZacaz(&other, other.Place(Record()), Record(), nullptr, {}));
    waiting->Detach();
    waiting->Update(3000.0f);
    const float patience = waiting->Rules().GetPatience();
    const int shown = waiting->Rules().GetShownSegments();
    ASSERT_LT(patience, 1.0f);
    for (const float bad : {-3000.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()}) {
        waiting->Update(bad);
        ASSERT_EQ(waiting->Rules().GetPatience(), patience) << bad;
        EXPECT_EQ(waiting->Rules().GetShownSegments(), shown) << bad;
    }
    waiting->Update(3000.0f);
    EXPECT_LT(waiting->Rules().GetPatience(), patience);
}

}  // namespace
