// The content check on a small broken fixture: a built folder whose script
// describes one animation and which holds one sound, and a code folder
// asking for more.
#include "tools/contentgen/ContentCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each test starts from a fresh folder. Its built script defines the animations menu.frame and
// restaurant_1.kitchen, and the built folder holds one sound (click), one particle effect
// (fog1.fgp) and one binary (level_1.bin). The code and source folders are left for the tests to
// fill.
class ContentCheckTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the name keeps parallel test processes apart; remove_all clears
        // whatever an earlier run with the same id left behind.
        m_dir = testing::TempDir() + "ppp_check_" + std::to_string(::getpid());
        fs::remove_all(m_dir);
        for (const char* sub : {"/built/Animation", "/built/Sound", "/built/Particle", "/built/Binary",
                                "/game/flow", "/content/kitchen/levels"})
            fs::create_directories(m_dir + sub);
        Write("/built/Animation/effects.as",
              "void FillResource(CResourceReader@ r)\n{\n    r.CreateModule(\"menu\");\n"
              "    r.CreateAnimationData(\"frame\");\n    r.CreateModule(\"restaurant_1\");\n"
              "    r.CreateAnimationData(\"kitchen\");\n}\n");
        Write("/built/Sound/click.ogg", "x");
        Write("/built/Particle/fog1.fgp", "x");
        Write("/built/Binary/level_1.bin", "x");
        m_options.builtDir = m_dir + "/built";
        m_options.codeDir = m_dir + "/game";
        m_options.sourceDir = m_dir + "/content";
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Names start with "/" and are appended to m_dir; no folders are created, so every parent must
    // already exist from SetUp.
    void Write(const std::string& name, const std::string& text) { std::ofstream(m_dir + name) << text; }

    std::string m_dir;
    ContentCheck::Options m_options;
};

// The report must come out clean even though the code holds a quoted name inside a comment, a name
// joined at run time, a prefix ending in an underscore and a plain file name.
TEST_F(ContentCheckTest, PassesWhenEveryNameIsInThePack)
{
    Write("/game/flow/Menu.cpp",
          "// \"not.a_name\" in a comment\n"
          "void Show() { Create(\"menu.frame\"); GF::Eng::CGameSound::Instance()->Play(\"click\", 1, 0.0f, 0.0f); }\n"
          "const char* kEffect = \"Particle\\\\fog1.fgp\"; const char* kFile = \"Binary\\\\level_1.bin\";\n"
          "std::string n = \"goal\" + std::to_string(rank); std::string p = \"interfaces.pers_\";\n"
          "const char* kFile2 = \"save.dat\";\n");
    Write("/content/kitchen/levels/level_01.json", "{\n  \"name\": \"restaurant_1.kitchen\"\n}\n");
    // builtNames pairs a path in the pack with the description the report prints in place of a
    // file and line; level_1.bin is present, so nothing is reported.
    m_options.builtNames = {{"Binary/level_1.bin", "the first level"}};
    std::string report;
    EXPECT_TRUE(ContentCheck::Run(m_options, report)) << report;
}

TEST_F(ContentCheckTest, NamesEveryMissingNameWithItsFileAndLine)
{
    Write("/game/flow/Menu.cpp",
          "void Show()\n{\n    Create(\"menu.frame\");\n    Create(\"menu.missing\");\n"
          "    PlayMusic(\"music_nowhere\");\n    Start(\"Particle\\\\smoke.fgp\");\n}\n"
          "constexpr const char* kDoorSound = \"door_bell\";\n"
          "constexpr const char* kStillToCome = \"menu.later\";\n");
    Write("/content/kitchen/objects.json",
          "[\n  {\"name\": \"Devices.pan\", \"kind\": \"device\", \"display\": \"Pan\",\n"
          "   \"sound\": \"boil\", \"art\": \"pan.svg\"}\n]\n");
    Write("/content/kitchen/levels/level_02.json", "{\n  \"name\": \"Day two\"\n}\n");
    // One name per line, with "#" starting a comment. menu.later suppresses its finding. click is
    // already in the pack, but no code here uses it, so no note is expected.
    Write("/known_missing.txt", "# still to come\nmenu.later\nclick   # in the pack already\n");
    m_options.knownMissing = m_dir + "/known_missing.txt";
    m_options.builtNames = {{"Sound/music_2.ogg", "the music of restaurant 2"}};
    std::string report;
    EXPECT_FALSE(ContentCheck::Run(m_options, report));
    // Code paths are shown relative to the fixture root and source paths relative to sourceDir.
    // The escaped particle path appears with a single backslash. The missing built name uses its
    // description instead of a location.
    for (const char* line : {
             "game/flow/Menu.cpp:4: no animation \"menu.missing\" in the pack",
             "game/flow/Menu.cpp:5: no sound \"music_nowhere\" in the pack",
             "game/flow/Menu.cpp:6: no particle effect \"Particle\\smoke.fgp\" in the pack",
             "game/flow/Menu.cpp:8: no sound \"door_bell\" in the pack",
             "kitchen/objects.json:3: no sound \"boil\" in the pack",
             "kitchen/levels/level_02.json:2: no kitchen background \"Day two\" in the pack",
             "the music of restaurant 2: no file \"Sound/music_2.ogg\" in the pack",
         })
        EXPECT_NE(report.find(line), std::string::npos) << line << "\nin:\n" << report;
    // Listed names are not reported; the name that is not used is not noted.
    EXPECT_EQ(report.find("menu.later"), std::string::npos) << report;
    EXPECT_EQ(report.find("\"click\""), std::string::npos) << report;
}

TEST_F(ContentCheckTest, NotesListedNamesThePackNowHolds)
{
    Write("/game/flow/Menu.cpp", "void Show() { Create(\"menu.frame\"); }\n");
    Write("/known_missing.txt", "menu.frame\n");
    m_options.knownMissing = m_dir + "/known_missing.txt";
    std::string report;
    EXPECT_TRUE(ContentCheck::Run(m_options, report)) << report;
    // A listed name that the pack now holds gives a note, but the run still passes.
    EXPECT_NE(report.find("note: \"menu.frame\" is in the pack now"), std::string::npos) << report;
}

TEST_F(ContentCheckTest, FailsWhenTheScriptDoesNotRun)
{
    // The script calls a method the reader lacks, so it fails to run and the check fails.
    Write("/built/Animation/effects.as", "void FillResource(CResourceReader@ r) { r.Nothing(); }\n");
    std::string report;
    EXPECT_FALSE(ContentCheck::Run(m_options, report));
    EXPECT_NE(report.find("effects.as does not run"), std::string::npos) << report;
}

// A built text table: UTF-16LE with its BOM, "key CR LF, eight characters
// and the text CR LF" per entry.
std::string BuiltTable(const std::vector<std::string>& keys)
{
    std::string bytes = "\xFF\xFE";
    auto put = [&](const std::string& line) {
        for (char c : line + "\r\n")
            bytes += std::string{c, '\0'};
    };
    for (const std::string& key : keys) {
        put(key);
        // The eight-character field is zeros, followed directly by the text.
        put("00000000text");
    }
    return bytes;
}

// The text layouts' sources against the built script and table: the sound
// content passes; every way a layout can come to show another text fails,
// with the fragment's file and line.
TEST_F(ContentCheckTest, TextLayoutsShowTheTextOfTheirKey)
{
    // findings are substrings the report must contain; when it is empty, Run must pass.
    struct Case {
        const char* what;
        std::vector<std::string> sourceLayouts;  // the last argument of each AddTextInfo
        std::vector<int> builtNumbers;
        std::vector<std::string> table;
        std::vector<std::string> findings;
    };
    // Text numbers by position: blank 0, title_menu 1, hint_next 2, kitchen_closed 3, star_text_1
    // 4.
    const std::vector<std::string> table = {"blank", "title_menu", "hint_next", "kitchen_closed", "star_text_1"};
    const std::vector<Case> cases = {
        {"sound", {"TEXT(\"blank\")", "TEXT(\"kitchen_closed\")", "TEXT(\"star_text_1\")"}, {0, 3, 4}, table, {}},
        // A line inserted in front of the texts of layouts named by number.
        {"by number",
         {"0", "3", "4"},
         {0, 3, 4},
         {"blank", "title_menu", "label_bonus_caught", "hint_next", "kitchen_closed", "star_text_1"},
         {"00_resources.as:4: text layout \"hud_closed\" names its text as 3; name it by its key",
          "00_resources.as:5: text layout \"star_text_1\" names its text as 4"}},
        {"built with another number",
         {"TEXT(\"blank\")", "TEXT(\"kitchen_closed\")", "TEXT(\"star_text_1\")"},
         {0, 2, 9},
         table,
         {"00_resources.as:4: text layout \"hud_closed\" is built with text number 2 (\"hint_next\"), not its key "
          "\"kitchen_closed\" (number 3)",
          "00_resources.as:5: text layout \"star_text_1\" is built with text number 9 (past the table)"}},
        {"missing key",
         {"TEXT(\"blank\")", "TEXT(\"kitchen_close\")", "TEXT(\"star_text_1\")"},
         {0, 3, 4},
         table,
         {"00_resources.as:4: text layout \"hud_closed\": no text \"kitchen_close\" in the text table"}},
        {"duplicated key",
         {"TEXT(\"blank\")", "TEXT(\"kitchen_closed\")", "TEXT(\"star_text_1\")"},
         {0, 3, 4},
         {"blank", "title_menu", "hint_next", "kitchen_closed", "star_text_1", "kitchen_closed"},
         {"Binary/textdata.txt: the key \"kitchen_closed\" is there twice (texts 3 and 5)"}},
        {"stale build", {"TEXT(\"blank\")", "TEXT(\"kitchen_closed\")", "TEXT(\"star_text_1\")"}, {0, 3}, table,
         {"2 text layouts built from 3 in the sources"}},
    };
    const char* names[] = {"blank_layout", "hud_closed", "star_text_1"};
    fs::create_directories(m_dir + "/content/Animation");
    for (const Case& c : cases) {
        // Source and built scripts start with the same two lines, so the same layout sits on the
        // same line in both.
        std::string source = "void FillResource(CResourceReader@ r)\n{\n", built = source;
        for (size_t i = 0; i < c.sourceLayouts.size(); ++i)
            source += std::string("    r.AddTextInfo(\"") + names[i] + "\", 0, 0, 0, 0, " + c.sourceLayouts[i] + ");\n";
        for (size_t i = 0; i < c.builtNumbers.size(); ++i)
            built += std::string("    r.AddTextInfo(\"") + names[i] + "\", 0, 0, 0, 0, " +
                     std::to_string(c.builtNumbers[i]) + ");\n";
        Write("/content/Animation/00_resources.as", source + "}\n");
        Write("/built/Animation/effects.as", built + "}\n");
        // Binary mode keeps the zero bytes and CR LF exactly as BuiltTable made them.
        std::ofstream(m_dir + "/built/Binary/textdata.txt", std::ios::binary) << BuiltTable(c.table);
        std::string report;
        EXPECT_EQ(ContentCheck::Run(m_options, report), c.findings.empty()) << c.what << "\n" << report;
        for (const std::string& finding : c.findings)
            EXPECT_NE(report.find(finding), std::string::npos) << c.what << ": " << finding << "\nin:\n" << report;
    }
}

}  // namespace
