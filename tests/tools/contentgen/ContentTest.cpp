// The sample content as built: the description script compiles against the
// reader's 35 methods and runs, every resource it registers or refers to is
// in the pack, and the pack is reproducible and small.
#include "imagecodec/core/Raster.h"
#include "platform/J2k.h"
#include "tools/contentgen/ContentBuilder.h"
#include "tools/contentgen/ScriptManifest.h"
#include "tools/contentgen/ScriptRecorder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <set>


namespace {

using Call = ScriptRecorder::Call;

// Opens the pack once per suite, reads the script the builder joined, and runs it through the
// recorder. Every test shares these statics and first checks scriptRan.
class SampleContent : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // PPP_CONTENT_DIR names another build of the content; by default the
        // pack this build made is checked.
        const char* dir = std::getenv("PPP_CONTENT_DIR");
        if (!dir || !*dir)
            dir = PPP_CONTENT_BUILT;
        // Heap-allocated so the statics outlive each test; TearDownTestSuite frees them.
        contentDir = new std::string(dir);
        int err = 0;
        zip = zip_open((*contentDir + "/resource.dat").c_str(), ZIP_RDONLY, &err);
        ASSERT_NE(zip, nullptr) << "no pack in " << *contentDir;
        // The script as the builder joined it from its fragments.
        script = new std::string(TempDir::ReadFile(*contentDir + "/Animation/effects.as"));
        recorder = new ScriptRecorder;
        scriptRan = recorder->Run(*script);
    }
    static void TearDownTestSuite()
    {
        if (zip)
            zip_close(zip);
        zip = nullptr;
        delete contentDir;
        delete script;
        delete recorder;
    }

    // Stats the entry to size the buffer, then reads it whole. Gives nullopt when the entry is
    // missing, cannot be opened, or reads short.
    static std::optional<std::vector<uint8_t>> entry(const std::string& name)
    {
        zip_stat_t st;
        if (zip_stat(zip, name.c_str(), 0, &st) != 0)
            return std::nullopt;
        std::vector<uint8_t> bytes(st.size);
        zip_file_t* f = zip_fopen(zip, name.c_str(), 0);
        if (!f)
            return std::nullopt;
        const zip_int64_t n = zip_fread(f, bytes.data(), bytes.size());
        zip_fclose(f);
        if (n != static_cast<zip_int64_t>(bytes.size()))
            return std::nullopt;
        return bytes;
    }

    // The pointers point into the recorder's call list and stay valid until TearDownTestSuite
    // deletes the recorder.
    static std::vector<const Call*> callsOf(const std::string& method)
    {
        std::vector<const Call*> out;
        for (const Call& c : recorder->Calls())
            if (c.method == method)
                out.push_back(&c);
        return out;
    }

    static inline std::string* contentDir = nullptr;
    static inline zip_t* zip = nullptr;
    static inline std::string* script = nullptr;
    static inline ScriptRecorder* recorder = nullptr;
    static inline bool scriptRan = false;
};

TEST_F(SampleContent, ScriptBuildsRunsAndCallsEveryReaderMethod)
{
    ASSERT_TRUE(scriptRan) << recorder->Messages();
    std::set<std::string> called;
    for (const Call& c : recorder->Calls())
        called.insert(c.method);
    for (const char* decl : ScriptRecorder::Declarations()) {
        // Takes the text between the first space and the first '(' as the method name; a
        // declaration like "void AddFont(...)" gives "AddFont".
        std::string name = std::strchr(decl, ' ') + 1;
        name = name.substr(0, name.find('('));
        EXPECT_TRUE(called.count(name)) << name << " is never called";
    }
    // The sizes are compared too, so a call to a method outside the declarations also fails.
    EXPECT_EQ(called.size(), ScriptRecorder::Declarations().size());
}

TEST_F(SampleContent, BuilderNumbersResourcesAsTheScriptRegistersThem)
{
    ASSERT_TRUE(scriptRan) << recorder->Messages();
    ScriptManifest manifest;
    std::string error;
    ASSERT_TRUE(ScriptManifest::parse(*script, manifest, error)) << error;
    auto namesOf = [](const std::string& method) {
        std::vector<std::string> names;
        for (const Call* c : callsOf(method))
            names.push_back(c->strings.at(0));
        return names;
    };
    // The manifest must list names in the same order the script registers them, since resources
    // are numbered by that order.
    EXPECT_EQ(manifest.textures, namesOf("AddTexture"));
    EXPECT_EQ(manifest.fonts, namesOf("AddFont"));
    EXPECT_EQ(manifest.sounds, namesOf("AddSoundInfo"));
}

// Width and height from a PNG or JP2 texture file.
std::optional<std::pair<int, int>> imageSize(const std::vector<uint8_t>& bytes, bool jp2)
{
    if (jp2) {
        J2K_Handle h = J2K_OpenMemory(bytes.data(), bytes.size());
        if (!h)
            return std::nullopt;
        J2K_Info info{};
        J2K_GetInfoEx(h, &info);
        J2K_Close(h);
        return std::make_pair(info.width, info.height);
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // The simplified libpng read fills width and height from the header without decoding pixels;
    // png_image_free releases what begin_read allocated.
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return std::nullopt;
    png_image_free(&image);
    return std::make_pair(static_cast<int>(image.width), static_cast<int>(image.height));
}

TEST_F(SampleContent, EveryRegisteredResourceIsInThePack)
{
    ASSERT_TRUE(scriptRan) << recorder->Messages();
    const auto textures = callsOf("AddTexture");
    std::vector<std::pair<int, int>> sizes;
    for (size_t i = 0; i < textures.size(); ++i) {
        // Texture i is stored under its registration index, as either PNG or JPEG 2000.
        const std::string base = "Texture/" + std::to_string(i);
        auto png = entry(base + ".png");
        auto jp2 = entry(base + ".jp2");
        ASSERT_TRUE(png || jp2) << base;
        // When both files exist, the PNG is measured.
        auto size = imageSize(png ? *png : *jp2, !png);
        ASSERT_TRUE(size) << base;
        sizes.push_back(*size);
    }
    for (const Call* c : callsOf("AddEngSpriteInfo")) {
        // numbers[0] is the texture index, [1] and [2] the rectangle's corner, [3] and [4] its
        // size. For example, x 100 with width 60 on a 128-wide texture gives 160 > 128 and fails.
        const int tex = static_cast<int>(c->numbers[0]);
        ASSERT_GE(tex, 0) << c->strings[0];
        ASSERT_LT(tex, static_cast<int>(sizes.size())) << c->strings[0];
        EXPECT_LE(c->numbers[1] + c->numbers[3], sizes[tex].first) << c->strings[0];
        EXPECT_LE(c->numbers[2] + c->numbers[4], sizes[tex].second) << c->strings[0];
    }

    const size_t fonts = callsOf("AddFont").size();
    for (size_t i = 0; i < fonts; ++i) {
        auto fnt = entry("Font/" + std::to_string(i) + ".fnt");
        ASSERT_TRUE(fnt && fnt->size() > 20) << i;
        // Bytes 16 and 17 of the font file are read as a big-endian page count.
        const int pages = (*fnt)[16] << 8 | (*fnt)[17];
        for (int p = 0; p < pages; ++p) {
            char name[64];
            // For font 1, page 2, this gives "Font/1/1_002.png".
            std::snprintf(name, sizeof name, "Font/%zu/%zu_%03d.png", i, i, p);
            EXPECT_TRUE(entry(name)) << name;
        }
    }

    const auto sounds = callsOf("AddSoundInfo");
    for (size_t i = 0; i < sounds.size(); ++i)
        for (const std::string& name : {"Sound/" + std::to_string(i), "Sound/" + sounds[i]->strings[0] + ".ogg"}) {
            auto ogg = entry(name);
            ASSERT_TRUE(ogg && ogg->size() > 4) << name;
            // Every stored sound must begin with the Ogg page marker.
            EXPECT_EQ(std::memcmp(ogg->data(), "OggS", 4), 0) << name;
        }

    for (const Call* c : callsOf("AddParticleID")) {
        auto psi = entry("Particle/" + std::to_string(static_cast<int>(c->numbers[0])) + ".psi");
        ASSERT_TRUE(psi) << c->numbers[0];
        // Every particle entry must be exactly 128 bytes.
        EXPECT_EQ(psi->size(), 128u);
    }
    EXPECT_TRUE(entry("Animation/effects.as"));
}

TEST_F(SampleContent, ScriptRefersOnlyToRegisteredNumbers)
{
    ASSERT_TRUE(scriptRan) << recorder->Messages();
    // Counts become doubles because the recorded call arguments are compared as doubles.
    const double images = static_cast<double>(callsOf("AddEngSpriteInfo").size());
    const double fonts = static_cast<double>(callsOf("AddFont").size());
    const double sounds = static_cast<double>(callsOf("AddSoundInfo").size());
    const double layouts = static_cast<double>(callsOf("AddTextInfo").size());

    auto text = entry("Binary/textdata.txt");
    ASSERT_TRUE(text);
    size_t lines = 0;
    // Starts after the two-byte BOM and counts LF code units. Each entry has a key line and a text
    // line, so 6 line ends give 3 texts.
    for (size_t i = 2; i + 1 < text->size(); i += 2)
        lines += (*text)[i] == '\n' && (*text)[i + 1] == 0;
    const double texts = static_cast<double>(lines / 2);

    for (const Call* c : callsOf("AddSpriteIDResource"))
        EXPECT_LT(c->numbers[0], images);
    for (const Call* c : callsOf("AddParticleIDSprite")) {
        EXPECT_GE(c->numbers[0], 0);
        EXPECT_LT(c->numbers[0], images);
    }
    for (const Call* c : callsOf("AddTextSpriteIDResource")) {
        EXPECT_GE(c->numbers[0], 0);
        EXPECT_LT(c->numbers[0], layouts);
    }
    for (const Call* c : callsOf("AddSndIDResource")) {
        EXPECT_GE(c->numbers[0], 0);
        EXPECT_LT(c->numbers[0], sounds);
    }
    for (const Call* c : callsOf("AddTextInfo")) {
        // numbers[0] is the font index and numbers[4] the text number.
        EXPECT_LT(c->numbers[0], fonts) << c->strings[0];
        EXPECT_LT(c->numbers[4], texts) << c->strings[0];
    }
    // Substituted animations exist in the module they name.
    std::map<std::string, std::set<std::string>> modules;
    std::string module;
    // Calls come in script order, so each animation belongs to the most recent CreateModule.
    for (const Call& c : recorder->Calls()) {
        if (c.method == "CreateModule")
            module = c.strings[0];
        else if (c.method == "CreateAnimationData")
            modules[module].insert(c.strings[0]);
    }
    for (const Call* c : callsOf("AddSubstAnimation"))
        EXPECT_TRUE(modules[c->strings[0]].count(c->strings[1])) << c->strings[0] << "." << c->strings[1];
    // The three dialogs the menu screens open must exist in main_menu.
    for (const char* layout : {"confirm_screen", "newplayer_screen", "change_player_screen"})
        EXPECT_TRUE(modules["main_menu"].count(layout)) << layout;
    EXPECT_TRUE(modules.count("interfaces"));
}

TEST_F(SampleContent, ScreenLayoutsHaveThePartsTheirScreensLookUp)
{
    ASSERT_TRUE(scriptRan) << recorder->Messages();
    // Children and named parts of each main_menu animation.
    std::map<std::string, std::set<std::string>> names;
    std::string module, current;
    // Parts are keyed as "module.animation" and collected from named parts and from sprite and
    // text objects.
    for (const Call& c : recorder->Calls()) {
        if (c.method == "CreateModule")
            module = c.strings[0];
        else if (c.method == "CreateAnimationData")
            current = module + "." + c.strings[0];
        else if (c.method == "AddNamedPart" || c.method == "CreateSpriteObjectData" ||
                 c.method == "CreateTextSpriteObjectData")
            names[current].insert(c.strings[0]);
    }
    // Each animation is listed with the part names its screen or control looks up.
    const std::map<std::string, std::vector<std::string>> wanted = {
        {"main_menu.confirm_screen",
         {"_show", "_idle", "_hide", "_phrase_1", "_phrase_2", "_phrase_3", "_item_yes", "_item_no"}},
        {"main_menu.newplayer_screen", {"_show", "_idle", "_hide", "_item_edit", "_item_ok", "_item_cancel"}},
        {"main_menu.change_player_screen",
         {"_show", "_idle", "_hide", "_item_listbox", "_item_new", "_item_ok", "_item_remove"}},
        {"main_menu.menu_frame", {"_title"}},
        {"interfaces.button", {"_up", "_over", "_down", "_leave", "_disabled", "_text"}},
        {"interfaces.list_row", {"_selected", "_unselected", "_text"}},
        {"interfaces.listbox", {"_text_1", "_enabled", "_disabled"}},
        {"interfaces.edit_field", {"_enabled", "_disabled", "_text", "_item_cursor"}},
        {"interfaces.text_cursor", {"all"}},
        {"interfaces.scrollbar", {"all", "_enabled", "_disabled", "_cursor"}},
        {"main_menu.change_player_screen", {"_item_listbox_slider"}},
        {"main_menu.newplayer_frame", {"_title"}},
    };
    for (const auto& [anim, parts] : wanted)
        for (const std::string& part : parts)
            EXPECT_TRUE(names[anim].count(part)) << anim << " lacks " << part;
}

// One drawable part of an animation as the script describes it: its first
// image, offset and hot spot, the animation it substitutes, its text colour
// and blend mode.
struct Part {
    std::string name;
    // Set for parts made by CreateTextSpriteObjectData.
    bool text = false;
    // -1 when no sprite resource follows the part.
    int image = -1;
    double x = 0, y = 0;
    double hotX = 0, hotY = 0;
    // Only the first AddOffset and the first AddHotspot of a part are kept.
    bool placed = false, hotspot = false;
    std::string subst = "";
    int blend = 0;
    // White unless an AddColor follows the part.
    double red = 255, green = 255, blue = 255;
};

struct Box {
    double left, top, right, bottom;
    // The comparisons are strict, so boxes that only touch do not overlap: [0,10] and [10,20] give
    // 10 < 10, which is false.
    bool Overlaps(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
    bool Inside(const Box& o) const { return left >= o.left && right <= o.right && top >= o.top && bottom <= o.bottom; }
};

class SampleLayouts : public SampleContent {
protected:
    // Walks the recorded calls once after the base setup. part points at the last sprite or text
    // object, and any other Create call ends it, so later Add calls do not attach to the wrong
    // part.
    static void SetUpTestSuite()
    {
        SampleContent::SetUpTestSuite();
        layouts = new std::map<std::string, std::vector<Part>>;
        images = new std::vector<std::pair<double, double>>;
        std::string module, current;
        Part* part = nullptr;
        for (const Call& c : recorder->Calls()) {
            if (c.method == "AddEngSpriteInfo") {
                // Images are indexed in AddEngSpriteInfo order and store width and height.
                images->emplace_back(c.numbers[3], c.numbers[4]);
            } else if (c.method == "CreateModule") {
                module = c.strings[0];
            } else if (c.method == "CreateAnimationData") {
                current = module + "." + c.strings[0];
                part = nullptr;
            } else if (c.method == "CreateSpriteObjectData" || c.method == "CreateTextSpriteObjectData") {
                auto& parts = (*layouts)[current];
                parts.push_back(Part{c.strings[0], c.method == "CreateTextSpriteObjectData"});
                // The pointer is taken again after each push_back, since growing the vector may
                // move its elements.
                part = &parts.back();
            } else if (c.method.rfind("Create", 0) == 0) {
                part = nullptr;
            } else if (part && c.method == "AddSpriteIDResource" && part->image < 0) {
                part->image = static_cast<int>(c.numbers[0]);
            } else if (part && c.method == "AddOffset" && !part->placed) {
                part->placed = true;
                part->x = c.numbers[0];
                part->y = c.numbers[1];
            } else if (part && c.method == "AddHotspot" && !part->hotspot) {
                part->hotspot = true;
                // Hot spots are recorded in ten-thousandths, so 5000 becomes 0.5 of the image
                // size.
                part->hotX = c.numbers[0] / 10000.0;
                part->hotY = c.numbers[1] / 10000.0;
            } else if (part && c.method == "AddSubstAnimation") {
                part->subst = c.strings[0] + "." + c.strings[1];
            } else if (part && c.method == "AddBlendMode") {
                part->blend = static_cast<int>(c.numbers[0]);
            } else if (part && c.method == "AddColor") {
                // numbers[1] to [3] are red, green and blue; numbers[0] is not used here.
                part->red = c.numbers[1];
                part->green = c.numbers[2];
                part->blue = c.numbers[3];
            }
        }
    }
    static void TearDownTestSuite()
    {
        delete layouts;
        delete images;
        layouts = nullptr;
        images = nullptr;
        // The layout maps are freed before the base closes the pack and deletes the recorder.
        SampleContent::TearDownTestSuite();
    }

    // The box that the image parts of an animation cover, its substituted
    // animations included, round its origin (empty when none has an image).
    static std::optional<Box> Extent(const std::string& animation, int depth = 0)
    {
        std::optional<Box> box;
        auto unite = [&box](const Box& b) {
            if (!box)
                box = b;
            else
                box = Box{std::min(box->left, b.left), std::min(box->top, b.top), std::max(box->right, b.right),
                          std::max(box->bottom, b.bottom)};
        };
        for (const Part& part : (*layouts)[animation]) {
            if (part.image >= 0 && static_cast<size_t>(part.image) < images->size()) {
                const auto [w, h] = (*images)[static_cast<size_t>(part.image)];
                // The hot spot sits at the offset. With x 20, width 100 and hotX 0.5, the box runs
                // from -30 to 70.
                unite({part.x - w * part.hotX, part.y - h * part.hotY, part.x + w * (1 - part.hotX),
                       part.y + h * (1 - part.hotY)});
            }
            // Depth stops after four levels, so substitutions that refer back to each other cannot
            // recurse without end.
            if (!part.subst.empty() && depth < 4)
                if (const std::optional<Box> inner = Extent(part.subst, depth + 1))
                    unite({inner->left + part.x, inner->top + part.y, inner->right + part.x, inner->bottom + part.y});
        }
        return box;
    }

    static inline std::map<std::string, std::vector<Part>>* layouts = nullptr;
    static inline std::vector<std::pair<double, double>>* images = nullptr;
};

// The controls of each screen stand apart from each other and, on a dialog,
// inside its panel (the panel images carry a 12-pixel shadow margin).
TEST_F(SampleLayouts, ControlsOfAScreenDoNotOverlapAndStayOnTheirDialog)
{
    ASSERT_TRUE(scriptRan) << recorder->Messages();
    // Each screen maps to the animation that holds its panel; "" skips the panel check.
    const std::map<std::string, std::string> screens = {
        {"main_menu.main", ""},
        {"main_menu.confirm_screen", "main_menu.confirm_screen"},
        {"main_menu.newplayer_screen", "main_menu.newplayer_frame"},
        {"main_menu.change_player_screen", "main_menu.menu_frame"},
    };
    for (const auto& [screen, dialog] : screens) {
        std::optional<Box> panel;
        if (!dialog.empty()) {
            for (const Part& part : (*layouts)[dialog])
                if (part.name == "_panel" && part.image >= 0) {
                    const auto [w, h] = (*images)[static_cast<size_t>(part.image)];
                    // The panel is centred on the origin and shrunk by 12 on each side. A 400 by
                    // 300 image gives -188 to 188 and -138 to 138.
                    panel = Box{-w / 2 + 12, -h / 2 + 12, w / 2 - 12, h / 2 - 12};
                }
            ASSERT_TRUE(panel) << dialog << " has no panel";
        }
        std::vector<std::pair<std::string, Box>> controls;
        for (const Part& part : (*layouts)[screen]) {
            // Only parts named "_item_..." count as controls.
            if (part.name.rfind("_item_", 0) != 0)
                continue;
            const std::optional<Box> item = Extent(part.subst);
            ASSERT_TRUE(item) << screen << " " << part.name << " shows nothing";
            const Box placed{item->left + part.x, item->top + part.y, item->right + part.x, item->bottom + part.y};
            // Each control is checked against every earlier one, so each pair is tested once.
            for (const auto& [name, other] : controls)
                EXPECT_FALSE(placed.Overlaps(other)) << screen << ": " << part.name << " overlaps " << name;
            if (panel) {
                EXPECT_TRUE(placed.Inside(*panel)) << screen << ": " << part.name << " leaves the dialog";
            }
            controls.emplace_back(part.name, placed);
        }
        // A screen with fewer than two controls would make the overlap check empty.
        EXPECT_GE(controls.size(), 2u) << screen;
    }
}

// Texts on the cream dialogs, the entry field and the list are tinted
// (blend mode 2; mode 0 draws glyphs white) in a dark colour.
TEST_F(SampleLayouts, TextsOnLightBackgroundsAreDark)
{
    ASSERT_TRUE(scriptRan) << recorder->Messages();
    for (const char* animation : {"main_menu.confirm_screen", "main_menu.newplayer_screen",
                                  "main_menu.change_player_screen", "main_menu.menu_frame",
                                  "main_menu.newplayer_frame", "interfaces.edit_field", "interfaces.list_row"}) {
        int texts = 0;
        for (const Part& part : (*layouts)[animation]) {
            if (!part.text)
                continue;
            ++texts;
            // Uses the Rec. 601 luma weights. For colour (60, 40, 20): 17.94 + 23.48 + 2.28 =
            // 43.7, which is below 140.
            const double luma = 0.299 * part.red + 0.587 * part.green + 0.114 * part.blue;
            EXPECT_EQ(part.blend, 2) << animation << " " << part.name;
            EXPECT_LT(luma, 140.0) << animation << " " << part.name;
        }
        // Every listed animation must hold at least one text.
        EXPECT_GT(texts, 0) << animation;
    }
}

// The plate is a JPEG-2000 texture of colour only; its alpha is the grey GIF
// mask beside it, read the way the texture loader reads it: grey value =
// alpha, the mask's rows bottom-up.
TEST_F(SampleContent, JpegTwoThousandTextureTakesItsAlphaFromTheGifMask)
{
    auto jp2 = entry("Texture/5.jp2");
    ASSERT_TRUE(jp2);
    J2K_Handle h = J2K_OpenMemory(jp2->data(), jp2->size());
    ASSERT_NE(h, nullptr);
    J2K_Info info{};
    ASSERT_EQ(J2K_GetInfoEx(h, &info), J2K_OK);
    // Three components mean colour with no alpha channel.
    EXPECT_EQ(info.components, 3);
    uint8_t* px = nullptr;
    uint32_t size = 0;
    int32_t pitch = 0;
    ASSERT_EQ(J2K_Decode(h, &px, &size, nullptr, &pitch), J2K_OK);
    // The decoded buffer has four bytes per pixel, with alpha in the fourth.
    EXPECT_EQ(px[3], 255); // no alpha of its own
    const int width = info.width, height = info.height;
    // Rows are pitch bytes apart and pixels four bytes apart; +1 selects green.
    const uint8_t centreGreen = px[(height / 2) * pitch + (width / 2) * 4 + 1];
    J2K_Close(h);

    auto gif = entry("Texture/m_5.gif");
    ASSERT_TRUE(gif);
    CRaster mask(0);
    mask.Decode(gif->data(), static_cast<uint32_t>(gif->size()), 2);
    ASSERT_TRUE(mask.IsValid()) << mask.GetLastError();
    ASSERT_EQ(mask.GetWidth(), static_cast<uint32_t>(width));
    ASSERT_EQ(mask.GetHeight(), static_cast<uint32_t>(height));
    // Top-left and bottom-right corners lie outside the plate, its centre
    // is opaque.
    EXPECT_EQ(mask.GetPixelGray(0, height - 1), 0);
    EXPECT_EQ(mask.GetPixelGray(width - 1, 0), 0);
    EXPECT_EQ(mask.GetPixelGray(width / 2, height / 2), 255);
    EXPECT_GT(centreGreen, 0);

    int partial = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Flipped the same way as the loader reads it; every pixel is counted either way.
            const uint8_t a = mask.GetPixelGray(x, height - 1 - y);
            if (a != 0 && a != 255)
                ++partial;
        }
    }
    // A soft edge: some pixels are partly transparent.
    EXPECT_GT(partial, 0);
}

TEST_F(SampleContent, PackIsSmallAndRebuildsToTheSameBytes)
{
    // Opening at the end makes tellg the file size.
    const auto packSize = std::ifstream(*contentDir + "/resource.dat", std::ios::binary | std::ios::ate).tellg();
    // Fifty levels, seven kitchens and their music fit in a few megabytes.
    EXPECT_LT(packSize, 4 << 20);

    ContentBuilder::Options options;
    options.sourceDir = PPP_CONTENT_SOURCE;
    PackWriter first, second;
    std::string error;
    // Builds the pack twice in memory; the names and bytes must match in order, and each entry
    // must also match the pack on disk.
    ASSERT_TRUE(ContentBuilder::generate(options, first, error)) << error;
    ASSERT_TRUE(ContentBuilder::generate(options, second, error)) << error;
    ASSERT_EQ(first.entries().size(), second.entries().size());
    for (size_t i = 0; i < first.entries().size(); ++i) {
        EXPECT_EQ(first.entries()[i].first, second.entries()[i].first);
        // EXPECT_TRUE on == prints only the entry name on a mismatch, not the byte vectors.
        EXPECT_TRUE(first.entries()[i].second == second.entries()[i].second) << first.entries()[i].first;
        // The built pack holds the same bytes.
        auto packed = entry(first.entries()[i].first);
        ASSERT_TRUE(packed) << first.entries()[i].first;
        EXPECT_TRUE(*packed == first.entries()[i].second) << first.entries()[i].first;
    }
}

// Steps through a missing script, an unknown texture name and a broken text line, each of which
// must fail, then a valid source that must build.
TEST(ContentBuilder, FailsWithAMessageOnBrokenSources)
{
    const std::string dir = testing::TempDir() + "ppp_content_" + std::to_string(::getpid());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/Animation");
    std::filesystem::create_directories(dir + "/Binary");
    ContentBuilder::Options options;
    options.sourceDir = dir;
    options.outputDir = dir + "/out";
    std::string error;

    EXPECT_FALSE(ContentBuilder::build(options, error));  // no script
    EXPECT_NE(error.find("effects.as"), std::string::npos) << error;

    std::ofstream(dir + "/Animation/effects.as") << "void FillResource(CResourceReader@ r) { r.AddTexture(\"unknown\"); }";
    std::ofstream(dir + "/Binary/textdata.txt") << "a = b\n";
    EXPECT_FALSE(ContentBuilder::build(options, error));
    EXPECT_NE(error.find("unknown"), std::string::npos) << error;
    // A failed build must leave no pack in the output folder.
    EXPECT_FALSE(std::filesystem::exists(options.outputDir + "/resource.dat"));

    std::ofstream(dir + "/Animation/effects.as") << "void FillResource(CResourceReader@ r) { r.AddFont(\"main\"); }";
    std::ofstream(dir + "/Binary/textdata.txt") << "broken line\n";
    EXPECT_FALSE(ContentBuilder::build(options, error));
    EXPECT_NE(error.find("textdata.txt"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(options.outputDir + "/resource.dat"));

    // With the AddFont script from before and a valid text line, the build succeeds and writes the
    // font's first page as Font/0/0_000.png.
    std::ofstream(dir + "/Binary/textdata.txt") << "a = b\n";
    EXPECT_TRUE(ContentBuilder::build(options, error)) << error;
    EXPECT_TRUE(std::filesystem::exists(options.outputDir + "/resource.dat"));
    EXPECT_TRUE(std::filesystem::exists(options.outputDir + "/Font/0/0_000.png"));
    // Every check above is an EXPECT, so this removal runs even when one fails.
    std::filesystem::remove_all(dir);
}

}  // namespace
