#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "framework/animation/ParamTrack.h"

namespace {

using namespace GF;

template <class Name>
THolder<typename CParamTrack<Name>::KeyListRef> Keys(std::initializer_list<typename Name::Key> keys)
{
    auto list = CreateContainerRef<typename CParamTrack<Name>::KeyList>();
    list->Get() = keys;
    return list;
}

TEST(ParamTrack, HoldKeysAtBoundariesAndChangedFlags)
{
    CParamTrack<Param::Opaque> track;
    track.Bind(Keys<Param::Opaque>({{10, 0, 100}, {20, 0, 100}}));
    EXPECT_FLOAT_EQ(track.GetTotal(), 200);
    const struct {
        float t;
        float value;
        bool changed;
    } rows[] = {{0, 10, true},   {50, 10, false},  {99.99f, 10, false}, {100, 20, true},
                {150, 20, false}, {500, 20, false}, {200, 20, false}};
    for (const auto& row : rows) {
        EXPECT_EQ(track.Update(row.t), row.changed) << row.t;
        EXPECT_FLOAT_EQ(track.GetValue(), row.value) << row.t;
        EXPECT_EQ(track.IsChanged(), row.changed);
    }
}

TEST(ParamTrack, LineToNextKeyAndPastEnd)
{
    CParamTrack<Param::Opaque> track;
    track.Bind(Keys<Param::Opaque>({{0, 1, 200}, {100, 0, 0}}));
    const struct {
        float t, value;
    } rows[] = {{0, 0}, {100, 50}, {200, 100}, {1000, 100}};
    for (const auto& row : rows) {
        track.Update(row.t);
        EXPECT_FLOAT_EQ(track.GetValue(), row.value) << row.t;
    }
}

TEST(ParamTrack, LineSpansReuseTheTrackStrategyUnlessItIsHeldElsewhere)
{
    // Three line spans: 0 -> 100 -> 50 -> 0, 100 ms each.
    CParamTrack<Param::Opaque> track;
    track.Bind(Keys<Param::Opaque>({{0, 1, 100}, {100, 1, 100}, {50, 1, 100}, {0, 0, 0}}));
    track.Update(50);
    const auto* first = track.GetStrategy().Get();
    ASSERT_NE(first, nullptr);
    track.Update(150);
    EXPECT_EQ(track.GetStrategy().Get(), first) << "a new span re-aims the track's own strategy";
    EXPECT_FLOAT_EQ(track.GetValue(), 75);

    // Someone keeps the strategy of the second span: the third span gets a
    // strategy of its own and the kept one still plays the second span.
    const auto kept = track.GetStrategy();
    track.Update(250);
    EXPECT_NE(track.GetStrategy().Get(), kept.Get());
    EXPECT_FLOAT_EQ(track.GetValue(), 25);
    float value = 0;
    kept->Apply(value, 50);
    EXPECT_FLOAT_EQ(value, 75);
}

TEST(ParamTrack, LineSpansPlayAsTheirStrategyWould)
{
    // The track blends a line span itself; at every time of every span
    // (a zero-length one and times past a span's end included) its value is
    // what the strategy it hands out for that span writes.
    auto check = [](auto& track, const auto& starts, const char* what) {
        int lines = 0;
        for (const float t : {0.0f, 1.0f, 40.0f, 99.5f, 100.0f, 130.0f, 199.0f, 200.0f, 260.0f, 1000.0f}) {
            track.Update(t);
            const auto strategy = track.GetStrategy();
            if (track.GetCurrent().mode != PARAM_MODE_LINE)
                continue;
            ASSERT_TRUE(strategy) << what << " at " << t;
            ++lines;
            int index = -1;
            float start = 0;
            track.FindSegment(t, index, start);
            auto expected = starts;
            strategy->Apply(expected, t - start);
            EXPECT_EQ(track.GetValue(), expected) << what << " at " << t;
        }
        EXPECT_GE(lines, 4) << what;
    };
    CParamTrack<Param::Scale> scale;
    scale.Bind(Keys<Param::Scale>({{{1, 2}, 1, 100}, {{3, -1}, 1, 0}, {{0.5f, 0.25f}, 1, 100}, {{2, 2}, 0, 0}}));
    check(scale, TPoint<float>{9, 9}, "scale");
    CParamTrack<Param::IDResource> picture;
    picture.Bind(Keys<Param::IDResource>({{0, 1, 100}, {7, 1, 100}, {-3, 0, 0}}));
    check(picture, int32_t{5}, "picture");
    CParamTrack<Param::Opaque> fade;
    fade.Bind(Keys<Param::Opaque>({{0.2f, 1, 150}, {0.9f, 1, 150}}));
    check(fade, 0.5f, "fade");
}

TEST(ParamTrack, LastLineKeyAndOtherModesHold)
{
    CParamTrack<Param::Rotate> line;
    line.Bind(Keys<Param::Rotate>({{0, 1, 100}}));
    line.Update(50);
    EXPECT_FLOAT_EQ(line.GetValue(), 0);

    CParamTrack<Param::Rotate> other;
    other.Bind(Keys<Param::Rotate>({{5, 2, 100}, {9, 0, 100}}));
    other.Update(0);
    other.Update(60);
    EXPECT_FLOAT_EQ(other.GetValue(), 5);
    EXPECT_FALSE(other.GetStrategy());
}

TEST(ParamTrack, EmptyListKeepsStartingValueAndFlag)
{
    CParamTrack<Param::IDResource> track;
    EXPECT_EQ(track.GetValue(), -1);
    track.SetChanged(true);
    EXPECT_FALSE(track.Update(100));
    EXPECT_TRUE(track.IsChanged());
    EXPECT_EQ(track.GetValue(), -1);
    EXPECT_EQ(track.GetIndex(), -1);
}

TEST(ParamTrack, StartingValues)
{
    EXPECT_EQ(CParamTrack<Param::Blend>().GetValue(), 0);
    EXPECT_EQ(CParamTrack<Param::Color>().GetValue(), engColor(1, 1, 1, 1));
    EXPECT_EQ(CParamTrack<Param::Offset>().GetValue(), TPoint<float>(0, 0));
    EXPECT_EQ(CParamTrack<Param::Scale>().GetValue(), TPoint<float>(1, 1));
    EXPECT_FLOAT_EQ(CParamTrack<Param::Opaque>().GetValue(), 1.0f);
    EXPECT_EQ(CParamTrack<Param::Layer>().GetValue(), 0);
}

TEST(ParamTrack, ClearRestartsAndZeroDurationKeysAreSkipped)
{
    CParamTrack<Param::Layer> track;
    track.Bind(Keys<Param::Layer>({{1, 0, 0}, {2, 0, 100}, {3, 0, 0}}));
    track.Update(0);
    EXPECT_EQ(track.GetValue(), 2);  // a key of length 0 is never selected...
    track.Update(100);
    EXPECT_EQ(track.GetValue(), 3);  // ...unless it is the last
    track.Clear();
    EXPECT_EQ(track.GetIndex(), -1);
    EXPECT_EQ(track.GetValue(), 0);
    EXPECT_TRUE(track.GetKeyList().empty());
}

TEST(ParamTrack, KeysEditedWithoutABoundListGoToAListOfTheTracksOwn)
{
    // Without a bound list the track plays nothing; the first edit makes a
    // list that only this track holds, and Clear lets go of it again.
    CParamTrack<Param::Opaque> track;
    EXPECT_FALSE(track.GetKeys());
    EXPECT_TRUE(track.GetKeyList().empty());
    EXPECT_FALSE(track.Update(50));
    track.EditKeys() = {{10, 0, 100}, {20, 0, 100}};
    track.RecalcDuration();
    ASSERT_TRUE(track.GetKeys());
    EXPECT_EQ(track.GetKeys()->GetRefCount(), 1);
    EXPECT_FLOAT_EQ(track.GetTotal(), 200);
    EXPECT_TRUE(track.Update(150));
    EXPECT_FLOAT_EQ(track.GetValue(), 20);
    track.Clear();
    EXPECT_FALSE(track.GetKeys());
    EXPECT_FALSE(track.Update(150));
    EXPECT_FLOAT_EQ(track.GetValue(), 1.0f);

    // Bound to a shared list, an edit changes that list for every holder;
    // Clear and an empty Bind leave it to the others untouched.
    auto shared = Keys<Param::Opaque>({{5, 0, 100}});
    CParamTrack<Param::Opaque> other;
    track.Bind(shared);
    other.Bind(shared);
    track.EditKeys().push_back({6, 0, 100});
    EXPECT_EQ(shared->Get().size(), 2u);
    other.RecalcDuration();
    other.Update(150);
    EXPECT_FLOAT_EQ(other.GetValue(), 6);
    track.Clear();
    other.Bind(THolder<CParamTrack<Param::Opaque>::KeyListRef>());
    EXPECT_FALSE(other.GetKeys());
    EXPECT_EQ(shared->GetRefCount(), 1);
    EXPECT_EQ(shared->Get().size(), 2u);
}

TEST(ParamTrack, StrategyFollowsTheSpanMode)
{
    // Hold spans share one strategy that leaves the value as the key set it;
    // a line span has the track's own; a span of another mode has none.
    CParamTrack<Param::Rotate> a;
    CParamTrack<Param::Rotate> b;
    a.Bind(Keys<Param::Rotate>({{1, 0, 100}, {2, 1, 100}, {4, 2, 100}, {8, 0, 100}}));
    b.Bind(Keys<Param::Rotate>({{3, 0, 100}}));
    EXPECT_FALSE(a.GetStrategy());
    a.Update(50);
    b.Update(50);
    ASSERT_TRUE(a.GetStrategy());
    EXPECT_EQ(a.GetStrategy().Get(), b.GetStrategy().Get());
    float value = 9;
    a.GetStrategy()->Apply(value, 30);
    EXPECT_FLOAT_EQ(value, 9);
    a.Update(150);
    EXPECT_NE(a.GetStrategy().Get(), b.GetStrategy().Get());
    EXPECT_FLOAT_EQ(a.GetValue(), 3);
    a.Update(250);
    EXPECT_FALSE(a.GetStrategy());
    EXPECT_FLOAT_EQ(a.GetValue(), 4);
    a.Update(350);
    EXPECT_EQ(a.GetStrategy().Get(), b.GetStrategy().Get());
    EXPECT_FLOAT_EQ(a.GetValue(), 8);
}

TEST(ParamTrack, SharesBoundListAndGoesBackWhenTimeRestarts)
{
    auto list = Keys<Param::Scale>({{{1, 1}, 0, 100}, {{2, 2}, 0, 100}});
    CParamTrack<Param::Scale> a;
    CParamTrack<Param::Scale> b;
    a.Bind(list);
    b.Bind(list);
    EXPECT_EQ(a.GetKeys().Get(), b.GetKeys().Get());
    a.Update(150);
    EXPECT_EQ(a.GetValue(), TPoint<float>(2, 2));
    EXPECT_TRUE(a.Update(10));
    EXPECT_EQ(a.GetValue(), TPoint<float>(1, 1));
}

TEST(ParamTrack, ColourLineChangesEveryFrame)
{
    CParamTrack<Param::Color> track;
    track.Bind(Keys<Param::Color>({{engColor(1, 1, 1, 1), 1, 100}, {engColor(0, 0, 0, 0), 0, 100}}));
    EXPECT_FALSE(track.Update(0));  // white, as it started
    EXPECT_TRUE(track.Update(50));
    EXPECT_EQ(track.GetValue(), engColor(0.5f, 0.5f, 0.5f, 0.5f));
}

TEST(ParamTrack, CommandSubstitutionForwardsAndBackwards)
{
    CParamTrack<Param::CommandSubstAnimation> track;
    auto list = CreateContainerRef<CParamTrack<Param::CommandSubstAnimation>::KeyList>();
    Param::CommandSubstAnimation::Key first;
    first.value.name = "first";
    first.duration = 100;
    Param::CommandSubstAnimation::Key second;
    second.value.name = "second";
    second.duration = 300;
    list->Get() = {first, second};
    track.Bind(list);
    EXPECT_FLOAT_EQ(track.GetTotal(), 300);
    const struct {
        float t;
        int index;
        bool changed;
        const char* name;
    } rows[] = {{0, -1, false, ""},         {99, -1, false, ""},        {100, 0, true, "first"},
                {200, 0, false, "first"},   {300, 1, true, "second"},   {1000, 1, false, "second"},
                {50, -1, true, ""},         {60, -1, false, ""}};
    for (const auto& row : rows) {
        EXPECT_EQ(track.Update(row.t), row.changed) << row.t;
        EXPECT_EQ(track.GetIndex(), row.index) << row.t;
        EXPECT_EQ(track.GetValue().name, row.name) << row.t;
    }
}

TEST(ParamTrack, ResumedSearchFindsWhatAWalkFromTheFirstKeyFinds)
{
    // A track that has searched before resumes where it stopped; a fresh
    // track walks from the first key. Both must agree at every time, going
    // forward, jumping back and past the end, with empty and negative spans.
    const std::vector<std::vector<Param::Opaque::Key>> lists{
        {{1, 0, 0.1f}, {2, 0, 0.2f}, {3, 0, 0.3f}, {4, 0, 0.7f}, {5, 0, 0.0f}, {6, 0, 1.1f}},
        {{1, 0, 0}, {2, 0, 100}, {3, 0, 0}, {4, 0, 0}, {5, 0, 50}, {6, 0, 0}},
        {{1, 0, 100}, {2, 0, -60}, {3, 0, 100}, {4, 0, 30}},
    };
    const float times[] = {0.0f,   0.1f,    0.3f,   0.31f, 0.6f,   1.3f,   2.4f,   0.2f,   0.6f,
                           40.0f,  100.0f,  120.0f, 149.99f, 150.0f, 60.0f, 139.0f, 140.0f, 170.0f,
                           120.0f, 60.0f,   500.0f, 0.05f};
    for (size_t l = 0; l < lists.size(); ++l) {
        CParamTrack<Param::Opaque> resumed;
        resumed.Bind(Keys<Param::Opaque>({}));
        resumed.GetKeys()->Get() = lists[l];
        resumed.RecalcDuration();
        for (float t : times) {
            CParamTrack<Param::Opaque> fresh;
            fresh.Bind(resumed.GetKeys());
            int freshIndex = -2, resumedIndex = -2;
            float freshStart = -1, resumedStart = -1;
            fresh.FindSegment(t, freshIndex, freshStart);
            resumed.FindSegment(t, resumedIndex, resumedStart);
            EXPECT_EQ(resumedIndex, freshIndex) << "list " << l << " at " << t;
            EXPECT_EQ(resumedStart, freshStart) << "list " << l << " at " << t;
        }
    }
}

// After an update, the times over which the track is known to give the same
// key again: the hold span that played, everything past the last span, and
// nothing for a line, a time outside its span or a list whose order or
// length the last search cannot vouch for.
TEST(ParamTrack, SteadyWindowIsTheHoldSpanThatPlayed)
{
    constexpr float kInf = std::numeric_limits<float>::infinity();
    auto list = Keys<Param::Opaque>({{10, 0, 100}, {20, 0, 100}, {30, 1, 100}, {40, 0, 100}});
    CParamTrack<Param::Opaque> track;
    track.Bind(list);
    const struct {
        float t;
        bool steady;
        float from, until;
    } rows[] = {
        {50, true, 0, 100},      {150, true, 100, 200},
        {250, false, 0, 0},      // a line moves
        {350, true, 300, 400},   {400, false, 0, 0},  // the last span's end is not in it
        {500, true, std::nextafter(400.0f, kInf), kInf},
        {20, true, 0, 100},      // back again
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.t);
        track.Update(row.t);
        float from = -1, until = -1;
        ASSERT_EQ(track.SteadyWindow(row.t, from, until), row.steady);
        if (row.steady) {
            EXPECT_EQ(from, row.from);
            EXPECT_EQ(until, row.until);
        }
    }

    // A search for another time since the update: its span is not the one
    // that played.
    int index = -1;
    float start = 0;
    track.Update(50);
    track.FindSegment(150, index, start);
    float from = -1, until = -1;
    EXPECT_FALSE(track.SteadyWindow(150, from, until));

    // The shared list shortened by another holder before this track took it
    // in again: its last search speaks of keys that are gone.
    track.Update(350);
    list->Get() = {{5, 0, 100}};
    EXPECT_FALSE(track.SteadyWindow(350, from, until));

    // A span of negative length: a later time may fall in an earlier span.
    CParamTrack<Param::Opaque> unordered;
    unordered.Bind(Keys<Param::Opaque>({{1, 0, 100}, {2, 0, -60}, {3, 0, 100}}));
    unordered.Update(120);
    EXPECT_FLOAT_EQ(unordered.GetValue(), 3);
    EXPECT_FALSE(unordered.SteadyWindow(120, from, until));
}

TEST(ParamTrack, CompactBeforeAppend)
{
    using Track = CParamTrack<Param::Opaque>;
    auto append = [](Track::KeyList& list, Track::Key key) {
        Track::CompactBeforeAppend(list, key);
        list.push_back(key);
    };
    // One key: nothing to compact.
    Track::KeyList one{{5, 0, 10}};
    append(one, {5, 0, 20});
    EXPECT_EQ(one.size(), 2u);
    // A line key is never compacted.
    Track::KeyList line{{1, 0, 10}, {5, 0, 10}};
    append(line, {5, 1, 20});
    EXPECT_EQ(line.size(), 3u);
    // The last key folds into the new one; the line before keeps its timing.
    Track::KeyList keys{{0, 1, 100}, {100, 0, 50}};
    append(keys, {100, 0, 30});
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_FLOAT_EQ(keys[0].duration, 100);
    EXPECT_EQ(keys[0].mode, 1);
    EXPECT_FLOAT_EQ(keys[1].value, 100);
    EXPECT_FLOAT_EQ(keys[1].duration, 80);
    // A run of equal hold keys keeps its total length.
    Track::KeyList run{{7, 0, 10}, {7, 0, 10}};
    for (int i = 0; i < 5; ++i)
        append(run, {7, 0, 10});
    float total = 0;
    for (const auto& key : run)
        total += key.duration;
    EXPECT_LE(run.size(), 2u);
    EXPECT_FLOAT_EQ(total, 70);

    CParamTrack<Param::Opaque> track;
    auto shared = CreateContainerRef<Track::KeyList>();
    shared->Get() = keys;
    track.Bind(shared);
    track.Update(100);
    EXPECT_FLOAT_EQ(track.GetValue(), 100);  // the line still ends at 100 ms
    track.Update(50);
    EXPECT_FLOAT_EQ(track.GetValue(), 50);
}

TEST(ParamTrack, CompactComparesEveryComponent)
{
    using Track = CParamTrack<Param::Color>;
    Track::KeyList keys{{engColor(1, 1, 1, 1), 0, 10}, {engColor(1, 0, 0, 1), 0, 10}};
    Track::Key differs{engColor(1, 0, 0, 0.5f), 0, 10};
    Track::CompactBeforeAppend(keys, differs);
    EXPECT_EQ(keys.size(), 2u);
    Track::Key same{engColor(1, 0, 0, 1), 0, 10};
    Track::CompactBeforeAppend(keys, same);
    EXPECT_EQ(keys.size(), 1u);
    EXPECT_FLOAT_EQ(same.duration, 20);
}

}  // namespace
