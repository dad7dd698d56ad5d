// Compiles the kitchen's JSON sources (content/kitchen/) into the binary
// files the game reads: "Binary/objects.obj" (with each object's hit mask
// taken from its rendered SVG art, content/art/), "Binary/recepts.bin" and
// one "Binary/level_<n>.bin" or "Binary/bonus_<n>.bin" per level source.
// Names are checked across the sources (a recipe step names a known object
// and, once the effects are known, a known particle effect; an order a known
// recipe whose every object the level places; a placed object a known
// object), and a level the game would refuse fails the build. Every error names the source file,
// the line and the field.
//
// objects.json: [{"name", "kind": "store" | "device" | "standing_device",
//                 "display", "sound" (optional), "art": path under art/}]
// recipes.json: [{"name", "texts": [3 texts], "special_price",
//                 "values": [value 2, value 3] (optional),
//                 "steps": [{"object", "effect" (optional), "display"
//                 (optional: the object's), "work_ms" (devices only)}]}]
// levels/level_NN.json, levels/bonus_N.json:
//   {"name", "time_ms", "thresholds": [3 rising whole numbers],
//    "floor_quad": {"top_left", "top_right", "bottom_left", "bottom_right":
//    [x, y]}, "floor": 16 rows of 16 characters ('.' free, '#' blocked),
//    "orders": [order | {"shuffle": [orders]}], order = {"recipe",
//    "patience_open_s", "patience_wait_s", "customer", "kind": "ordinary" |
//    "silver" | "gold" | "special" (optional)},
//    "objects": [{"name", "x", "y", "angle" (0), "scale": [x, y] ([1, 1]),
//    "layer", "alpha" (1)}]}
#pragma once

#include "tools/contentgen/Canvas.h"
#include "tools/contentgen/PackWriter.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class KitchenCompiler {
public:
    // A pixel is solid for the hit mask when its alpha reaches this value.
    static constexpr uint8_t kSolidAlpha = 128;

    struct Mask {
        int32_t width = 0;
        int32_t height = 0;
        int32_t originX = 0;
        int32_t originY = 0;
        std::vector<uint8_t> bytes;  // 0 solid, 1 empty, rows top first
    };

    // The hit mask of a picture centred on its object's position: origin
    // at minus half its size, solid where alpha >= kSolidAlpha.
    static Mask maskFromAlpha(const Canvas& picture);

    // `artDir` holds the SVG art named by the objects.
    explicit KitchenCompiler(std::string artDir) : m_artDir(std::move(artDir)) {}

    bool compileObjects(const std::string& fileName, const std::string& text, std::string& error);
    // After compileObjects.
    bool compileRecipes(const std::string& fileName, const std::string& text, std::string& error);
    // After compileRecipes: one level file. A restaurant level must place
    // every object its orders' recipes take; a bonus level (orders false)
    // builds its own recipe from what it places.
    bool compileLevel(const std::string& fileName, const std::string& text, std::vector<uint8_t>& out,
                      std::string& error, bool ordersNeedTheirObjects = true);
    // The particle effects the pack holds; from then on a recipe step's
    // effect must be one of them.
    void knowEffects(std::set<std::string> effects);

    const std::vector<uint8_t>& objectFile() const { return m_objectFile; }
    const std::vector<uint8_t>& recipeFile() const { return m_recipeFile; }
    // Each object's rendered picture, by object name, in source order.
    const std::vector<std::pair<std::string, Canvas>>& pictures() const { return m_pictures; }

    // Everything under content/kitchen into the pack (nothing when the
    // folder is missing).
    // Recipe steps may name only the effects already in the pack.
    static bool compileAll(const std::string& contentDir, PackWriter& pack, std::string& error);

private:
    std::string m_artDir;
    std::map<std::string, int32_t> m_objectKinds;
    std::map<std::string, std::string> m_objectDisplay;
    std::map<std::string, std::vector<std::string>> m_recipes;  // name -> the objects of its steps
    std::set<std::string> m_effects;
    bool m_effectsKnown = false;
    std::vector<uint8_t> m_objectFile;
    std::vector<uint8_t> m_recipeFile;
    std::vector<std::pair<std::string, Canvas>> m_pictures;
};
