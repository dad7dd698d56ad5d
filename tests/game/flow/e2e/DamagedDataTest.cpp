// The game started on a pack with one damaged data file, end to end on the
// real engine, headless: each kind of file the game cannot play without
// (its kitchen objects, its recipes, its description script, its text table,
// a font, a picture) gives a message box that names the file and what is
// wrong with it, and the game ends with status 1 instead of playing on
// broken, leaving the save file and its backup as they were.
#include <sys/stat.h>
#include <zip.h>

#include "platform/PngImage.h"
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

// One bit of a font's line bottom (after the length byte, the seven bytes
// of the magic and two metrics) flipped in its high byte: the file keeps
// its shape, and every text would be laid out far below its place.
std::string FlippedLineBottom(std::string bytes)
{
    if (bytes.size() > 12)
        bytes[12] = static_cast<char>(bytes[12] ^ 0x01);
    return bytes;
}

// One bit of the x of a font's second glyph record ('!', after the 20 bytes
// of the header) flipped in its high byte: the glyph lies 512 pixels to the
// right, off its 256-pixel page.
std::string GlyphOffItsPage(std::string bytes)
{
    if (bytes.size() > 48)
        bytes[48] = static_cast<char>(bytes[48] ^ 0x02);
    return bytes;
}

// A valid PNG of width x height, grey.
std::string GreyPng(int width, int height)
{
    const std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0xFF808080u);
    std::vector<uint8_t> png;
    EXPECT_TRUE(PngImage::Encode(pixels.data(), width, height, static_cast<size_t>(width) * 4, true, png));
    return std::string(png.begin(), png.end());
}

// The text table's UTF-16 lines (CR LF each), the BOM and the first
// `lines` kept.
std::string FirstLines(const std::string& bytes, size_t lines)
{
    size_t at = 2;
    for (size_t n = 0; n < lines && at < bytes.size(); ++n) {
        while (at + 1 < bytes.size() && !(bytes[at] == '\n' && bytes[at + 1] == '\0'))
            at += 2;
        at += 2;
    }
    return bytes.substr(0, std::min(at, bytes.size()));
}

size_t LineCount(const std::string& bytes)
{
    size_t lines = 0;
    for (size_t at = 2; at + 1 < bytes.size(); at += 2)
        lines += bytes[at] == '\n' && bytes[at + 1] == '\0';
    return lines;
}

// Cut in half at an entry's end: the text layouts past the cut have no text.
std::string CutAtAnEntry(std::string bytes)
{
    return FirstLines(bytes, LineCount(bytes) / 4 * 2);
}

// Cut in half after a key line: that key has lost its text.
std::string CutAfterAKey(std::string bytes)
{
    return FirstLines(bytes, LineCount(bytes) / 4 * 2 + 1);
}

// The entry of "help_text_1" taken out, the file otherwise whole: the first
// help page would show its title and nothing else.
std::string WithoutTheFirstHelpText(std::string bytes)
{
    std::string key;
    for (const char c : std::string("help_text_1\r\n"))
        key += std::string{c, '\0'};
    const size_t at = bytes.find(key);
    if (at == std::string::npos || at % 2 != 0)
        return bytes;
    const size_t end = FirstLines(bytes.substr(at - 2), 2).size() - 2 + at;
    return bytes.erase(at, end - at);
}

// The end of the file cut off: `share` of its bytes.
std::string CutTheEnd(std::string bytes, double share)
{
    const size_t cut = static_cast<size_t>(static_cast<double>(bytes.size()) * share);
    return bytes.substr(0, bytes.size() - std::min(cut, bytes.size()));
}

// The entry of a key the game asks for by key taken out, the file otherwise
// whole: the completed restaurant's card would have no word to go on.
std::string WithoutTheWordToGoOn(std::string bytes)
{
    std::string key;
    for (const char c : std::string("map_rec_click\r\n"))
        key += std::string{c, '\0'};
    const size_t at = bytes.find(key);
    if (at == std::string::npos || at % 2 != 0)
        return bytes;
    const size_t end = FirstLines(bytes.substr(at - 2), 2).size() - 2 + at;
    return bytes.erase(at, end - at);
}

// The pack's stored bytes of `name` damaged in place (its zip checksum no
// longer matches), as a bad disk or download would leave them.
bool DamageStoredEntry(const std::filesystem::path& pack, const std::string& name)
{
    std::string bytes = TempDir::ReadFile(pack);
    const size_t at = bytes.find("PK\x03\x04");
    for (size_t header = at; header != std::string::npos; header = bytes.find("PK\x03\x04", header + 4)) {
        if (header + 30 > bytes.size())
            return false;
        const auto u16 = [&](size_t i) {
            return static_cast<size_t>(static_cast<uint8_t>(bytes[i])) |
                   static_cast<size_t>(static_cast<uint8_t>(bytes[i + 1])) << 8;
        };
        const size_t nameLength = u16(header + 26);
        const size_t extraLength = u16(header + 28);
        if (bytes.compare(header + 30, nameLength, name) != 0)
            continue;
        const size_t data = header + 30 + nameLength + extraLength;
        if (data + 40 > bytes.size())
            return false;
        for (size_t i = 8; i < 40; i += 8)
            bytes[data + i] = static_cast<char>(bytes[data + i] ^ 0x5A);
        std::ofstream(pack, std::ios::binary | std::ios::trunc) << bytes;
        return true;
    }
    return false;
}

// A file's bytes and its identity on the disk: a file written again (even
// with the same bytes) is a new file.
struct FileState {
    std::string bytes;
    ino_t inode = 0;
    bool operator==(const FileState&) const = default;
};

FileState StateOf(const std::filesystem::path& file)
{
    struct stat st{};
    FileState state{TempDir::ReadFile(file), 0};
    if (::stat(file.c_str(), &st) == 0)
        state.inode = st.st_ino;
    return state;
}

std::string GameCommand(const std::filesystem::path& root, const std::string& name, const std::filesystem::path& data,
                        int frames, const std::string& extraEnv)
{
    return "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy PPP_SEED=1"
           " PPP_FIXED_DT_MS=20 PPP_MAX_FRAMES=" + std::to_string(frames) +
           " PPP_SAVE_DIR='" + (root / name / "save").string() + "'"
           " XDG_CACHE_HOME='" + (root / "cache").string() + "'"
           " PPP_DATA_DIR='" + data.string() + "'"
           " PPP_LOG='" + (root / (name + ".log")).string() + "' " + extraEnv + " '" PPP_GAME_APP "' 2>'" +
           (root / (name + ".err")).string() + "'";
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
        const char* extraEnv = "";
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
        {"font_metric", "Font/2.fnt", "", FlippedLineBottom, "Font\\2.fnt", "line metrics 0, "},
        {"picture", "Texture/1.png", "\x89PNG\r\n\x1a\n and no picture", nullptr, "Texture\\1.png",
         "the picture does not decode"},
        {"picture_stored", "Texture/1.png", "", nullptr, "Texture\\1.png", "it is missing or cannot be read"},
        {"font_glyph_off_its_page", "Font/2.fnt", "", GlyphOffItsPage, "Font\\2.fnt",
         "the glyph of character 33 at 514, 1 of 5 x 15 lies off its page 0 of 256 x 256"},
        // A picture of another size: the images cut from it lie outside it.
        {"picture_too_small", "Texture/1.png", GreyPng(16, 16), nullptr, "Texture\\1",
         "its picture is 16 x 16, and the image \""},
        // Wider than any texture may be: refused from its header.
        {"picture_too_large", "Texture/1.png", GreyPng(65537, 1), nullptr, "Texture\\1.png",
         "the picture is 65537 x 1, larger than this computer's textures may be"},
        {"texts_cut_at_an_entry", "Binary/textdata.txt", "", CutAtAnEntry, "Binary\\textdata.txt", "it is cut short"},
        // Cut by under 2 % of its end: the last texts are gone or shortened
        // (where the cut falls, inside a text or after a key, decides which
        // of the two is told; a cut of a few bytes is the text table's own
        // test).
        {"texts_cut_by_under_two_percent", "Binary/textdata.txt", "", [](std::string b) { return CutTheEnd(b, 0.0199); },
         "Binary\\textdata.txt", "it "},
        {"texts_without_a_key_the_code_asks_for", "Binary/textdata.txt", "", WithoutTheWordToGoOn,
         "Binary\\textdata.txt", "it has no text \"map_rec_click\""},
        {"texts_cut_after_a_key", "Binary/textdata.txt", "", CutAfterAKey, "Binary\\textdata.txt",
         "it ends inside its entries"},
        {"help_text", "Binary/textdata.txt", "", WithoutTheFirstHelpText, "Binary\\textdata.txt",
         "it has no text \"help_text_1\"", "PPP_DEV_KEYS=1 PPP_DEV_SCREEN=HelpScreen"},
    };
    // A save of the game's own, and its backup, which no case may touch.
    const std::filesystem::path root = dir_.path();
    ASSERT_EQ(std::system(GameCommand(root, "seed", ContentDir(), 1, "").c_str()), 0);
    const std::filesystem::path seed = root / "seed" / "save" / "Setting";
    ASSERT_TRUE(std::filesystem::exists(seed));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path data = root / c.name;
        if (std::string(c.name) == "picture_stored") {
            ASSERT_TRUE(PlantInPack(data, "unused", ""));
            ASSERT_TRUE(DamageStoredEntry(data / "resource.dat", c.entry));
        } else {
            ASSERT_TRUE(PlantInPack(data, c.entry, c.bytes, c.edit));
        }
        const std::filesystem::path save = data / "save";
        std::filesystem::create_directories(save);
        std::filesystem::copy_file(seed, save / "Setting");
        std::filesystem::copy_file(seed, save / "Setting.bak");
        const FileState saved = StateOf(save / "Setting");
        const FileState backup = StateOf(save / "Setting.bak");

        const int status = std::system(GameCommand(root, c.name, data, 400, c.extraEnv).c_str());
        const std::filesystem::path errors = root / (std::string(c.name) + ".err");
        const std::string text = TempDir::ReadFile(root / (std::string(c.name) + ".log"));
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
        // Nothing of this run goes to the save: both files stay as they were.
        EXPECT_TRUE(StateOf(save / "Setting") == saved) << "the save was written again";
        EXPECT_TRUE(StateOf(save / "Setting.bak") == backup) << "the backup was replaced";
    }
}

}  // namespace
