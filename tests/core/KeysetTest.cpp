/*
 * Exercises CKeyset's per-key state bytes and its down and up listener lists. Each test gets a
 * fresh keyset from the fixture and feeds it key events through OnKeyDown and OnKeyUp. It then
 * checks either the byte read back through GetState and TakeState, or the strings the listeners
 * append to one shared log. The boolean passed with each event decides whether the state byte
 * changes; listeners hear the event either way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/Keyset.h"

namespace {

using GF::CKeyset;

// Records each event it hears as "<name> down <code>" or "<name> up <code>" in the shared log, so
// one vector shows the order across both listeners.
struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void Down(int code) { log->push_back(name + " down " + std::to_string(code)); }
    void Up(int code) { log->push_back(name + " up " + std::to_string(code)); }
};

class KeysetTest : public ::testing::Test {
protected:
    // Made afresh for every test, so no state byte or listener carries over between tests.
    GF::THolder<CKeyset> keys{new CKeyset()};
    std::vector<std::string> log;
    Listener first{&log, "first"};
    Listener second{&log, "second"};
};

TEST_F(KeysetTest, StateByteIsSetOnFirstDownOnly)
{
    // The caller tracks whether the key is held; only the first down sets
    // the byte, so a consumed press stays consumed while the key is held.
    keys->OnKeyDown(CKeyset::KEY_SPACE, true);
    EXPECT_EQ(keys->GetState(CKeyset::KEY_SPACE), 1);
    // TakeState reports the set byte and clears it, as the next line checks.
    EXPECT_TRUE(keys->TakeState(CKeyset::KEY_SPACE));
    EXPECT_EQ(keys->GetState(CKeyset::KEY_SPACE), 0);
    keys->OnKeyDown(CKeyset::KEY_SPACE, false);  // repeat
    EXPECT_EQ(keys->GetState(CKeyset::KEY_SPACE), 0);
    EXPECT_FALSE(keys->TakeState(CKeyset::KEY_SPACE));

    keys->OnKeyUp(CKeyset::KEY_SPACE, true);
    keys->OnKeyDown(CKeyset::KEY_SPACE, true);
    EXPECT_EQ(keys->GetState(CKeyset::KEY_SPACE), 1);
    keys->OnKeyUp(CKeyset::KEY_SPACE, true);
    EXPECT_EQ(keys->GetState(CKeyset::KEY_SPACE), 0);

    // An up for a key that was not held leaves a byte set by a consumer alone.
    keys->SetState(CKeyset::KEY_RETURN, 1);
    keys->OnKeyUp(CKeyset::KEY_RETURN, false);
    EXPECT_EQ(keys->GetState(CKeyset::KEY_RETURN), 1);
}

TEST_F(KeysetTest, CodesOutsideTheTableAreIgnored)
{
    // Codes that are negative, one past the 256-entry table, and far past it; none may write
    // anywhere, which the sweep over codes 0 to 255 below confirms.
    for (int code : {-1, 256, 100000}) {
        keys->SetState(code, 1);
        EXPECT_EQ(keys->GetState(code), 0);
        EXPECT_FALSE(keys->TakeState(code));
        keys->OnKeyDown(code, true);
    }
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(keys->GetState(code), 0);
}

TEST_F(KeysetTest, ListenersHearEveryEventInOrder)
{
    keys->DownListeners.Add(GF::CreateDelegate(&first, &Listener::Down));
    keys->DownListeners.Add(GF::CreateDelegate(&second, &Listener::Down));
    // The up list is filled in the opposite order, so the log also proves each list keeps its own
    // add order.
    keys->UpListeners.Add(GF::CreateDelegate(&second, &Listener::Up));
    keys->UpListeners.Add(GF::CreateDelegate(&first, &Listener::Up));

    keys->OnKeyDown(CKeyset::KEY_LBUTTON, true);
    keys->OnKeyDown(CKeyset::KEY_LBUTTON, false);
    keys->OnKeyUp(CKeyset::KEY_LBUTTON, true);
    // An up with false still reaches every listener; only the state byte depends on the flag.
    keys->OnKeyUp(CKeyset::KEY_NONE, false);
    EXPECT_EQ(log, (std::vector<std::string>{"first down 18", "second down 18", "first down 18", "second down 18",
                                             "second up 18", "first up 18", "second up 0", "first up 0"}));

    log.clear();
    // Removal matches an equal delegate made from the same object and method, not the very one
    // that was added.
    keys->DownListeners.Remove(GF::CreateDelegate(&first, &Listener::Down));
    keys->OnKeyDown(CKeyset::KEY_UP, true);
    EXPECT_EQ(log, std::vector<std::string>{"second down 1"});
}

}  // namespace
