// Cutting a text shorter for a place too narrow: the last character goes
// whole, a character outside the basic plane (an emoji in a player's name)
// with both of its halves, and the spaces it leaves at the end go too.
#include "game/flow/screens/TextFit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextFitTest, TheLastCharacterGoesWholeWithTheSpacesItLeaves)
{
    struct Case {
        std::u16string text;
        std::u16string left;
    };
    const Case cases[] = {
        {u"Lili", u"Lil"},
        {u"Li l", u"Li"},
        {u"Lili\U0001F35D", u"Lili"},        // both halves of the emoji go
        {u"Li \U0001F35D", u"Li"},
        {u"\U0001F35D", u""},
        {std::u16string(1, char16_t(0xDC00)), u""},  // a lone low half
        {u"L" + std::u16string(1, char16_t(0xD800)), u"L"},  // a lone high half
        {u"", u""},
    };
    for (const Case& c : cases) {
        std::u16string text = c.text;
        DropLastCharacter(text);
        EXPECT_EQ(text, c.left) << "from a text of " << c.text.size() << " units";
    }
}

}  // namespace
