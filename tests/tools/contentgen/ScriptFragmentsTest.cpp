// The description script joined from its fragments: file-name order, only
// ".as" files, and errors traced back to the fragment and its line.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/TempDir.h"
#include "tools/contentgen/ScriptFragments.h"

namespace {

// Each test gets a fresh TempDir, ScriptFragments and error string, so fragments written by one
// test never reach another.
class ScriptFragmentsTest : public ::testing::Test {
protected:
    // Writes text verbatim into the temporary folder; the stream closes at the end of the
    // statement, so the file is complete before load reads it.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir.path() / name) << text; }

    TempDir dir;
    ScriptFragments fragments;
    std::string error;
};

TEST_F(ScriptFragmentsTest, JoinsTheFragmentsInFileNameOrder)
{
    Write("20_menu.as", "void Menu() {}\n");
    // Written after 20_menu.as but must come first in the join, because order follows file names
    // and not the order of writing; its missing final newline must be added before the next
    // header.
    Write("00_resources.as", "void FillResource() {\n}");  // no final newline
    Write("10_parts.as", "void Part() {}\n");
    // Only ".as" files are joined, so this text must not appear in the script.
    Write("notes.txt", "not a fragment\n");

    ASSERT_TRUE(fragments.load(dir.path(), error)) << error;
    EXPECT_EQ(fragments.script(),
              "// ---- 00_resources.as\nvoid FillResource() {\n}\n"
              "// ---- 10_parts.as\nvoid Part() {}\n"
              "// ---- 20_menu.as\nvoid Menu() {}\n");
}

TEST_F(ScriptFragmentsTest, TracesALineOfTheJoinedScriptToItsFragment)
{
    Write("00_a.as", "one\ntwo\n");
    Write("10_b.as", "three\nfour\nfive\n");
    ASSERT_TRUE(fragments.load(dir.path(), error)) << error;

    // Joined: 1 "// ---- 00_a.as", 2 one, 3 two, 4 "// ---- 10_b.as", 5 three ...
    EXPECT_EQ(fragments.where(2), "00_a.as:1");
    EXPECT_EQ(fragments.where(3), "00_a.as:2");
    EXPECT_EQ(fragments.where(7), "10_b.as:3");
    EXPECT_EQ(fragments.locate("line 6: AddTexture needs one string literal"),
              "10_b.as:2: AddTexture needs one string literal");
    // Messages of another form pass unchanged.
    EXPECT_EQ(fragments.locate("linear: 6"), "linear: 6");
    EXPECT_EQ(fragments.locate("line x: y"), "line x: y");
}

TEST_F(ScriptFragmentsTest, AFolderWithoutFragmentsIsAnError)
{
    Write("readme.txt", "nothing here\n");
    EXPECT_FALSE(fragments.load(dir.path(), error));
    // The error must name effects.as.
    EXPECT_NE(error.find("effects.as"), std::string::npos) << error;
    // A folder that does not exist also fails to load.
    EXPECT_FALSE(fragments.load(dir.path() / "missing", error));
}

}  // namespace
