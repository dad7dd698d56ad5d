#include "platform/SaveFolder.h"

#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

mode_t ModeOf(const fs::path& p)
{
    struct stat st{};
    EXPECT_EQ(stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

struct LocationCase {
    const char* name;
    const char* saveDir;  // relative to the temp folder, or null
    const char* xdg;      // relative to the temp folder ("rel:" keeps it relative), or null
    const char* home;     // relative to the temp folder, or null
    const char* expected; // relative to the temp folder
};

void PrintTo(const LocationCase& c, std::ostream* os)
{
    *os << c.name;
}

class SaveFolderLocationTest : public ::testing::TestWithParam<LocationCase> {};

TEST_P(SaveFolderLocationTest, CreatesTheChosenFolderPrivately)
{
    const LocationCase& c = GetParam();
    TempDir tmp;
    auto under = [&](const char* rel) -> std::optional<std::string> {
        if (!rel)
            return std::nullopt;
        std::string s(rel);
        if (s.rfind("rel:", 0) == 0)
            return s.substr(4);
        return (tmp.path() / s).string();
    };
    auto saveDir = under(c.saveDir);
    auto xdg = under(c.xdg);
    auto home = under(c.home);
    ScopedEnv e1("PPP_SAVE_DIR", saveDir ? saveDir->c_str() : nullptr);
    ScopedEnv e2("XDG_DATA_HOME", xdg ? xdg->c_str() : nullptr);
    ScopedEnv e3("HOME", home ? home->c_str() : nullptr);

    const fs::path expected = tmp.path() / c.expected;
    auto location = SaveFolderLocation();
    ASSERT_TRUE(location);
    EXPECT_EQ(*location, expected);
    EXPECT_FALSE(fs::exists(expected)) << "locating must not create";

    auto folder = OpenSaveFolder();
    ASSERT_TRUE(folder);
    EXPECT_EQ(*folder, expected);
    ASSERT_TRUE(fs::is_directory(expected));
    EXPECT_EQ(ModeOf(expected), 0700u);
    // Parents made on the way are private too.
    EXPECT_EQ(ModeOf(expected.parent_path()), 0700u);

    // A second call finds the existing folder.
    auto again = OpenSaveFolder();
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, SaveFolderLocationTest,
    ::testing::Values(
        LocationCase{"Override", "a/b/saves", "xdg", "home", "a/b/saves"},
        LocationCase{"Xdg", nullptr, "xdg/data", "home", "xdg/data/Pan Pan Pasta"},
        LocationCase{"HomeDefault", nullptr, nullptr, "home", "home/.local/share/Pan Pan Pasta"},
        LocationCase{"RelativeXdgIgnored", nullptr, "rel:relative/xdg", "home",
                     "home/.local/share/Pan Pan Pasta"},
        LocationCase{"EmptyOverrideIgnored", "rel:", "xdg", "home", "xdg/Pan Pan Pasta"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(SaveFolder, ExistingFolderKeepsItsMode)
{
    TempDir tmp;
    fs::path shared = tmp / "shared";
    fs::create_directory(shared);
    chmod(shared.c_str(), 0755);
    ScopedEnv env("PPP_SAVE_DIR", shared.string());
    auto folder = OpenSaveFolder();
    ASSERT_TRUE(folder);
    EXPECT_EQ(ModeOf(shared), 0755u);
}

// The game's own folder (not one named by PPP_SAVE_DIR) made wider than the
// user, by hand or by an older version, is narrowed again when opened.
TEST(SaveFolder, TheGamesOwnFolderIsNarrowedToTheUser)
{
    TempDir tmp;
    ScopedEnv save("PPP_SAVE_DIR", nullptr);
    ScopedEnv xdg("XDG_DATA_HOME", (tmp / "data").string());
    const fs::path own = tmp / "data" / "Pan Pan Pasta";
    fs::create_directories(own);
    for (const mode_t wide : {mode_t{0777}, mode_t{0755}, mode_t{0701}, mode_t{0700}}) {
        chmod(own.c_str(), wide);
        auto folder = OpenSaveFolder();
        ASSERT_TRUE(folder);
        EXPECT_EQ(ModeOf(own), 0700u) << std::oct << wide;
    }
}

// The cache folder is the game's own too: what another user could write
// there, the game would read back as its own cache.
TEST(SaveFolder, TheCacheFolderIsNarrowedToTheUser)
{
    TempDir tmp;
    ScopedEnv xdg("XDG_CACHE_HOME", (tmp / "cache").string());
    const fs::path own = tmp / "cache" / "Pan Pan Pasta";
    fs::create_directories(own);
    for (const mode_t wide : {mode_t{0777}, mode_t{0755}, mode_t{0701}, mode_t{0700}}) {
        chmod(own.c_str(), wide);
        const std::optional<fs::path> folder = OpenCacheFolder();
        ASSERT_TRUE(folder);
        EXPECT_EQ(*folder, own);
        EXPECT_EQ(ModeOf(own), 0700u) << std::oct << wide;
    }
}

// A link under the cache folder's name may lead anywhere, to a folder of
// someone else's choosing: it is not taken for the cache.
TEST(SaveFolder, ACacheFolderThatIsALinkIsRefused)
{
    TempDir tmp;
    LogCapture log;
    const fs::path elsewhere = tmp / "elsewhere";
    fs::create_directories(elsewhere);
    fs::create_directories(tmp / "cache");
    fs::create_directory_symlink(elsewhere, tmp / "cache" / "Pan Pan Pasta");
    ScopedEnv xdg("XDG_CACHE_HOME", (tmp / "cache").string());
    EXPECT_FALSE(OpenCacheFolder());
    EXPECT_TRUE(log.Contains("is not a folder"));
}

TEST(SaveFolder, NameTakenByAFileIsAnError)
{
    TempDir tmp;
    LogCapture log;
    fs::path file = tmp.WriteFile("taken", "x");
    for (const fs::path& dir : {file, file / "below"}) {
        ScopedEnv env("PPP_SAVE_DIR", dir.string());
        EXPECT_FALSE(OpenSaveFolder()) << dir;
    }
    EXPECT_TRUE(log.Contains("Save folder"));
    EXPECT_EQ(TempDir::ReadFile(file), "x");
}

TEST(SaveFolder, ACacheNameTakenByAFileIsLoggedAsTheCacheFolder)
{
    TempDir tmp;
    LogCapture log;
    const fs::path file = tmp.WriteFile("taken", "x");
    ScopedEnv env("XDG_CACHE_HOME", file.string());
    EXPECT_FALSE(OpenCacheFolder());
    EXPECT_TRUE(log.Contains("Cache folder: \"" + file.string() + "\" exists and is not a folder"));
    EXPECT_FALSE(log.Contains("Save folder"));
    EXPECT_EQ(TempDir::ReadFile(file), "x");
}

// As for the save folder, a relative XDG_CACHE_HOME is not a place: the
// cache goes under the home folder, not under the current folder.
TEST(SaveFolder, ARelativeCacheHomeIsIgnored)
{
    TempDir tmp;
    ScopedEnv xdg("XDG_CACHE_HOME", "relative/cache");
    ScopedEnv home("HOME", (tmp / "home").string());
    const std::optional<fs::path> folder = OpenCacheFolder();
    ASSERT_TRUE(folder);
    EXPECT_EQ(*folder, tmp / "home" / ".cache" / "Pan Pan Pasta");
    EXPECT_TRUE(fs::is_directory(*folder));
    EXPECT_EQ(ModeOf(*folder), 0700u);
}

TEST(SaveFolder, ACacheFolderOfAnotherUserIsRefused)
{
    // Someone else's folder under the cache name could hand the game files
    // it did not write.
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a folder to another user";
    TempDir tmp;
    LogCapture log;
    ScopedEnv env("XDG_CACHE_HOME", tmp.path().string());
    const std::optional<fs::path> own = OpenCacheFolder();
    ASSERT_TRUE(own);
    ASSERT_EQ(chown(own->c_str(), 4242, 4242), 0);
    EXPECT_FALSE(OpenCacheFolder());
    EXPECT_TRUE(log.Contains("Cache folder: \"" + own->string() + "\" belongs to another user"));
}

}  // namespace
