// KitchenLevelSource: a restaurant level's data read straight from the
// resource pack, without the engine, for a headless run of its session (the
// level checker, the threshold tuning): the level record ("Binary\level_<n>.bin"
// as the game reads it, its rest cell set), the recipes ("Binary\recepts.bin")
// and the kitchen objects' descriptions ("Binary\objects.obj"), each looked
// up by name as the game's registries do (a later record of a name replaces
// an earlier one), the kind of each kitchen object as the field gives it,
// and a Timings with the lengths of the animations the cook's queue waits on,
// read from the description script's outline ("Animation\effects.as"): the
// delivery plate's "_open" and "_show" (the plate is the "_plate" part of
// the level's kitchen animation, named by the level record), the order
// flap's "_work" (the "_flip" part of the level screen's layout
// "interfaces.interface") and the level-complete banners' "all"
// ("interfaces.level_complete_1".."_4", as long as the star award texts
// "interfaces.star_text_1".."_4" and "_1_b"), and the order cards' looks
// (CardLooks): the card's "_idle", "_scrollup" and "_scrolldown"
// ("interfaces.zakaz") and the parts of the patience bars
// ("interfaces.progres", "_silver", "_gold").
//
// The floor and the cook's routes are the record's: its floor quad, its
// 16 x 16 floor block (CookWalk's floor) and its rest cell. The kitchen's
// objects are the record's object list in its order, the field's too (each
// record's name is its description's key and its animation's name).
//
// Every failure is one log line and a false result (the pack missing or
// damaged, a file missing, cut short or refused by its reader, a level
// number out of range, an animation or a part missing or not played once);
// nothing is kept from a failed read.
//
// Depends on: the resource pack (platform base), the data files' readers
// (game/common/files), the description script's outline
// (framework/resources), the session's types (game/kitchen/session).
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "framework/core/Holder.h"
#include "framework/resources/AnimationOutline.h"
#include "game/common/files/LevelData.h"
#include "game/common/files/ObjectDescript.h"
#include "game/common/files/Recept.h"
#include "game/kitchen/session/CookWalk.h"
#include "game/kitchen/session/KitchenObjects.h"
#include "game/kitchen/session/KitchenSession.h"
#include "game/kitchen/session/OrderBook.h"
#include "game/kitchen/session/Timings.h"
#include "platform/ResourcePack.h"

// The kind of kitchen object a description makes: a store, a device, a
// device the cook stands at, or a prop when there is no description.
KitchenObjects::Kind KitchenObjectKind(const CObjectDescript* descript);

class KitchenLevelSource {
public:
    // The level screen's layout, whose "_flip" part is the order flap.
    static constexpr const char* kLevelLayout = "interfaces.interface";
    // The order card and the patience bars by the order's kind.
    static constexpr const char* kOrderCard = "interfaces.zakaz";
    static constexpr const char* kOrdinaryBar = "interfaces.progres";
    static constexpr const char* kSilverBar = "interfaces.progres_silver";
    static constexpr const char* kGoldBar = "interfaces.progres_gold";

    // One level as a session needs it.
    struct Level {
        int number = 0;
        LevelData record;
        Timings timings;
        // The record's floor block as the cook's walk takes it.
        CookWalk::Floor floor{};
    };

    KitchenLevelSource() = default;
    KitchenLevelSource(const KitchenLevelSource&) = delete;
    KitchenLevelSource& operator=(const KitchenLevelSource&) = delete;

    // Opens the pack at `packPath` and reads the recipes, the object
    // descriptions and the animations' outline. False (logged, GetFailure
    // says why) when any of them cannot be had; the source is then closed.
    bool Open(const std::string& packPath);
    bool IsOpen() const { return m_open; }
    // Lets the pack and what was read from it go.
    void Close();
    const std::string& GetFailure() const { return m_failure; }

    // Reads restaurant level `number` (1 to 50) with its timings. False
    // (logged) when the source is not open, the number is out of range, the
    // file is missing or refused, or its kitchen's plate, the order flap,
    // the banners, the order card or a patience bar (or a part of theirs)
    // are missing; `out` is then left as it was.
    bool LoadLevel(int number, Level& out) const;

    // The timings of a level whose kitchen animation is `kitchen` (a level
    // record's name): the game's, with the animation lengths read. False
    // (logged) as LoadLevel.
    bool ReadTimings(const std::string& kitchen, Timings& out) const;

    // The recipe or description of that name, or none.
    GF::THolder<CRecept> GetRecipe(const std::string& name) const;
    GF::THolder<CObjectDescript> GetObjectDescript(const std::string& name) const;
    // Look-ups over this source for a session (the source must outlive it).
    OrderBook::RecipeLookup Recipes() const;
    KitchenObjects::KindLookup Kinds() const;
    // The session of a level read by LoadLevel, with its timings.
    KitchenSession MakeSession(const Level& level) const;

    // --- Bonus levels ---

    // The bonus level's title and the bonus sum's banner, whose "all" the
    // opening and the closing wait on.
    static constexpr const char* kBonusTitle = "main_menu.bonus_text";
    static constexpr const char* kBonusSumBanner = "interfaces.bonus_text";

    // One bonus level as its session needs it.
    struct BonusLevel {
        int index = 0;
        int levelNumber = 0;
        LevelData record;
        BonusTimings timings;
    };

    // Reads bonus level `index` (1 to 6, "Binary\bonus_<n>.bin") played after
    // global level `levelNumber`, in the kitchen of that level's restaurant
    // (as the level screen shows it), with its timings: the lengths
    // ReadTimings reads, the title's and the bonus sum's banner's "all" and
    // the order flap's "_closed". False (logged) as LoadLevel; `out` is then
    // left as it was.
    bool LoadBonusLevel(int index, int levelNumber, BonusLevel& out) const;

    size_t RecipeCount() const { return m_recipes.size(); }
    size_t ObjectDescriptCount() const { return m_objects.size(); }
    const GF::Eng::CAnimationOutlines& GetOutlines() const { return m_outlines; }

private:
    bool Fail(std::string why);
    // Reads a whole entry of at most `maxSize` bytes (the pack's own limit by
    // default); false, logged, when it is missing, larger or damaged.
    bool ReadEntry(const std::string& name, std::vector<uint8_t>& out,
                   uint64_t maxSize = ResourcePack::kMaxEntrySize) const;
    // Reads the level record of entry `entry` as the game reads it, its rest
    // cell set; false (logged) when it is missing or refused.
    bool ReadRecord(const std::string& entry, LevelData& out) const;
    // The order cards' looks; false (logged) when a part is missing.
    bool ReadCardLooks(CardLooks& out) const;
    // The length of `part` of `animation`, which must be played once.
    bool PartLength(const GF::Eng::AnimationOutline* animation, const std::string& what, const char* part,
                    float& out) const;

    ResourcePack m_pack;
    GF::Eng::CAnimationOutlines m_outlines;
    std::unordered_map<std::string, GF::THolder<CRecept>> m_recipes;
    std::unordered_map<std::string, GF::THolder<CObjectDescript>> m_objects;
    std::string m_failure;
    bool m_open = false;
};
