// List box, slider and radio group: scrolling and selection, drags, steps
// and bounds, radio selection.
#include <limits>
#include <utility>

#include <gtest/gtest.h>

#include "framework/ui/CheckBox.h"
#include "framework/ui/ListBox.h"
#include "framework/ui/RadioGroup.h"
#include "framework/ui/ScreenAbstract.h"
#include "framework/ui/Slider.h"
#include "tests/ui/controls/ControlFakes.h"

namespace {

using namespace GF;
using namespace GF::Eng;
using namespace uifakes;

// A slider item whose part "all" carries the thumb 100 pixels along x (or
// y) from 100: frame t puts the thumb at 100 + t.
struct SliderItem {
    // The slider's layout item. Its end time of 100 makes frames 0–100 the track.
    THolder<FakeAnim> item;
    // The "_cursor" child moved by each shown frame; its transform is the thumb position the tests
    // read.
    THolder<FakeAnim> thumb;

    // Builds the item and its thumb. Showing frame t puts the thumb at 100 + t on the axis of
    // travel, and playing "all" puts it back at 100. With 0–100 as the range, value 30 therefore
    // lands the thumb at 130.
    SliderItem(Layout& layout, const std::string& name, bool horizontal, TRect<int> rect)
    {
        item = layout.AddItem(name, rect);
        item->endTime = 100.0f;
        thumb = MakeAnim();
        thumb->transform.x = horizontal ? 100.0f : 0.0f;
        thumb->transform.y = horizontal ? 0.0f : 100.0f;
        Layout::AddChild(item, "_cursor", THolder<IAnimation>(thumb));
        FakeAnim* t = thumb.Get();
        // Writes only the coordinate along the axis of travel; the other one keeps its initial 0.
        auto place = [t, horizontal](float at) {
            (horizontal ? t->transform.x : t->transform.y) = 100.0f + at;
        };
        item->onShowFrame = place;
        item->onPlay = [place](const std::string& part) {
            if (part == "all")
                place(0.0f);
        };
    }
};

// Fixture with a list item 90 pixels tall holding three rows, which gives rows of 30 pixels, and a
// vertical slider item named after the list with "_slider".
class ListBoxTest : public ControlTest {
protected:
    ListBoxTest()
    {
        listItem = layout.AddItem("players", {0, 0, 200, 90});
        for (int n = 1; n <= 3; ++n) {
            rows.push_back(MakeAnim());
            Layout::AddChild(listItem, "_text_" + std::to_string(n), THolder<IAnimation>(rows.back()));
        }
        slider = std::make_unique<SliderItem>(layout, "players_slider", false, TRect<int>{210, 0, 220, 90});
        AddLayout("list", layout.root);
        screen = THolder<CScreenAbstract>(new CScreenAbstract());
        screen->Init("test.list", new RecordingScene(), nullptr);
        list = screen->CreateListBox("players", true);
        list->GetSelectionDelegates().Add(CreateDelegate(this, &ListBoxTest::OnSelection));
        list->GetScrollDelegates().Add(CreateDelegate(this, &ListBoxTest::OnScroll));
        // Lays out the rectangle that the click tests map to rows: y / 30 picks the row.
        list->UpdateRect();
    }
    void Fill(int count)
    {
        // Items are single letters "a", "b", … in order, so item i reads as the i-th letter.
        for (int i = 0; i < count; ++i)
            list->AddItem(std::u16string(1, static_cast<char16_t>(u'a' + i)));
    }
    // Row r shows this text, or "" when hidden.
    std::u16string Row(int r)
    {
        // A row whose children are hidden counts as empty, whatever text it last held.
        return rows[static_cast<size_t>(r)]->childrenVisible ? rows[static_cast<size_t>(r)]->texts["_text"]
                                                              : std::u16string();
    }

public:
    void OnSelection(THolder<CBaseControl>) { ++selections; }
    void OnScroll(THolder<CBaseControl>) { ++scrolls; }

protected:
    Layout layout;
    THolder<FakeAnim> listItem;
    std::vector<THolder<FakeAnim>> rows;
    std::unique_ptr<SliderItem> slider;
    THolder<CScreenAbstract> screen;
    THolder<CListBoxControl> list;
    int selections = 0;
    int scrolls = 0;
};

TEST_F(ListBoxTest, RowsAreNumberedAndTheFirstRowStartsSelected)
{
    EXPECT_EQ(list->GetRowCount(), 3);
    EXPECT_EQ(list->GetRowHeight(), 30);
    EXPECT_EQ(rows[0]->Last(), "_selected");
    // Row labels are the 1-based number padded to two characters, then ". " and the item: 0 gives
    // " 1.", 11 gives "12.".
    EXPECT_EQ(CListBoxControl::RowText(0, u"Ann"), u" 1. Ann");
    EXPECT_EQ(CListBoxControl::RowText(11, u"x"), u"12. x");
    ASSERT_TRUE(list->GetSlider());
    EXPECT_EQ(list->GetSlider()->GetName(), "players_slider");
    EXPECT_FALSE(list->GetSlider()->IsHorizontal());
}

// With two items in three rows the third row is hidden, and the slider is hidden because nothing
// scrolls. FindItem returns an index, or -1 when the text is absent.
TEST_F(ListBoxTest, FewItemsHideTheSliderAndTheSpareRow)
{
    Fill(2);
    EXPECT_EQ(Row(0), u" 1. a");
    EXPECT_EQ(Row(1), u" 2. b");
    EXPECT_EQ(Row(2), u"");
    EXPECT_FALSE(list->GetSlider()->IsVisible());
    EXPECT_EQ(list->FindItem(u"b"), 1);
    EXPECT_EQ(list->FindItem(u"z"), -1);
}

TEST_F(ListBoxTest, DisablingTheListDisablesItsSlider)
{
    Fill(5);
    ASSERT_TRUE(list->GetSlider());
    for (bool enabled : {false, true, false}) {
        list->SetEnabled(enabled);
        EXPECT_EQ(list->GetSlider()->IsEnabled(), enabled);
    }
}

// The 100-frame track is split over the 5 - 3 = 2 scroll positions, giving 50 per position.
// Selecting item 4 aims at top 3, which is clamped to 2; the highlight lands on row 4 - 2 = 2, and
// the slider reads 2 × 50 = 100.
TEST_F(ListBoxTest, SelectingBeyondThePageScrollsToTheLastFullPage)
{
    Fill(5);
    EXPECT_TRUE(list->GetSlider()->IsVisible());
    EXPECT_EQ(list->GetSlider()->GetStep(), 50);  // 100 / (5 - 3)
    list->SetSelected(4);
    EXPECT_EQ(list->GetTopIndex(), 2);  // page 3 clamped to 5 - 3
    EXPECT_EQ(Row(0), u" 3. c");
    EXPECT_EQ(Row(2), u" 5. e");
    EXPECT_EQ(list->GetHighlightedRow(), 2);
    EXPECT_EQ(rows[2]->Last(), "_selected");
    EXPECT_EQ(rows[0]->Last(), "_unselected");
    EXPECT_EQ(list->GetSlider()->GetValue(), 100);
    EXPECT_EQ(selections, 1);
    // Reselecting the current item, index 7 past the end, and -1 all leave the selection and the
    // event count as they were.
    list->SetSelected(4);
    list->SetSelected(7);
    list->SetSelected(-1);
    EXPECT_EQ(selections, 1);
}

TEST_F(ListBoxTest, SliderScrollsTheRowsAndTheHighlightFollows)
{
    Fill(5);
    THolder<CSliderControl> s = list->GetSlider();
    s->Update(16.0f);  // laid out
    // Value 100 / step 50 puts the top at 2. The highlight row is selection minus top, 0 - 2 = -2:
    // it lies above the visible rows.
    s->SetValue(100, false);
    EXPECT_EQ(list->GetTopIndex(), 2);
    EXPECT_EQ(Row(0), u" 3. c");
    EXPECT_EQ(scrolls, 1);
    EXPECT_EQ(list->GetHighlightedRow(), -2);  // item 0 is above the rows
    s->SetValue(50, false);
    EXPECT_EQ(list->GetTopIndex(), 1);
    EXPECT_EQ(list->GetHighlightedRow(), -1);
    // 60 / 50 is still 1, so the top does not move and no scroll is reported. The three reported
    // scrolls come from 100, 50 and 0.
    s->SetValue(60, false);  // the same page: no scroll
    EXPECT_EQ(list->GetTopIndex(), 1);
    s->SetValue(0, false);
    EXPECT_EQ(list->GetHighlightedRow(), 0);
    EXPECT_EQ(rows[0]->Last(), "_selected");
    EXPECT_EQ(scrolls, 3);
}

// Ten items in rows of three: a selection shows the page of three that holds
// it, and the slider set to that page (3 of 7, which its whole steps can only
// come near) does not scroll the rows back.
TEST_F(ListBoxTest, SelectingShowsItsPageWhichTheSliderKeeps)
{
    Fill(10);
    list->GetSlider()->Update(16.0f);  // laid out: its moves are reported
    // Item 4 sits in the page that starts at 3 (4 / 3 × 3). The step is 100 / 7, taken whole as
    // 14, so the slider reads 3 × 14 = 42. Reading 42 back gives 42 / 14 = 3, the same top, so no
    // scroll is reported.
    list->SetSelected(4);
    EXPECT_EQ(list->GetTopIndex(), 3);
    EXPECT_EQ(Row(0), u" 4. d");
    EXPECT_EQ(list->GetHighlightedRow(), 1);
    EXPECT_EQ(rows[1]->Last(), "_selected");
    EXPECT_EQ(list->GetSlider()->GetValue(), 42);
    EXPECT_EQ(scrolls, 0);

    // Past the last item there is nothing to select.
    list->SetSelected(10);
    EXPECT_EQ(list->GetSelected(), 4);
    EXPECT_EQ(selections, 1);
}

TEST_F(ListBoxTest, EveryItemOfAFullPageIsShown)
{
    // Three items exactly fill the three rows: all are shown and there is nothing to scroll.
    Fill(3);
    EXPECT_EQ(Row(0), u" 1. a");
    EXPECT_EQ(Row(1), u" 2. b");
    EXPECT_EQ(Row(2), u" 3. c");
    EXPECT_FALSE(list->GetSlider()->IsVisible());
}

TEST_F(ListBoxTest, AHiddenListShowsNoSlider)
{
    // Hidden first, the list keeps its slider hidden even once it holds more items than rows.
    list->SetVisible(false);
    Fill(5);
    EXPECT_FALSE(list->GetSlider()->IsVisible());
}

// A row without an item under the click (the list is shorter than its rows)
// selects nothing.
TEST_F(ListBoxTest, AClickOnAnEmptyRowSelectsNothing)
{
    Fill(2);
    // y 75 falls in row 2, which holds no item when the list has two; the selection stays on item
    // 0 and no event is raised.
    list->OnClick(THolder<CBaseControl>(list), {10, 75}, 0);
    EXPECT_EQ(list->GetSelected(), 0);
    EXPECT_EQ(selections, 0);
    EXPECT_EQ(rows[2]->Last(), "_unselected");
}

TEST_F(ListBoxTest, RemovingTheSelectedItemSelectsTheOneBeforeIt)
{
    Fill(3);
    list->SetSelected(1);
    // Removing the selected item 1 moves the selection to item 0, "a", and the highlight to row 0.
    list->RemoveItem(1);
    ASSERT_NE(list->GetItem(list->GetSelected()), nullptr);
    EXPECT_EQ(*list->GetItem(list->GetSelected()), u"a");
    EXPECT_EQ(rows[0]->Last(), "_selected");
}

TEST_F(ListBoxTest, ClickSelectsTheRowUnderThePoint)
{
    Fill(5);
    // y 65 / 30 gives row 2, which is item 2 while the top is 0. y 70 falls in the same row and
    // raises no second event.
    list->OnClick(THolder<CBaseControl>(list), {10, 65}, 0);
    EXPECT_EQ(list->GetSelected(), 2);
    EXPECT_EQ(selections, 1);
    list->OnClick(THolder<CBaseControl>(list), {10, 70}, 0);  // same row: no event
    EXPECT_EQ(selections, 1);
    list->RemoveItem(4);
    list->RemoveItem(3);
    // After two removals three items remain and the selection stays at 2.
    list->OnClick(THolder<CBaseControl>(list), {10, 89}, 0);  // below the last item
    EXPECT_EQ(list->GetSelected(), 2);
}

TEST_F(ListBoxTest, RemovingItemsKeepsTheSelectionOnTheSameItem)
{
    Fill(3);
    list->SetSelected(2);  // "c"
    selections = 0;
    // Removing an item before the selection shifts the index from 2 to 1, so it stays on "c" and
    // raises no event.
    list->RemoveItem(0);
    EXPECT_EQ(*list->GetItem(list->GetSelected()), u"c");
    EXPECT_EQ(rows[1]->Last(), "_selected");
    EXPECT_EQ(selections, 0);

    list->RemoveItem(1);  // the selected "c": the one before it
    EXPECT_EQ(list->GetSelected(), 0);
    EXPECT_EQ(*list->GetItem(0), u"b");
    EXPECT_EQ(selections, 1);

    list->RemoveItem(0);  // the first and only: clamped to 0 in an empty list
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_EQ(list->GetSelected(), 0);
    // On an empty list, removing index 0 or -1 is ignored and GetItem returns null.
    list->RemoveItem(0);
    list->RemoveItem(-1);
    EXPECT_EQ(list->GetItem(0), nullptr);
}

TEST_F(ListBoxTest, ClearHidesEveryRow)
{
    Fill(5);
    list->SetSelected(3);
    // Clear resets both the selection and the top to 0 and hides every row and the slider.
    list->Clear();
    EXPECT_EQ(list->GetSelected(), 0);
    EXPECT_EQ(list->GetTopIndex(), 0);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(Row(r), u"");
    EXPECT_FALSE(list->GetSlider()->IsVisible());
    // The highlight went back to the first row with the selection: rows
    // filled again show only the first one as selected.
    EXPECT_EQ(rows[1]->Last(), "_unselected");
    EXPECT_EQ(rows[0]->Last(), "_selected");
    Fill(3);
    list->SetSelected(1);
    EXPECT_EQ(rows[0]->Last(), "_unselected");
    EXPECT_EQ(rows[1]->Last(), "_selected");
    EXPECT_EQ(rows[2]->Last(), "_unselected");
}

// At the last page (top 2), row 0 is clicked to select item 2. Removing item 4 leaves four items,
// so the top is clamped to 4 - 3 = 1 and item 2 moves to row 2 - 1 = 1, where the highlight
// follows.
TEST_F(ListBoxTest, RemovingAnItemAfterTheSelectionThatScrollsMovesTheHighlight)
{
    Fill(5);
    list->SetSelected(4);  // the last page: items 2 to 4
    ASSERT_EQ(list->GetTopIndex(), 2);
    list->OnClick(THolder<CBaseControl>(list), {10, 10}, 0);  // row 0: item 2
    ASSERT_EQ(list->GetSelected(), 2);
    list->RemoveItem(4);  // the page moves up by one: item 2 is in row 1
    EXPECT_EQ(list->GetTopIndex(), 1);
    EXPECT_EQ(list->GetSelected(), 2);
    EXPECT_EQ(Row(1), u" 3. c");
    EXPECT_EQ(rows[0]->Last(), "_unselected");
    EXPECT_EQ(rows[1]->Last(), "_selected");
    EXPECT_EQ(list->GetHighlightedRow(), 1);
}

class SliderTest : public ControlTest {
protected:
    // Each call builds a horizontal slider "vol" whose thumb runs from x 100 to 200. With arrows,
    // "vol_up" (x 60–80) becomes the decrement button and "vol_down" (x 220–240) the increment.
    // Tests that call it more than once destroy the screen between calls.
    THolder<CSliderControl> Make(int value, int minimum, int maximum, bool arrows = false)
    {
        Layout layout;
        item = std::make_unique<SliderItem>(layout, "vol", true, TRect<int>{95, 90, 205, 110});
        if (arrows) {
            layout.AddItem("vol_up", {60, 90, 80, 110});
            layout.AddItem("vol_down", {220, 90, 240, 110});
        }
        AddLayout("slider", layout.root);
        screen = THolder<CScreenAbstract>(new CScreenAbstract());
        screen->Init("test.slider", new RecordingScene(), nullptr);
        THolder<CSliderControl> s = screen->CreateSlider("vol", value, minimum, maximum, true);
        s->GetValueDelegates().Add(CreateDelegate(this, &SliderTest::OnValue));
        return s;
    }
    float ThumbX() const { return item->thumb->transform.x; }
    // The thumb's box follows it: 10 pixels wide around its x.
    void BoxThumb()
    {
        const int x = static_cast<int>(ThumbX());
        item->thumb->rect = {x - 5, 95, x + 5, 105};
    }

public:
    void OnValue(THolder<CBaseControl>) { ++values; }

protected:
    std::unique_ptr<SliderItem> item;
    THolder<CScreenAbstract> screen;
    int values = 0;
};

TEST_F(SliderTest, FactoryOrdersAndWidensTheBounds)
{
    const struct {
        int minimum, maximum, lo, hi;
    } cases[] = {{10, 0, 0, 10}, {5, 5, 5, 6}, {9, 3, 3, 9}, {0, 100, 0, 100}};
    for (const auto& c : cases) {
        THolder<CSliderControl> s = Make(0, c.minimum, c.maximum);
        EXPECT_EQ(s->GetMinimum(), c.lo);
        EXPECT_EQ(s->GetMaximum(), c.hi);
        EXPECT_EQ(s->GetValue(), c.lo);  // 0 clamped into the range
        screen->Destroy();
    }
}

TEST_F(SliderTest, ValuesAreClampedAndPlaceTheThumb)
{
    THolder<CSliderControl> s = Make(30, 0, 100);
    // Before the first Update the control is not laid out: it has asked for frame 30 but has not
    // yet placed the thumb.
    EXPECT_FALSE(s->IsLaidOut());
    EXPECT_FLOAT_EQ(item->item->frames.back(), 30.0f);  // animate mode
    s->Update(16.0f);
    EXPECT_TRUE(s->IsLaidOut());
    EXPECT_FLOAT_EQ(ThumbX(), 130.0f);
    values = 0;
    // 150 is clamped to 100 (thumb at 200) and -5 to 0 (thumb at 100); each change is reported
    // once, two in total.
    s->SetValue(150, false);
    EXPECT_EQ(s->GetValue(), 100);
    EXPECT_FLOAT_EQ(ThumbX(), 200.0f);
    s->SetValue(-5, false);
    EXPECT_EQ(s->GetValue(), 0);
    EXPECT_FLOAT_EQ(ThumbX(), 100.0f);
    EXPECT_EQ(values, 2);
}

TEST_F(SliderTest, NonZeroMinimumSpansTheWholeTrack)
{
    // The thumb spans the range from its minimum: (100 - 50) / (150 - 50) of the 100-pixel track
    // puts value 100 at x 150.
    THolder<CSliderControl> s = Make(100, 50, 150);
    s->Update(16.0f);
    EXPECT_FLOAT_EQ(ThumbX(), 150.0f);  // the middle
    s->SetValue(150, false);
    EXPECT_FLOAT_EQ(ThumbX(), 200.0f);
    EXPECT_EQ(s->ThumbToValue(), 150);
    s->SetValue(50, false);
    EXPECT_FLOAT_EQ(ThumbX(), 100.0f);
    EXPECT_EQ(s->ThumbToValue(), 50);
}

TEST_F(SliderTest, BoundsAtTheEndsOfTheIntRangeDoNotOverflow)
{
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    // Equal bounds at INT_MAX cannot widen upwards, so they widen downwards to INT_MAX - 1.
    THolder<CSliderControl> top = Make(kMax, kMax, kMax);
    EXPECT_EQ(top->GetMinimum(), kMax - 1);
    EXPECT_EQ(top->GetMaximum(), kMax);
    screen->Destroy();

    // With bounds INT_MIN to INT_MAX the ends still map to x 200 and x 100, and back again. An
    // arrow pressed at a bound leaves the value there.
    THolder<CSliderControl> s = Make(kMax, kMin, kMax, true);
    s->Update(16.0f);
    EXPECT_FLOAT_EQ(ThumbX(), 200.0f);
    EXPECT_EQ(s->ThumbToValue(), kMax);
    s->GetIncrementButton()->OnClick(THolder<CBaseControl>(s->GetIncrementButton()), {0, 0}, 0);
    EXPECT_EQ(s->GetValue(), kMax);
    s->SetValue(kMin, false);
    EXPECT_FLOAT_EQ(ThumbX(), 100.0f);
    EXPECT_EQ(s->ThumbToValue(), kMin);
    s->GetDecrementButton()->OnClick(THolder<CBaseControl>(s->GetDecrementButton()), {0, 0}, 0);
    EXPECT_EQ(s->GetValue(), kMin);
    screen->Destroy();
}

TEST_F(SliderTest, DraggingHoldsTheThumbOnTheTrackAndReportsEveryFrame)
{
    THolder<CSliderControl> s = Make(50, 0, 100);
    s->Update(16.0f);
    BoxThumb();
    // The thumb at value 50 sits at x 150, so pressing at 150 grabs it.
    MoveMouse(150, 100);
    s->Update(16.0f);  // over
    SetLeft(true);
    s->Update(16.0f);  // down on the thumb: grabbed
    ASSERT_TRUE(s->IsDragging());
    values = 0;
    const struct {
        int mouseX;
        float thumbX;
        int value;
    } steps[] = {{160, 160.0f, 60}, {400, 200.0f, 100}, {-50, 100.0f, 0}, {125, 125.0f, 25}};
    for (const auto& step : steps) {
        MoveMouse(step.mouseX, 100);
        s->Update(16.0f);
        EXPECT_FLOAT_EQ(ThumbX(), step.thumbX) << step.mouseX;
        EXPECT_EQ(s->GetValue(), step.value) << step.mouseX;
    }
    // Four moved frames give four reports.
    EXPECT_EQ(values, 4);  // once a frame, silent SetValue
    SetLeft(false);
    s->Update(16.0f);
    EXPECT_FALSE(s->IsDragging());
}

// A thumb taken off its centre keeps the pointer where it was taken; the
// value is the nearest step to where the thumb is dragged, and the thumb
// then stands on that step.
TEST_F(SliderTest, ADraggedThumbKeepsItsGripAndTakesTheNearestStep)
{
    const struct {
        const char* what;
        int maximum;
        int grabX, moveX;
        float thumbX;
        int value;
    } cases[] = {
        {"taken right of its centre", 100, 153, 163, 160.0f, 60},
        {"a step of ten pixels, past its middle", 10, 150, 157, 160.0f, 6},
        {"a step of ten pixels, short of its middle", 10, 150, 153, 150.0f, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        THolder<CSliderControl> s = Make(c.maximum / 2, 0, c.maximum);
        s->Update(16.0f);
        BoxThumb();
        MoveMouse(c.grabX, 100);
        s->Update(16.0f);
        SetLeft(true);
        s->Update(16.0f);
        ASSERT_TRUE(s->IsDragging());
        MoveMouse(c.moveX, 100);
        s->Update(16.0f);
        EXPECT_FLOAT_EQ(ThumbX(), c.thumbX);
        EXPECT_EQ(s->GetValue(), c.value);
        SetLeft(false);
        s->Update(16.0f);
        screen->Destroy();
    }
}

// A press at x 180, away from the thumb's box around x 100, moves the thumb there (value 80)
// without starting a drag, and the change is reported twice.
TEST_F(SliderTest, ClickOnTheTrackJumpsAndReportsTwice)
{
    THolder<CSliderControl> s = Make(0, 0, 100);
    s->Update(16.0f);
    BoxThumb();
    values = 0;
    MoveMouse(180, 100);
    s->Update(16.0f);
    SetLeft(true);
    s->Update(16.0f);
    EXPECT_FALSE(s->IsDragging());
    EXPECT_FLOAT_EQ(ThumbX(), 180.0f);
    EXPECT_EQ(s->GetValue(), 80);
    EXPECT_EQ(values, 2);
}

TEST_F(SliderTest, HidingOrDisablingEndsADragWithOneReport)
{
    for (bool hide : {true, false}) {
        THolder<CSliderControl> s = Make(50, 0, 100);
        s->Update(16.0f);
        BoxThumb();
        MoveMouse(150, 100);
        s->Update(16.0f);
        SetLeft(true);
        s->Update(16.0f);
        ASSERT_TRUE(s->IsDragging());
        values = 0;
        // Hiding or disabling mid-drag ends the drag, and the value is reported exactly once.
        if (hide)
            s->SetVisible(false);
        else
            s->SetEnabled(false);
        EXPECT_FALSE(s->IsDragging());
        EXPECT_EQ(values, 1);
        SetLeft(false);
        screen->Destroy();
    }
}

TEST_F(SliderTest, EnabledFlagPlaysTheItemFromItsLookRange)
{
    THolder<CSliderControl> s = Make(50, 0, 100);
    s->Update(16.0f);
    // Without object data the item has no "_enabled" or "_disabled" range, so changing the flag
    // plays nothing.
    s->SetEnabled(false);  // an item without a description: nothing
    EXPECT_TRUE(item->item->playedFrom.empty());
    s->SetEnabled(true);

    THolder<FakeLayoutData> data(new FakeLayoutData());
    data->AddPart("_enabled", 10.0f, 20.0f);
    data->AddPart("_disabled", 30.0f, 40.0f);
    item->item->objectData = data;
    // With both parts described, each change plays from the start of the matching range: 30 when
    // disabled, 10 when enabled, three plays in all.
    for (const auto& [enabled, start] : {std::pair{false, 30.0f}, {true, 10.0f}, {false, 30.0f}}) {
        s->SetEnabled(enabled);
        ASSERT_FALSE(item->item->playedFrom.empty());
        EXPECT_FLOAT_EQ(item->item->playedFrom.back(), start) << enabled;
    }
    EXPECT_EQ(item->item->playedFrom.size(), 3u);
}

TEST_F(SliderTest, ArrowButtonsStepAndFollowTheBounds)
{
    THolder<CSliderControl> s = Make(0, 0, 100, true);
    s->Update(16.0f);
    ASSERT_TRUE(s->GetDecrementButton());
    ASSERT_TRUE(s->GetIncrementButton());
    EXPECT_EQ(s->GetDecrementButton()->GetName(), "vol_up");
    // At the minimum value the decrement arrow is disabled and the increment arrow enabled.
    EXPECT_FALSE(s->GetDecrementButton()->IsEnabled());
    EXPECT_TRUE(s->GetIncrementButton()->IsEnabled());

    THolder<CButtonControl> more = s->GetIncrementButton();
    // A hover, press and release on "vol_down" at x 230 raises the value from 0 to 10.
    MoveMouse(230, 100);
    more->Update(16.0f);
    SetLeft(true);
    more->Update(16.0f);
    SetLeft(false);
    more->Update(16.0f);
    EXPECT_EQ(s->GetValue(), 10);
    // The arrows' enabled states are refreshed on the slider's Update: the decrement arrow comes
    // back at 10, and the increment arrow goes off at 100. Disabling the slider also disables its
    // arrows.
    s->Update(16.0f);
    EXPECT_TRUE(s->GetDecrementButton()->IsEnabled());
    s->SetValue(100, false);
    s->Update(16.0f);
    EXPECT_FALSE(s->GetIncrementButton()->IsEnabled());
    s->SetEnabled(false);
    EXPECT_FALSE(s->GetDecrementButton()->IsEnabled());
}

class RadioGroupTest : public ControlTest {
protected:
    // Three boxes "level_radio_1" to "_3" at x n×100 to n×100+20. The group is created with -1 and
    // starts with none checked.
    RadioGroupTest()
    {
        for (int n = 1; n <= 3; ++n)
            items.push_back(layout.AddItem("level_radio_" + std::to_string(n), {n * 100, 10, n * 100 + 20, 30}));
        AddLayout("radio", layout.root);
        screen = THolder<CScreenAbstract>(new CScreenAbstract());
        screen->Init("test.radio", new RecordingScene(), nullptr);
        group = screen->CreateRadioGroup("level", -1);
        group->GetSelectionDelegates().Add(CreateDelegate(this, &RadioGroupTest::OnSelection));
        for (const auto& box : group->GetItems())
            box->GetCheckDelegates().Add(CreateDelegate(this, &RadioGroupTest::OnCheck));
    }
    // Clicks one box through hover, press and release, then moves the pointer away and advances
    // 100 ms before the next click.
    void Click(int index)
    {
        THolder<CCheckBoxControl> box = group->GetItems()[static_cast<size_t>(index)];
        const TRect<int> r = box->GetRect();
        MoveMouse(r.left + 5, r.top + 5);
        box->Update(16.0f);
        SetLeft(true);
        box->Update(16.0f);
        SetLeft(false);
        box->Update(16.0f);
        MoveMouse(-100, -100);
        box->Update(100.0f);
    }
    // One character per box: 'x' checked, '-' unchecked.
    std::string Checks() const
    {
        std::string s;
        for (const auto& box : group->GetItems())
            s += box->IsChecked() ? 'x' : '-';
        return s;
    }

public:
    void OnSelection(THolder<CBaseControl>) { log.push_back("select"); }
    void OnCheck(THolder<CBaseControl> c) { log.push_back("check " + c->GetName()); }

protected:
    Layout layout;
    std::vector<THolder<FakeAnim>> items;
    THolder<CScreenAbstract> screen;
    THolder<CRadioGroupControl> group;
    std::vector<std::string> log;
};

TEST_F(RadioGroupTest, ButtonsAreFoundByNumberUncheckedWithTheirIndexAsTag)
{
    ASSERT_EQ(group->GetItemCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(group->GetItems()[static_cast<size_t>(i)]->GetName(), "level_radio_" + std::to_string(i + 1));
        EXPECT_EQ(group->GetItems()[static_cast<size_t>(i)]->GetTag(), i);
    }
    EXPECT_EQ(Checks(), "---");
    EXPECT_EQ(group->GetSelected(), -1);
    // The group's rectangle spans its boxes, from the first's left (100) to the last's right
    // (320).
    EXPECT_EQ(group->GetRect(), (TRect<int>{100, 10, 320, 30}));
    EXPECT_EQ(screen->GetControlCount(), 4);  // three boxes and the group
}

TEST_F(RadioGroupTest, SetSelectedMovesTheCheck)
{
    // Selecting checks the box, which reports first, and then the group reports the selection.
    // Selecting the same index again reports nothing.
    group->SetSelected(1);
    EXPECT_EQ(Checks(), "-x-");
    EXPECT_EQ(log, (std::vector<std::string>{"check level_radio_2", "select"}));
    log.clear();
    group->SetSelected(1);
    EXPECT_TRUE(log.empty());
    // Indices 3 and -2 are ignored.
    group->SetSelected(3);  // no such button
    EXPECT_EQ(group->GetSelected(), 1);
    group->SetSelected(-2);  // nor this
    EXPECT_EQ(group->GetSelected(), 1);
    // Selecting -1 unchecks box 2, which reports its change, and the group reports a selection.
    group->SetSelected(-1);
    EXPECT_EQ(Checks(), "---");
    EXPECT_EQ(group->GetSelected(), -1);
    EXPECT_EQ(log, (std::vector<std::string>{"check level_radio_2", "select"}));
}

TEST_F(RadioGroupTest, ClicksMoveTheSelectionAndReclickingKeepsIt)
{
    group->SetSelected(0);
    log.clear();
    // Moving the check from box 1 to box 2 reports box 2's check, then box 1's uncheck, then the
    // selection.
    Click(1);
    EXPECT_EQ(Checks(), "-x-");
    EXPECT_EQ(group->GetSelected(), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"check level_radio_2", "check level_radio_1", "select"}));
    log.clear();
    // Clicking the checked box again reports two check changes on box 2 and no selection; box 2
    // ends checked.
    Click(1);
    EXPECT_EQ(Checks(), "-x-");
    EXPECT_EQ(log, (std::vector<std::string>{"check level_radio_2", "check level_radio_2"}));
}

TEST_F(RadioGroupTest, HidingAndDisablingReachEveryButton)
{
    // Hiding and disabling the group reaches every box; the last item's children end up hidden.
    group->SetVisible(false);
    group->SetEnabled(false);
    for (const auto& box : group->GetItems()) {
        EXPECT_FALSE(box->IsVisible());
        EXPECT_FALSE(box->IsEnabled());
    }
    EXPECT_FALSE(items[2]->childrenVisible);
}

}  // namespace
