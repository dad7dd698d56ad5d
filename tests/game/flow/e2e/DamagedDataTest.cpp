// The game started on a pack with one damaged data file, end to end on the
// real engine, headless: each kind of file the game cannot play without
// (its kitchen objects, its recipes, its description script, its text table,
// a font) gives a message box that names the file and what is wrong with
// it, and the game ends with status 1 instead of playing on broken.
#include <zip.h>

#include "tests/game/flow/e2e/GameRun.h"

namespace {

using DamagedDataTest = GameRunTest;

// A copy of the sample pack in `folder` with the entry `name` holding
// `bytes` (changed by `edit` when given, from the entry's own bytes).
bool PlantInPack(const std::filesystem::path& folder, const std::string& name, std::string bytes,
                 std::string (*edit)(std::string) = nullptr)
{
    std::filesystem::create_directories(folder);
    const std::filesystem::path pack = folder / "resource.dat";
    std::filesystem::copy_file(std::filesystem::path(ContentDir()) / "resource.dat", pack,
                               std::filesystem::copy_options::overwrite_existing);
    int error = 0;
    zip_t* archive = zip_open(pack.c_str(), 0, &error);
    if (!archive)
        return false;
    if (edit) {
        zip_stat_t stat;
        zip_file_t* file = nullptr;
        if (zip_stat(archive, name.c_str(), 0, &stat) == 0)
            file = zip_fopen(archive, name.c_str(), 0);
        if (!file) {
            zip_discard(archive);
            return false;
        }
        std::string own(static_cast<size_t>(stat.size), '\0');
        const zip_int64_t read = zip_fread(file, own.data(), own.size());
        zip_fclose(file);
        if (read != static_cast<zip_int64_t>(own.size())) {
            zip_discard(archive);
            return false;
        }
        bytes = edit(own);
    }
    // libzip keeps the buffer until the archive is written.
    auto* kept = new std::string(std::move(bytes));
    zip_source_t* source = zip_source_buffer(archive, kept->data(), kept->size(), 0);
    const bool added = source && zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE) >= 0;
    if (!added && source)
        zip_source_free(source);
    const bool written = zip_close(archive) == 0;
    delete kept;
    return added && written;
}

// Little-endian 32- and 16-bit counts at the start of a file.
std::string HugeInt32Count(std::string bytes)
{
    if (bytes.size() >= 4)
        bytes.replace(0, 4, std::string("\xff\xff\xff\x7f", 4));
    return bytes;
}

std::string HugeInt16Count(std::string bytes)
{
    if (bytes.size() >= 2)
        bytes.replace(0, 2, std::string("\xff\x7f", 2));
    return bytes;
}

TEST_F(DamagedDataTest, EachDamagedFileIsToldByNameAndTheGameEnds)
{
    // A script that nests deeper than any description, and one that throws
    // while it fills the registry.
    const std::string nested = "void FillResource(CResourceReader@ r) {" + std::string(400, '{') +
                               std::string(400, '}') + "}\n";
    const std::string throws = "void FillResource(CResourceReader@ r) { int zero = 0; r.AddFont(\"x\" + 1 / zero); }\n";
    // One that doubles a string until the memory would be gone.
    const std::string grows =
        "void FillResource(CResourceReader@ r) { string s = \"abcdefgh\"; for (;;) s += s; }\n";
    const struct {
        const char* name;
        const char* entry;
        std::string bytes;
        std::string (*edit)(std::string);
        const char* file;
        const char* says;
    } cases[] = {
        {"objects", "Binary/objects.obj", "", HugeInt32Count, "Binary\\objects.obj",
         "record count 2147483647 does not fit the data"},
        {"recipes", "Binary/recepts.bin", "", HugeInt16Count, "Binary\\recepts.bin",
         "recipe count 32767 does not fit the data"},
        {"script_nests", "Animation/effects.as", nested, nullptr, "Animation\\effects.as",
         "the script nests too deeply"},
        {"script_throws", "Animation/effects.as", throws, nullptr, "Animation\\effects.as",
         "the script stopped: Divide by zero"},
        {"script_grows", "Animation/effects.as", grows, nullptr, "Animation\\effects.as",
         "the script stopped: a string grew past its length limit"},
        {"texts", "Binary/textdata.txt", "key\ntext\n", nullptr, "Binary\\textdata.txt",
         "it is not UTF-16 text with its byte-order mark"},
        {"font", "Font/2.fnt", "not a font", nullptr, "Font\\2.fnt", "not a font file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path data = dir_.path() / c.name;
        ASSERT_TRUE(PlantInPack(data, c.entry, c.bytes, c.edit));
        const std::filesystem::path log = dir_.path() / (std::string(c.name) + ".log");
        const std::filesystem::path errors = dir_.path() / (std::string(c.name) + ".err");
        const std::string command = "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy PPP_SEED=1"
                                    " PPP_FIXED_DT_MS=20 PPP_MAX_FRAMES=400"
                                    " PPP_SAVE_DIR='" + (dir_.path() / "save").string() + "'"
                                    " XDG_CACHE_HOME='" + (dir_.path() / "cache").string() + "'"
                                    " PPP_DATA_DIR='" + data.string() + "'"
                                    " PPP_LOG='" + log.string() + "' '" PPP_GAME_APP "' 2>'" + errors.string() + "'";
        const int status = std::system(command.c_str());
        const std::string text = TempDir::ReadFile(log);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << text;
        // The game ends with its own status, which a leak found as it ends
        // does not change: the sanitizer's report tells it instead.
        const std::string reported = TempDir::ReadFile(errors);
        EXPECT_FALSE(Has(reported, "LeakSanitizer")) << reported;
        const std::string box = std::string("Message box \"Pan Pan Pasta\": Pan Pan Pasta cannot go on: its data file \"") +
                                c.file + "\" is damaged (" + c.says;
        EXPECT_TRUE(Has(text, box)) << text;
        // Told once, and nothing plays on after it.
        EXPECT_EQ(text.find("Message box"), text.rfind("Message box")) << text;
        EXPECT_FALSE(Has(text, "Create screen \"MainMenuScreen\"")) << text;
    }
}

}  // namespace
