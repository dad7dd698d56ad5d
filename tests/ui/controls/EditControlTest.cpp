// The edit control: character filters, maximum length, width refusal,
// editing keys, cursor placement by alignment, focus.
#include <gtest/gtest.h>

#include "framework/ui/EditControl.h"
#include "framework/ui/ScreenAbstract.h"
#include "tests/ui/controls/ControlFakes.h"

namespace {

using namespace GF;
using namespace GF::Eng;
using namespace uifakes;

class EditControlTest : public ControlTest {
protected:
    // An edit field 100 pixels wide whose cursor sits at (200, 50), with a
    // font of 8-pixel characters ('W' is 16, 'q' cannot be drawn).
    THolder<CEditControl> Make(int alignment, int maxLength = -1, bool withCursor = true)
    {
        Layout layout;
        item = layout.AddItem("name", {200, 40, 300, 60});
        font = THolder<FakeFont>(new FakeFont());
        font->widths[u'W'] = 16.0f;
        font->widths[u'q'] = 0.0f;
        THolder<FakeText> text(new FakeText(THolder<IFont>(font), alignment));
        item->children.emplace_back("_text", TSmartIPtr<IDrawable, IID_DRAWABLE>(text.Get()));
        textPart = text;
        if (withCursor) {
            cursor = MakeAnim();
            cursor->transform.x = 200.0f;
            cursor->transform.y = 50.0f;
            Layout::AddChild(item, "_item_cursor", THolder<IAnimation>(cursor));
        }
        AddLayout("edit", layout.root);
        screen = THolder<CScreenAbstract>(new CScreenAbstract());
        screen->Init("test.edit", new RecordingScene(), nullptr);
        THolder<CEditControl> edit = screen->CreateEdit("name", maxLength);
        edit->GetTextDelegates().Add(CreateDelegate(this, &EditControlTest::OnText));
        return edit;
    }
    void Type(CEditControl& edit, const std::u16string& text)
    {
        for (char16_t c : text)
            manager->FireChar(c);
        (void)edit;
    }

public:
    void OnText(THolder<CBaseControl>) { ++textEvents; }

protected:
    THolder<FakeAnim> item;
    THolder<FakeAnim> cursor;
    THolder<FakeFont> font;
    THolder<FakeText> textPart;
    THolder<CScreenAbstract> screen;
    int textEvents = 0;
};

TEST_F(EditControlTest, InitFocusesShowsASpaceAndPlacesTheCursorAtTheBase)
{
    THolder<CEditControl> edit = Make(1);
    EXPECT_TRUE(edit->IsFocused());
    EXPECT_TRUE(edit->IsCursorEnabled());
    EXPECT_EQ(edit->GetAlignment(), 1);
    EXPECT_EQ(item->texts["_text"], u" ");
    EXPECT_EQ(edit->GetCursorPosition(), (TPoint<int>{200, 50}));
    EXPECT_EQ(cursor->Count("all"), 1);
    EXPECT_TRUE(cursor->childrenVisible);
    EXPECT_EQ(item->Count("_enabled"), 1);  // the look; Attach then plays "_up"
}

TEST_F(EditControlTest, FiltersDecideWhichCharactersAreTaken)
{
    const struct {
        std::u16string filter;
        std::u16string typed;
        std::u16string kept;
    } cases[] = {
        {u"", u"a1-", u"a1-"},
        {u"*", u"a1-", u"a1-"},
        {u"$A", u"Ab1", u"Ab"},  // the listed A is ignored once "$" is there
        {u"#", u"a12x3", u"123"},
        {u"$", u"@AZ[`az{", u"AZaz"},  // the letters' ends and their neighbours
        {u"#", u"/09:", u"09"},
        {u"xy", u"axyz", u"xy"},
    };
    for (const auto& c : cases) {
        THolder<CEditControl> edit = Make(0);
        edit->SetFilter(c.filter);
        Type(*edit, c.typed);
        EXPECT_EQ(edit->Text(), c.kept) << std::string(c.filter.begin(), c.filter.end());
        screen->Destroy();
    }
}

TEST_F(EditControlTest, MaximumLengthLimitsTypingAndSetText)
{
    THolder<CEditControl> edit = Make(0, 3);
    edit->SetText(u"abcdef");
    EXPECT_EQ(edit->Text(), u"abc");
    Type(*edit, u"d");
    EXPECT_EQ(edit->Text(), u"abc");
    EXPECT_EQ(item->texts["_text"], u"abc");
}

TEST_F(EditControlTest, CharacterThatWouldFillTheWidthIsRefused)
{
    // 100 pixels: eleven 8-pixel characters make 88; a 16-pixel W would make
    // 104, an 8-pixel one 96 (< 100), a second one 104.
    THolder<CEditControl> edit = Make(0);
    Type(*edit, u"aaaaaaaaaaa");
    Type(*edit, u"W");
    EXPECT_EQ(edit->Text().size(), 11u);
    font->widths[u'M'] = 12.0f;  // 100 exactly: fills the field
    Type(*edit, u"M");
    EXPECT_EQ(edit->Text().size(), 11u);
    Type(*edit, u"b");
    EXPECT_EQ(edit->Text().size(), 12u);
    Type(*edit, u"c");
    EXPECT_EQ(edit->Text().size(), 12u);
}

// A text that starts 12 pixels inside the field keeps 12 pixels at its
// right edge too: 76 of the 100 pixels, nine 8-pixel characters.
TEST_F(EditControlTest, TextStartingInsideTheFieldKeepsTheSameMarginAtItsEnd)
{
    THolder<CEditControl> edit = Make(0);
    textPart->rect = {212, 40, 220, 60};
    Type(*edit, u"aaaaaaaaaaaa");
    EXPECT_EQ(edit->Text().size(), 9u);
}

TEST_F(EditControlTest, UndrawableCharacterIsTriedInUpperCase)
{
    THolder<CEditControl> edit = Make(0);
    Type(*edit, u"q");
    EXPECT_EQ(edit->Text(), u"Q");
}

TEST_F(EditControlTest, WithoutFontNothingFitsAndTheCursorIsOff)
{
    Layout layout;
    layout.AddItem("bare", {0, 0, 100, 20});
    AddLayout("bare", layout.root);
    screen = THolder<CScreenAbstract>(new CScreenAbstract());
    screen->Init("test.bare", new RecordingScene(), nullptr);
    THolder<CEditControl> edit = screen->CreateEdit("bare", -1);
    EXPECT_FALSE(edit->IsCursorEnabled());
    manager->FireChar(u'a');
    edit->SetText(u"abc");
    EXPECT_EQ(edit->Text(), u"");
}

TEST_F(EditControlTest, EditingKeysMoveAndDelete)
{
    THolder<CEditControl> edit = Make(0);
    Type(*edit, u"abcd");
    EXPECT_EQ(edit->GetCursorIndex(), 4);
    const struct {
        int key;
        std::u16string text;
        int index;
    } steps[] = {
        {CEditControl::VkDelete, u"abcd", 4},  // Delete at the end: nothing
        {CEditControl::VkLeft, u"abcd", 3},    {CEditControl::VkBack, u"abd", 2},
        {CEditControl::VkDelete, u"ab", 2},    {CEditControl::VkHome, u"ab", 0},
        {CEditControl::VkBack, u"ab", 0},      // Backspace at 0: nothing
        {CEditControl::VkLeft, u"ab", 0},      {CEditControl::VkRight, u"ab", 1},
        {CEditControl::VkEnd, u"ab", 2},       {CEditControl::VkRight, u"ab", 2},
        {0x26, u"ab", 2},  // Up: not an editing key
    };
    // Each key arrives as the engine's key of a frame, read by the field's
    // update.
    for (const auto& s : steps) {
        engine.RunFrame();
        engine.PushKey(s.key, true);
        edit->Update(16.0f);
        engine.PushKey(s.key, false);
        EXPECT_EQ(edit->Text(), s.text) << s.key;
        EXPECT_EQ(edit->GetCursorIndex(), s.index) << s.key;
        EXPECT_EQ(edit->GetCursorPosition().x, 200 + 8 * s.index) << s.key;
    }
    Type(*edit, u"X");
    EXPECT_EQ(edit->Text(), u"abX");
    // Typed where the cursor stands, not at the end.
    edit->HandleKey(CEditControl::VkHome);
    edit->HandleKey(CEditControl::VkRight);
    Type(*edit, u"Y");
    EXPECT_EQ(edit->Text(), u"aYbX");
    EXPECT_EQ(edit->GetCursorIndex(), 2);
}

TEST_F(EditControlTest, CursorFollowsTheAlignment)
{
    const struct {
        int alignment;
        int afterTwo;  // cursor x after typing two characters
        int atHome;    // after Home
    } cases[] = {{0, 216, 200}, {1, 208, 192}, {2, 200, 184}, {7, 200, 200}};
    for (const auto& c : cases) {
        THolder<CEditControl> edit = Make(c.alignment);
        Type(*edit, u"ab");
        EXPECT_EQ(edit->GetCursorPosition().x, c.afterTwo) << c.alignment;
        EXPECT_EQ(cursor->transform.x, static_cast<float>(c.afterTwo));
        edit->HandleKey(CEditControl::VkHome);
        EXPECT_EQ(edit->GetCursorPosition().x, c.atHome) << c.alignment;
        screen->Destroy();
    }
}

TEST_F(EditControlTest, DeleteReplacesTheCursorUnderCentredText)
{
    THolder<CEditControl> edit = Make(1);
    Type(*edit, u"abcd");  // total 32: cursor at 200 + 32 - 16
    edit->HandleKey(CEditControl::VkHome);
    EXPECT_EQ(edit->GetCursorPosition().x, 184);
    edit->HandleKey(CEditControl::VkDelete);  // total 24: the text's left edge moves right
    EXPECT_EQ(edit->Text(), u"bcd");
    EXPECT_EQ(edit->GetCursorPosition().x, 188);
    EXPECT_EQ(cursor->transform.x, 188.0f);
}

TEST_F(EditControlTest, TextListHearsEveryChange)
{
    THolder<CEditControl> edit = Make(0);
    textEvents = 0;
    Type(*edit, u"ab");
    edit->HandleKey(CEditControl::VkBack);
    edit->SetText(u"xyz");
    EXPECT_EQ(textEvents, 4);
    EXPECT_EQ(edit->GetCursorIndex(), 0);
}

TEST_F(EditControlTest, ClickElsewhereTakesTheFocusAndAClickGivesItBack)
{
    THolder<CEditControl> edit = Make(0);
    Type(*edit, u"ab");
    MoveMouse(10, 10);
    SetLeft(true);
    edit->Update(16.0f);
    EXPECT_FALSE(edit->IsFocused());
    EXPECT_FALSE(cursor->childrenVisible);
    Type(*edit, u"c");
    EXPECT_EQ(edit->Text(), u"ab");

    SetLeft(false);
    MoveMouse(250, 50);
    edit->Update(16.0f);  // over
    SetLeft(true);
    edit->Update(16.0f);  // down
    SetLeft(false);
    edit->Update(16.0f);  // click
    EXPECT_TRUE(edit->IsFocused());
    EXPECT_EQ(edit->GetCursorIndex(), 0);
    EXPECT_TRUE(cursor->childrenVisible);
}

// A press inside the field that has the focus keeps it, and the cursor
// where it was.
TEST_F(EditControlTest, APressInsideTheFocusedFieldKeepsTheFocusAndTheCursor)
{
    THolder<CEditControl> edit = Make(0);
    Type(*edit, u"ab");
    MoveMouse(250, 50);
    edit->Update(16.0f);  // over
    SetLeft(true);
    edit->Update(16.0f);  // down
    EXPECT_TRUE(edit->IsFocused());
    SetLeft(false);
    edit->Update(16.0f);  // click
    EXPECT_TRUE(edit->IsFocused());
    EXPECT_EQ(edit->GetCursorIndex(), 2);
    Type(*edit, u"c");
    EXPECT_EQ(edit->Text(), u"abc");
}

TEST_F(EditControlTest, KeepFocusAndDisabling)
{
    THolder<CEditControl> edit = Make(0);
    edit->SetKeepFocus(true);
    MoveMouse(10, 10);
    SetLeft(true);
    edit->Update(16.0f);
    EXPECT_TRUE(edit->IsFocused());
    edit->SetEnabled(false);
    EXPECT_FALSE(edit->IsFocused());
    EXPECT_EQ(item->Last(), "_disabled");
}

TEST_F(EditControlTest, DetachStopsTheCharacterListener)
{
    THolder<CEditControl> edit = Make(0);
    EXPECT_EQ(manager->CharListeners().Size(), 1u);
    screen->Destroy();
    EXPECT_EQ(manager->CharListeners().Size(), 0u);
    EXPECT_EQ(cursor->disposed, 1);
}

TEST_F(EditControlTest, ControlReleasedWithoutDetachLeavesTheCharacterListeners)
{
    {
        THolder<CEditControl> edit = Make(0);
        screen.Reset();  // never destroyed: nothing detaches the field
    }
    EXPECT_EQ(manager->CharListeners().Size(), 0u);
    manager->FireChar(u'a');  // reaches no released control
}

}  // namespace
