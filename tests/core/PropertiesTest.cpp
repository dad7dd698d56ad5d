/*
 * Checks CGameProperties' text-to-number parsing, the difference between reading and creating an
 * entry, and the default virtual size. It also checks CMouse's float-to-int position and that the
 * core singleton accessors share one object until ReleaseCoreSingletons drops it. GetInt is tested
 * as a leading-number parse: blanks are skipped, then an optional sign, then digits up to the
 * first non-digit, saturating at the int limits.
 */
#include <gtest/gtest.h>

#include <climits>

#include "framework/core/CoreSingletons.h"
#include "framework/core/GameProperties.h"
#include "framework/core/Mouse.h"

namespace {

using GF::CGameProperties;

TEST(GameProperties, GetIntReadsTheLeadingNumber)
{
    struct Case {
        std::u16string text;
        int expected;
    };
    // For example "3.9" stops at the dot and gives 3, while "-" has a sign but no digit and gives
    // 0.
    const Case cases[] = {
        {u"12xyz", 12},  {u"-5", -5},   {u"abc", 0},        {u"", 0},       {u"  42", 42},
        {u"+7", 7},      {u"-", 0},     {u"3.9", 3},        {u"\t-0012", -12},
        {u"99999999999", INT_MAX},      {u"-99999999999", INT_MIN},
        {u"2147483647", INT_MAX},       {u"-2147483648", INT_MIN},
    };
    CGameProperties props;
    for (const Case& c : cases) {
        props.Value("n") = c.text;
        EXPECT_EQ(props.GetInt("n"), c.expected);
    }
    // A missing key reads as 0 and, as the next line shows, is not created by the read.
    EXPECT_EQ(props.GetInt("missing"), 0);
    EXPECT_FALSE(props.Contains("missing"));
}

// Every blank before the number is skipped, and a number past the int
// range saturates however many digits it has.
TEST(GameProperties, GetIntSkipsEveryBlankAndSaturatesLongNumbers)
{
    // Values one past each limit clamp to it: 2147483648 is INT_MAX + 1. The thirty-digit ones
    // check that saturation does not wrap however many digits keep coming.
    const struct {
        std::u16string text;
        int expected;
    } cases[] = {
        {u"\n\r\v\f 9", 9},
        {u"2147483648", INT_MAX},
        {u"-2147483649", INT_MIN},
        {u"123456789012345678901234567890", INT_MAX},
        {u"-123456789012345678901234567890", INT_MIN},
    };
    CGameProperties props;
    for (const auto& c : cases) {
        props.Value("n") = c.text;
        EXPECT_EQ(props.GetInt("n"), c.expected) << c.text.size();
    }
}

TEST(GameProperties, GetStringDoesNotAddButValueDoes)
{
    CGameProperties props;
    EXPECT_EQ(props.GetString("PlayerName"), u"");
    EXPECT_FALSE(props.Contains("PlayerName"));
    // Value hands back a reference, creating an empty entry when the key is absent.
    EXPECT_EQ(props.Value("PlayerName"), u"");
    EXPECT_TRUE(props.Contains("PlayerName"));
    props.Value("PlayerName") = u"Chef \u00e9";
    EXPECT_EQ(props.GetString("PlayerName"), u"Chef \u00e9");

    props.SetInt("SoundVolume", 50);
    EXPECT_EQ(props.GetString("SoundVolume"), u"50");
    // INT_MIN is spelled -2147483647 - 1 because 2147483648 alone does not fit in int; its text
    // must survive the round trip back through GetInt.
    props.SetInt("SoundVolume", -2147483647 - 1);
    EXPECT_EQ(props.GetString("SoundVolume"), u"-2147483648");
    EXPECT_EQ(props.GetInt("SoundVolume"), INT_MIN);

    EXPECT_EQ(props.virtualWidth, 640);
    EXPECT_EQ(props.virtualHeight, 480);
}

TEST(Mouse, TruncatesTowardZero)
{
    GF::CMouse mouse;
    EXPECT_EQ(mouse.GetX(), 0);
    EXPECT_EQ(mouse.GetFloatY(), 0.0f);
    // 12.9 becomes 12 and -3.7 becomes -3, toward zero rather than down to -4; the float getters
    // keep the exact values.
    mouse.SetPosition(12.9f, -3.7f);
    EXPECT_EQ(mouse.GetX(), 12);
    EXPECT_EQ(mouse.GetY(), -3);
    EXPECT_EQ(mouse.GetFloatX(), 12.9f);
    EXPECT_EQ(mouse.GetFloatPoint(), (GF::TPoint<float>(12.9f, -3.7f)));
    // Positions past the int range clamp to INT_MAX and INT_MIN.
    mouse.SetPosition(1e20f, -1e20f);  // no undefined conversion
    EXPECT_EQ(mouse.GetX(), INT_MAX);
    EXPECT_EQ(mouse.GetY(), INT_MIN);
}

TEST(CoreSingletons, AccessorsShareOneObjectUntilReleased)
{
    GF::THolder<GF::CMouse> a;
    GF::THolder<GF::CMouse> b;
    GF::GetMouse(a);
    GF::GetMouse(b);
    EXPECT_EQ(a.Get(), b.Get());
    EXPECT_EQ(a->GetRefCount(), 3);  // the global holder and two callers

    auto props = GF::GetGameProperties();
    props->SetInt("rang", 2);
    EXPECT_EQ(GF::GetGameProperties()->GetInt("rang"), 2);
    EXPECT_TRUE(GF::GetKeyset());

    GF::ReleaseCoreSingletons();
    // Releasing drops only the global holder's reference; a and b keep the mouse alive, so the
    // count falls from 3 to 2.
    EXPECT_EQ(a->GetRefCount(), 2);
    auto fresh = GF::GetGameProperties();
    EXPECT_NE(fresh.Get(), props.Get());
    EXPECT_EQ(fresh->GetInt("rang"), 0);
    // Releases the fresh properties made above before the test ends.
    GF::ReleaseCoreSingletons();
}

}  // namespace
