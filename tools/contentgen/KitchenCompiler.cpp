/*
 * Turns the kitchen's JSON sources into little-endian binary records, checking every field and
 * cross-reference and reporting through JsonSource. The compiler keeps state between calls.
 * compileObjects fills the object kinds, displays and rendered pictures. compileRecipes reads
 * those to check each step and stores each recipe's object list. compileLevel needs both to check
 * orders and placed objects, so the calls must come in that order. compileAll runs the whole
 * sequence: it gathers effect names from the pack, then adds the object, recipe and level files to
 * it.
 */
#include "tools/contentgen/KitchenCompiler.h"

#include "framework/core/DataEncoding.h"
#include "framework/core/MemoryOutputStream.h"
#include "framework/core/TextConvert.h"
#include "tools/contentgen/JsonSource.h"
#include "tools/contentgen/PngWriter.h"
#include "tools/contentgen/SourceFile.h"
#include "tools/contentgen/SvgRenderer.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <limits>
#include <regex>

namespace fs = std::filesystem;

namespace {

// Bounds for fields that are range-checked before being written as int32.
constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
// The walk floor is a square grid of this side, written as 16 * 16 = 256 bytes.
constexpr int kFloorSide = 16;

// Order kinds of the level file; 1 and 2 open and close a shuffle group.
constexpr int32_t kOpenGroup = 1;
constexpr int32_t kCloseGroup = 2;

// Little-endian writer over the shared encodings.
class Bytes {
public:
    void i32(int32_t v) { GF::WriteInt32LE(m_out, v); }
    void i16(int16_t v) { GF::WriteInt16LE(m_out, v); }
    void f32(float v) { GF::WriteFloatLE(m_out, v); }
    void byte(uint8_t v) { m_out.Write(&v, 1); }
    void raw(const std::vector<uint8_t>& v) { m_out.Write(v.data(), v.size()); }
    void str(const std::string& v) { GF::WriteString(m_out, v); }
    void wstr(const std::string& utf8) { GF::WriteWString(m_out, GF::Utf8ToUtf16(utf8)); }
    std::vector<uint8_t> take() { return m_out.TakeBytes(); }

private:
    GF::CMemoryOutputStream m_out;
};

// An absent or null member gives an empty string and success; any other non-string fails as a
// required field would.
bool optionalString(const JsonSource& src, const std::string& ptr, const char* key, std::string& out,
                    std::string& error)
{
    if (src.at(ptr + "/" + key).is_null()) {
        out.clear();
        return true;
    }
    return src.string(ptr, key, out, error);
}

// Same rule with a fallback: an absent "angle" gives 0.
bool optionalNumber(const JsonSource& src, const std::string& ptr, const char* key, double fallback, double& out,
                    std::string& error)
{
    if (src.at(ptr + "/" + key).is_null()) {
        out = fallback;
        return true;
    }
    return src.number(ptr, key, out, error);
}

// A list of numbers of a given length, e.g. a point [x, y].
bool numbers(const JsonSource& src, const std::string& ptr, const char* key, size_t count, double* out,
             std::string& error)
{
    size_t size = 0;
    if (!src.array(ptr, key, size, error))
        return false;
    const std::string field = ptr + "/" + key;
    // A list [3] asked for two numbers fails here; a wrong element is reported at its own pointer,
    // such as "/values/1".
    if (size != count)
        return src.fail(field, "must hold " + std::to_string(count) + " numbers", error);
    for (size_t i = 0; i < count; ++i) {
        const nlohmann::json& v = src.at(field + "/" + std::to_string(i));
        if (!v.is_number())
            return src.fail(field + "/" + std::to_string(i), "must be a number", error);
        out[i] = v.get<double>();
    }
    return true;
}

// The error points at "/" with the root's line.
bool rootList(const JsonSource& src, std::string& error)
{
    if (!src.root().is_array())
        return src.fail("", "must be a list", error);
    return true;
}

}  // namespace

// The mask matches the picture pixel for pixel, indexed y * width + x. The origin uses integer
// halving, so a 5-pixel-wide picture gets originX -2. A pixel with alpha 128 is solid (0); one
// with alpha 127 is empty (1).
KitchenCompiler::Mask KitchenCompiler::maskFromAlpha(const Canvas& picture)
{
    Mask mask;
    mask.width = picture.width();
    mask.height = picture.height();
    mask.originX = -mask.width / 2;
    mask.originY = -mask.height / 2;
    mask.bytes.resize(static_cast<size_t>(mask.width) * mask.height);
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            mask.bytes[static_cast<size_t>(y) * mask.width + x] = picture.at(x, y).a >= kSolidAlpha ? 0 : 1;
    return mask;
}

bool KitchenCompiler::compileObjects(const std::string& fileName, const std::string& text, std::string& error)
{
    JsonSource src;
    if (!src.parse(fileName, text, error) || !rootList(src, error))
        return false;
    Bytes out;
    // The count is written first as int32, followed by one record per element in source order.
    out.i32(static_cast<int32_t>(src.root().size()));
    for (size_t i = 0; i < src.root().size(); ++i) {
        const std::string ptr = "/" + std::to_string(i);
        std::string name, kind, display, sound, art;
        if (!src.string(ptr, "name", name, error) || !src.string(ptr, "kind", kind, error) ||
            !src.string(ptr, "display", display, error) || !optionalString(src, ptr, "sound", sound, error) ||
            !src.string(ptr, "art", art, error))
            return false;
        if (name.empty())
            return src.fail(ptr + "/name", "must not be empty", error);
        // m_objectKinds lasts as long as the compiler, so a name from an earlier call also counts
        // as a duplicate. A failure later in the list leaves the names already read in the maps.
        if (m_objectKinds.count(name))
            return src.fail(ptr + "/name", "\"" + name + "\" is described twice", error);
        int32_t deviceKind = 0;
        // compileRecipes treats code 0 as a store and any other code as a device.
        if (kind == "store")
            deviceKind = 0;
        else if (kind == "standing_device")
            deviceKind = 1;
        else if (kind == "device")
            deviceKind = 2;
        else
            return src.fail(ptr + "/kind", "must be \"store\", \"device\" or \"standing_device\"", error);

        std::string svg;
        const fs::path artPath = fs::path(m_artDir) / art;
        // A path with ".." anywhere, even inside a file name, is refused without reading; a read
        // failure's own message is replaced by one naming the art field and full path.
        if (art.find("..") != std::string::npos || !readSourceFile(artPath, svg, error))
            return src.fail(ptr + "/art", "cannot read " + artPath.string(), error);
        std::string renderError;
        std::optional<Canvas> picture = SvgRenderer::render(art, svg, renderError);
        if (!picture)
            return src.fail(ptr + "/art", renderError, error);
        const Mask mask = maskFromAlpha(*picture);

        // Record layout: this word, the name, the kind byte, the display as UTF-16, the sound
        // (empty when absent), then the mask's width, height, origins and width * height bytes.
        out.i32(static_cast<int32_t>(i));  // the record word: not read by the game
        out.str(name);
        out.byte(static_cast<uint8_t>(deviceKind));
        out.wstr(display);
        out.str(sound);
        out.i32(mask.width);
        out.i32(mask.height);
        out.i32(mask.originX);
        out.i32(mask.originY);
        out.raw(mask.bytes);

        // The maps and m_pictures grow only after the record is written, so compileRecipes sees
        // every object that passed.
        m_objectKinds[name] = deviceKind;
        m_objectDisplay[name] = display;
        m_pictures.emplace_back(name, std::move(*picture));
    }
    m_objectFile = out.take();
    return true;
}

bool KitchenCompiler::compileRecipes(const std::string& fileName, const std::string& text, std::string& error)
{
    JsonSource src;
    if (!src.parse(fileName, text, error) || !rootList(src, error))
        return false;
    if (src.root().size() > size_t(std::numeric_limits<int16_t>::max()))
        return src.fail("", "holds more recipes than the file can count", error);
    Bytes out;
    // The count is an int16, hence the limit of 32767 recipes checked above.
    out.i16(static_cast<int16_t>(src.root().size()));
    for (size_t i = 0; i < src.root().size(); ++i) {
        const std::string ptr = "/" + std::to_string(i);
        std::string name;
        size_t textCount = 0, stepCount = 0;
        int64_t special = 0;
        if (!src.string(ptr, "name", name, error) || !src.array(ptr, "texts", textCount, error) ||
            !src.integer(ptr, "special_price", 0, kInt32Max, special, error) ||
            !src.array(ptr, "steps", stepCount, error))
            return false;
        if (name.empty())
            return src.fail(ptr + "/name", "must not be empty", error);
        if (m_recipes.count(name))
            return src.fail(ptr + "/name", "\"" + name + "\" is written twice", error);
        if (textCount != 3)
            return src.fail(ptr + "/texts", "must hold three texts", error);
        if (stepCount == 0 || stepCount > size_t(std::numeric_limits<int16_t>::max()))
            return src.fail(ptr + "/steps", "must hold at least one step", error);
        // Values default to 0 and 0 when absent; each is truncated toward zero when written, so
        // 12.9 becomes 12.
        double values[2] = {0, 0};
        if (!src.at(ptr + "/values").is_null() && !numbers(src, ptr, "values", 2, values, error))
            return false;

        out.str(name);
        for (size_t t = 0; t < 3; ++t) {
            // Texts are type-checked while writing. A failure returns before m_recipeFile or
            // m_recipes change, so the partly written buffer is dropped.
            const nlohmann::json& v = src.at(ptr + "/texts/" + std::to_string(t));
            if (!v.is_string())
                return src.fail(ptr + "/texts/" + std::to_string(t), "must be a text", error);
            out.wstr(v.get<std::string>());
        }
        out.i32(static_cast<int32_t>(special));
        out.i32(static_cast<int32_t>(values[0]));
        out.i32(static_cast<int32_t>(values[1]));
        out.i16(static_cast<int16_t>(stepCount));
        std::vector<std::string> objects;
        for (size_t s = 0; s < stepCount; ++s) {
            const std::string step = ptr + "/steps/" + std::to_string(s);
            std::string object, effect, display;
            double workMs = 0;
            if (!src.string(step, "object", object, error) || !optionalString(src, step, "effect", effect, error) ||
                !optionalString(src, step, "display", display, error) ||
                !optionalNumber(src, step, "work_ms", 0, workMs, error))
                return false;
            // Steps may only name objects from compileObjects.
            const auto kind = m_objectKinds.find(object);
            if (kind == m_objectKinds.end())
                return src.fail(step + "/object", "no kitchen object \"" + object + "\"", error);
            // A device step earns more than a store's ingredient; the price
            // comes from the work time, so it must match the object.
            if (kind->second != 0 && !(workMs >= 1 && workMs <= kInt32Max))
                return src.fail(step + "/work_ms", "a device step needs a work time of at least 1 ms", error);
            // An absent work_ms gives 0 and passes for a store. For a device 0.5 fails, while
            // 1500.7 passes and is written as 1500.
            if (kind->second == 0 && workMs != 0)
                return src.fail(step + "/work_ms", "an ingredient from its store takes no work time", error);
            // Before knowEffects any effect name passes; an empty effect always passes.
            if (m_effectsKnown && !effect.empty() && !m_effects.count(effect))
                return src.fail(step + "/effect", "no particle effect \"" + effect + "\"", error);
            // The object is known at this point, so its display entry exists.
            if (display.empty())
                display = m_objectDisplay[object];
            objects.push_back(object);
            out.str(object);
            out.str(effect);
            out.wstr(display);
            out.i32(static_cast<int32_t>(workMs));
        }
        // The step objects are kept in order, repeats included, for compileLevel's placement
        // check.
        m_recipes[name] = std::move(objects);
    }
    m_recipeFile = out.take();
    return true;
}

void KitchenCompiler::knowEffects(std::set<std::string> effects)
{
    m_effects = std::move(effects);
    // Replaces any earlier set; the check applies only to recipes compiled after this call.
    m_effectsKnown = true;
}

bool KitchenCompiler::compileLevel(const std::string& fileName, const std::string& text, std::vector<uint8_t>& bytes,
                                   std::string& error, bool ordersNeedTheirObjects)
{
    JsonSource src;
    if (!src.parse(fileName, text, error))
        return false;
    if (!src.root().is_object())
        return src.fail("", "must be an object", error);

    std::string name;
    double time = 0;
    size_t thresholdCount = 0, floorRows = 0, orderCount = 0, objectCount = 0;
    if (!src.string("", "name", name, error) || !src.number("", "time_ms", time, error) ||
        !src.array("", "thresholds", thresholdCount, error) || !src.array("", "floor", floorRows, error) ||
        !src.array("", "orders", orderCount, error) || !src.array("", "objects", objectCount, error))
        return false;
    // The time is written as f32, so it must be above 0 and fit a float; 0, negatives and larger
    // values fail.
    if (!(time > 0 && time <= static_cast<double>(std::numeric_limits<float>::max())))
        return src.fail("/time_ms", "must be above 0", error);
    if (thresholdCount != 3)
        return src.fail("/thresholds", "must hold three whole numbers", error);
    int64_t thresholds[3] = {};
    // integer is called on "/thresholds" with the index as the key, so an error names
    // "/thresholds/1"; each value lies in 1..INT32_MAX.
    for (int t = 0; t < 3; ++t)
        if (!src.integer("/thresholds", std::to_string(t).c_str(), 1, kInt32Max, thresholds[t], error))
            return false;
    // Strictly rising: [100, 200, 300] passes, [100, 100, 300] fails.
    if (!(thresholds[0] < thresholds[1] && thresholds[1] < thresholds[2]))
        return src.fail("/thresholds", "must rise from the first to the third", error);

    static const char* const kCorners[] = {"top_left", "top_right", "bottom_left", "bottom_right"};
    // Corners are stored as x,y pairs in the order of kCorners, so indices 0..7 are top_left x,y,
    // top_right x,y, bottom_left x,y and bottom_right x,y.
    double quad[8] = {};
    for (int c = 0; c < 4; ++c)
        if (!numbers(src, "/floor_quad", kCorners[c], 2, quad + 2 * c, error))
            return false;
    // Compares top_right x with top_left x, bottom_right x with bottom_left x, and bottom_right y
    // with top_left y; equal values mean no width or height.
    if (quad[2] == quad[0] || quad[6] == quad[4] || quad[7] == quad[1])
        return src.fail("/floor_quad", "needs a width at top and bottom and a height", error);

    if (floorRows != kFloorSide)
        return src.fail("/floor", "must hold 16 rows", error);
    std::vector<uint8_t> floor(kFloorSide * kFloorSide);
    for (int row = 0; row < kFloorSide; ++row) {
        const std::string field = "/floor/" + std::to_string(row);
        const nlohmann::json& v = src.at(field);
        // The length is counted in bytes, so a row holding a multi-byte UTF-8 character fails.
        if (!v.is_string() || v.get<std::string>().size() != kFloorSide)
            return src.fail(field, "must be a text of 16 characters", error);
        const std::string cells = v.get<std::string>();
        // A '#' in row 2, column 5 sets byte 5 * 16 + 2 = 82.
        for (int column = 0; column < kFloorSide; ++column) {
            if (cells[column] != '.' && cells[column] != '#')
                return src.fail(field, "cells are '.' (free) or '#' (blocked)", error);
            // The block is column-major: byte x * 16 + y.
            floor[column * kFloorSide + row] = cells[column] == '#' ? 1 : 0;
        }
    }

    // Header layout: name, time as f32, three int32 thresholds, eight f32 corners, one zero byte,
    // then the 256 floor bytes.
    Bytes out;
    out.str(name);
    out.f32(static_cast<float>(time));
    for (int64_t t : thresholds)
        out.i32(static_cast<int32_t>(t));
    for (double v : quad)
        out.f32(static_cast<float>(v));
    out.byte(0);
    out.raw(floor);

    // Orders, with a shuffle group written as an opening and a closing entry.
    std::vector<std::array<int32_t, 4>> entries;  // patience A, B, customer, kind
    // recipes runs parallel to entries, with an empty name for each group marker, so entry i is
    // written with recipes[i]. orderRecipes holds only real orders, for the placement check.
    std::vector<std::string> recipes;
    std::vector<std::pair<std::string, std::string>> orderRecipes;  // pointer, recipe
    // Checks one order and appends it. An absent kind, or an explicit empty one, counts as
    // "ordinary".
    auto order = [&](const std::string& ptr) {
        std::string recipe, kind = "ordinary";
        int64_t open = 0, wait = 0, customer = 0;
        if (!src.string(ptr, "recipe", recipe, error) ||
            !src.integer(ptr, "patience_open_s", 1, kInt32Max, open, error) ||
            !src.integer(ptr, "patience_wait_s", 1, kInt32Max, wait, error) ||
            !src.integer(ptr, "customer", 1, 20, customer, error) || !optionalString(src, ptr, "kind", kind, error))
            return false;
        if (kind.empty())
            kind = "ordinary";
        if (!m_recipes.count(recipe))
            return src.fail(ptr + "/recipe", "no recipe \"" + recipe + "\"", error);
        static const std::map<std::string, int32_t> kKinds = {
            {"ordinary", 0}, {"silver", 3}, {"gold", 4}, {"special", 100}};
        const auto k = kKinds.find(kind);
        if (k == kKinds.end())
            return src.fail(ptr + "/kind", "must be \"ordinary\", \"silver\", \"gold\" or \"special\"", error);
        recipes.push_back(recipe);
        orderRecipes.emplace_back(ptr + "/recipe", recipe);
        entries.push_back({static_cast<int32_t>(open), static_cast<int32_t>(wait), static_cast<int32_t>(customer),
                           k->second});
        return true;
    };
    // A group boundary: an empty recipe with zero patience and customer.
    auto marker = [&](int32_t kind) {
        recipes.emplace_back();
        entries.push_back({0, 0, 0, kind});
    };
    // Orders [A, {"shuffle": [B, C]}] give five entries: A, open (kind 1), B, C, close (kind 2).
    // An empty shuffle list still writes both markers.
    for (size_t i = 0; i < orderCount; ++i) {
        const std::string ptr = "/orders/" + std::to_string(i);
        if (!src.at(ptr + "/shuffle").is_null()) {
            size_t groupSize = 0;
            if (!src.array(ptr, "shuffle", groupSize, error))
                return false;
            marker(kOpenGroup);
            for (size_t g = 0; g < groupSize; ++g)
                if (!order(ptr + "/shuffle/" + std::to_string(g)))
                    return false;
            marker(kCloseGroup);
        } else if (!order(ptr)) {
            return false;
        }
    }
    // The count includes group markers and is written as int16.
    if (entries.size() > size_t(std::numeric_limits<int16_t>::max()))
        return src.fail("/orders", "too many orders", error);
    // Each entry is the recipe name followed by patience open, patience wait, customer and kind as
    // int32.
    out.i16(static_cast<int16_t>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        out.str(recipes[i]);
        for (int32_t v : entries[i])
            out.i32(v);
    }

    // Up to 65535 objects; the count is written as the 16-bit pattern of the unsigned value, so
    // 40000 keeps its bits in the int16 slot.
    if (objectCount > std::numeric_limits<uint16_t>::max())
        return src.fail("/objects", "too many objects", error);
    out.i16(static_cast<int16_t>(static_cast<uint16_t>(objectCount)));
    std::set<std::string> placed;
    for (size_t i = 0; i < objectCount; ++i) {
        const std::string ptr = "/objects/" + std::to_string(i);
        std::string object;
        // Defaults: angle 0, alpha 1, scale [1, 1]; the layer may be any int32.
        double x = 0, y = 0, angle = 0, alpha = 1, scale[2] = {1, 1};
        int64_t layer = 0;
        if (!src.string(ptr, "name", object, error) || !src.number(ptr, "x", x, error) ||
            !src.number(ptr, "y", y, error) || !optionalNumber(src, ptr, "angle", 0, angle, error) ||
            !src.integer(ptr, "layer", kInt32Min, kInt32Max, layer, error) ||
            !optionalNumber(src, ptr, "alpha", 1, alpha, error))
            return false;
        if (!src.at(ptr + "/scale").is_null() && !numbers(src, ptr, "scale", 2, scale, error))
            return false;
        if (!m_objectKinds.count(object))
            return src.fail(ptr + "/name", "no kitchen object \"" + object + "\"", error);
        placed.insert(object);
        // Placement layout: name, then x, y, angle, scale x and scale y as f32, layer as int32 and
        // alpha as f32.
        out.str(object);
        for (double v : {x, y, angle, scale[0], scale[1]})
            out.f32(static_cast<float>(v));
        out.i32(static_cast<int32_t>(layer));
        out.f32(static_cast<float>(alpha));
    }
    // Every order can be cooked in this kitchen.
    if (ordersNeedTheirObjects)
        for (const auto& [ptr, recipe] : orderRecipes)
            for (const std::string& object : m_recipes[recipe])
                if (!placed.count(object))
                    return src.fail(ptr, "\"" + recipe + "\" takes \"" + object + "\", which the level does not place",
                                    error);
    // The caller's vector is set only after every check passes, so a failure leaves it unchanged.
    bytes = out.take();
    return true;
}

bool KitchenCompiler::compileAll(const std::string& contentDir, PackWriter& pack, std::string& error)
{
    // Only a missing kitchen directory is skipped; once it exists, objects.json, recipes.json and
    // the levels directory must all be present.
    const fs::path kitchen = fs::path(contentDir) / "kitchen";
    // A content tree without kitchen sources (a test's small one) has no
    // kitchen files to build.
    if (!fs::is_directory(kitchen))
        return true;
    KitchenCompiler compiler((fs::path(contentDir) / "art").string());
    std::set<std::string> effects;
    // Effect names come from entries already in the pack, and the whole entry name must match:
    // "Particle/smoke.fgp" yields "smoke".
    static const std::regex kEffectEntry("Particle/(.+)\\.fgp");
    for (const auto& [entryName, bytes] : pack.entries()) {
        std::smatch match;
        if (std::regex_match(entryName, match, kEffectEntry))
            effects.insert(match[1].str());
    }
    compiler.knowEffects(std::move(effects));
    std::string text;
    // text is reused for each file. Errors name files relative to the content directory, such as
    // "kitchen/objects.json".
    if (!readSourceFile(kitchen / "objects.json", text, error) ||
        !compiler.compileObjects("kitchen/objects.json", text, error) ||
        !readSourceFile(kitchen / "recipes.json", text, error) ||
        !compiler.compileRecipes("kitchen/recipes.json", text, error))
        return false;
    if (!pack.add("Binary/objects.obj", compiler.objectFile(), error) ||
        !pack.add("Binary/recepts.bin", compiler.recipeFile(), error))
        return false;

    // Levels in name order, so that the pack is the same on every build.
    std::vector<fs::path> levels;
    std::error_code ec;
    // The error-code form of the iterator means a missing or unreadable levels directory leads to
    // the message below instead of an exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(kitchen / "levels", ec))
        if (entry.path().extension() == ".json")
            levels.push_back(entry.path());
    if (ec) {
        error = "cannot list " + (kitchen / "levels").string() + ": " + ec.message();
        return false;
    }
    // Path comparison gives a fixed order, for example "level_10.json" before "level_2.json",
    // whatever order the directory listing returns.
    std::sort(levels.begin(), levels.end());
    // Leading zeros are dropped: level_007.json becomes Binary/level_7.bin, so level_1.json and
    // level_01.json map to the same entry name. bonus_0.json and other names stop the build. Only
    // level_ files must place their orders' objects.
    static const std::regex kLevelName("(level|bonus)_0*([1-9][0-9]*)\\.json");
    for (const fs::path& path : levels) {
        const std::string file = path.filename().string();
        std::smatch match;
        if (!std::regex_match(file, match, kLevelName)) {
            error = "kitchen/levels/" + file + ": level sources are named level_NN.json or bonus_N.json";
            return false;
        }
        std::vector<uint8_t> bytes;
        if (!readSourceFile(path, text, error) ||
            !compiler.compileLevel("kitchen/levels/" + file, text, bytes, error, match[1].str() == "level"))
            return false;
        if (!pack.add("Binary/" + match[1].str() + "_" + match[2].str() + ".bin", std::move(bytes), error))
            return false;
    }
    return true;
}
