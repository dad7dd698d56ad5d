/*
 * Reads a restaurant level, its recipes, object descriptions and animation timings straight from
 * the resource pack. Open loads the pack-wide data once: the recipes and object descriptions go
 * into name-keyed maps, and the description script is parsed into m_outlines. LoadLevel and
 * LoadBonusLevel then read one record at a time and derive its Timings from those outlines through
 * ReadTimings, ReadCardLooks and PartLength. Every reader builds into a local value and copies it
 * to `out` only on success. The loads need an open source, and the look-ups returned by Recipes
 * and Kinds hold `this`.
 */
#include "game/kitchen/load/KitchenLevelSource.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>

#include "framework/core/EngineLog.h"
#include "game/common/files/LevelFile.h"
#include "game/common/files/ObjectDescriptRegistry.h"
#include "game/common/files/ReceptRegistry.h"
#include "game/common/files/RestaurantLevels.h"

namespace {

// The pack's names of the files read (the game's, without a tested level).
constexpr const char* kRecipeFile = "Binary\\recepts.bin";
constexpr const char* kObjectFile = "Binary\\objects.obj";
constexpr const char* kScriptFile = "Animation\\effects.as";

// Bytes read from memory, with their length known to the readers.
class ByteStream final : public GF::CInputStream {
public:
    // Views the bytes without owning them, so the vector behind the span must outlive the stream
    // and must not be refilled while the stream is in use.
    explicit ByteStream(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    // Copies as many bytes as are left, up to `count`, and reports that number; a short count
    // marks the end of the data for the readers.
    size_t Read(void* buffer, size_t count) override
    {
        const size_t n = std::min(count, Remaining());
        // memcpy is skipped for zero bytes, so an empty span's data pointer is never passed to it.
        if (n > 0)
            std::memcpy(buffer, m_bytes.data() + m_pos, n);
        m_pos += n;
        return n;
    }
    // Moves forward by at most the bytes left, e.g. 10 left and Skip(16) gives 6.
    size_t Skip(size_t count) override
    {
        const size_t n = std::min(count, Remaining());
        m_pos += n;
        return n;
    }
    // Never below zero, because Read and Skip never move m_pos past the span's size.
    size_t Remaining() const override { return m_bytes.size() - m_pos; }

private:
    std::span<const uint8_t> m_bytes;
    size_t m_pos = 0;
};

// The pack name of global level `number`, e.g. 12 gives "Binary\level_12.bin".
std::string LevelEntry(int number)
{
    return "Binary\\level_" + std::to_string(number) + ".bin";
}

// The pack name of bonus level `index`, e.g. 3 gives "Binary\bonus_3.bin".
std::string BonusEntry(int index)
{
    return "Binary\\bonus_" + std::to_string(index) + ".bin";
}

// The bonus levels are numbered 1 to this.
constexpr int kBonusLevelCount = 6;

}  // namespace

KitchenObjects::Kind KitchenObjectKind(const CObjectDescript* descript)
{
    // With no description the object counts as a prop; any device kind other than the store and
    // the standing device counts as an ordinary device.
    if (!descript)
        return KitchenObjects::Kind::Prop;
    switch (descript->deviceKind) {
    case CObjectDescript::kIngredientStore: return KitchenObjects::Kind::Store;
    case CObjectDescript::kStandingDevice: return KitchenObjects::Kind::StandingDevice;
    default: return KitchenObjects::Kind::Device;
    }
}

// Clears everything read, so Open can start again from nothing; m_failure is kept so GetFailure
// still explains a failed Open.
void KitchenLevelSource::Close()
{
    m_pack.Close();
    m_recipes.clear();
    m_objects.clear();
    m_outlines.Clear();
    m_open = false;
}

// Records the reason before closing and returns false, so callers can write `return Fail(...)` and
// leave nothing half-read behind.
bool KitchenLevelSource::Fail(std::string why)
{
    GF::EngineLog("Kitchen level source: %s", why.c_str());
    m_failure = std::move(why);
    Close();
    return false;
}

bool KitchenLevelSource::ReadEntry(const std::string& name, std::vector<uint8_t>& out, uint64_t maxSize) const
{
    // Only the missing or unreadable entry is logged here; callers add their own context when it
    // matters.
    if (m_pack.Read(name, out, maxSize))
        return true;
    GF::EngineLog("Kitchen level source: %s is missing or cannot be read", name.c_str());
    return false;
}

bool KitchenLevelSource::Open(const std::string& packPath)
{
    // Any pack already open is dropped first, and an earlier failure is forgotten only after that.
    Close();
    m_failure.clear();
    if (!m_pack.Open(packPath, nullptr))
        return Fail("the pack " + packPath + " cannot be opened: " + m_pack.LastError());

    // One vector is refilled for all three entries; each ByteStream over it is used up before the
    // next ReadEntry, because the stream only views the vector's storage.
    std::vector<uint8_t> bytes;
    if (!ReadEntry(kRecipeFile, bytes))
        return Fail(std::string(kRecipeFile) + " is missing");
    std::vector<GF::THolder<CRecept>> recipes;
    ByteStream recipeStream(bytes);
    std::string why;
    if (!ReadRecepts(recipeStream, kRecipeFile, recipes, &why))
        return Fail(std::string(kRecipeFile) + ": " + why);
    // A pack without recipes is refused, since no order could be made from it.
    if (recipes.empty())
        return Fail(std::string(kRecipeFile) + " holds no recipes");

    if (!ReadEntry(kObjectFile, bytes))
        return Fail(std::string(kObjectFile) + " is missing");
    std::vector<GF::THolder<CObjectDescript>> objects;
    ByteStream objectStream(bytes);
    if (!ReadObjectDescripts(objectStream, kObjectFile, objects, &why))
        return Fail(std::string(kObjectFile) + ": " + why);

    // The script entry has its own size limit instead of the pack's default limit.
    if (!ReadEntry(kScriptFile, bytes, GF::Eng::CAnimationOutlines::kMaxScriptSize))
        return Fail(std::string(kScriptFile) + " is missing");
    // The bytes are viewed as characters by length, with no terminator needed.
    const std::string_view script(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!m_outlines.Read(script))
        return Fail(std::string(kScriptFile) + ": " + m_outlines.GetFailure());

    // A later record of a name replaces an earlier one, as in the game's
    // registries.
    for (GF::THolder<CRecept>& recipe : recipes)
        m_recipes[recipe->name] = std::move(recipe);
    for (GF::THolder<CObjectDescript>& object : objects)
        m_objects[object->name] = std::move(object);
    // The maps are filled only after all three files have been read, so a failed Open leaves them
    // empty, and m_open turns true last.
    m_open = true;
    return true;
}

bool KitchenLevelSource::PartLength(const GF::Eng::AnimationOutline* animation, const std::string& what,
                                    const char* part, float& out) const
{
    // A missing animation is logged by the caller's description `what`, because it has no module
    // or name of its own to print.
    if (!animation) {
        GF::EngineLog("Kitchen level source: %s is not described", what.c_str());
        return false;
    }
    const GF::Eng::OutlinePart* named = animation->FindPart(part);
    if (!named) {
        GF::EngineLog("Kitchen level source: %s.%s has no part \"%s\"", animation->module.c_str(),
                      animation->name.c_str(), part);
        return false;
    }
    // A part that repeats, or loops with -1, has no single length, so it is refused.
    if (named->repeat != 1) {
        GF::EngineLog("Kitchen level source: %s.%s's part \"%s\" plays %d times, not once", animation->module.c_str(),
                      animation->name.c_str(), part, named->repeat);
        return false;
    }
    // The part's span, e.g. start 200 and end 700 give 500 ms.
    out = named->end - named->start;
    return true;
}

bool KitchenLevelSource::ReadTimings(const std::string& kitchen, Timings& out) const
{
    // Every outline lookup needs the outlines that Open has read.
    if (!m_open) {
        GF::EngineLog("Kitchen level source: no pack is open");
        return false;
    }
    Timings timings;
    const GF::Eng::AnimationOutline* room = m_outlines.Find(kitchen);
    if (!room) {
        GF::EngineLog("Kitchen level source: the kitchen \"%s\" is not described", kitchen.c_str());
        return false;
    }
    // The kitchen's own animation holds the delivery plate as its "_plate" content; every plate
    // part must be present and play once.
    const GF::Eng::AnimationOutline* plate = m_outlines.Content(*room, "_plate");
    const std::string plateName = kitchen + "'s \"_plate\"";
    AnimationLengths& lengths = timings.animations;
    if (!PartLength(plate, plateName, "_open", lengths.plateOpenMs) ||
        !PartLength(plate, plateName, "_show", lengths.plateShowMs) ||
        !PartLength(plate, plateName, "_closed", lengths.plateClosedMs) ||
        !PartLength(plate, plateName, "_work", lengths.plateWorkMs) ||
        !PartLength(plate, plateName, "_swich", lengths.plateSwitchMs))
        return false;

    const GF::Eng::AnimationOutline* layout = m_outlines.Find(kLevelLayout);
    // A missing layout leaves flap null, so PartLength logs the flap as not described.
    const GF::Eng::AnimationOutline* flap = layout ? m_outlines.Content(*layout, "_flip") : nullptr;
    if (!PartLength(flap, std::string(kLevelLayout) + "'s \"_flip\"", "_work", lengths.flapWorkMs))
        return false;

    // The banner at the level's end and the star award's text, by rank.
    for (int rank = 1; rank < AnimationLengths::kRanks; ++rank) {
        const std::string banner = "interfaces.level_complete_" + std::to_string(rank);
        const std::string text = "interfaces.star_text_" + std::to_string(rank);
        if (!PartLength(m_outlines.Find(banner), banner, "all", lengths.levelCompleteMs[rank]) ||
            !PartLength(m_outlines.Find(text), text, "all", lengths.starTextMs[rank]))
            return false;
    }
    if (!ReadCardLooks(timings.orders.card))
        return false;
    // Copied only after every length has been read, so a failure leaves `out` as it was.
    out = timings;
    return true;
}

bool KitchenLevelSource::ReadCardLooks(CardLooks& out) const
{
    CardLooks looks;
    const GF::Eng::AnimationOutline* card = m_outlines.Find(kOrderCard);
    if (!PartLength(card, kOrderCard, "_scrollup", looks.openMs) ||
        !PartLength(card, kOrderCard, "_scrolldown", looks.closeMs))
        return false;
    // The card comes with its "_idle", which may loop.
    const GF::Eng::OutlinePart* idle = card->FindPart("_idle");
    // The idle part may repeat or loop, so it is looked up directly instead of through PartLength,
    // which requires a single play.
    if (!idle) {
        GF::EngineLog("Kitchen level source: %s has no part \"_idle\"", kOrderCard);
        return false;
    }
    looks.idleMs = idle->end - idle->start;
    // Any repeat count other than 1, such as -1 or 3, marks the idle as looping.
    looks.idleLoops = idle->repeat != 1;
    // The patience bars: a part each of their drawn parts.
    const std::pair<int*, const char*> bars[] = {
        {&looks.ordinaryBarParts, kOrdinaryBar}, {&looks.silverBarParts, kSilverBar}, {&looks.goldBarParts, kGoldBar}};
    for (const auto& [parts, name] : bars) {
        // Each bar's part count is the number of its outline's children.
        const GF::Eng::AnimationOutline* bar = m_outlines.Find(name);
        if (!bar) {
            GF::EngineLog("Kitchen level source: %s is not described", name);
            return false;
        }
        *parts = static_cast<int>(bar->children.size());
    }
    out = looks;
    return true;
}

bool KitchenLevelSource::ReadRecord(const std::string& entry, LevelData& out) const
{
    std::vector<uint8_t> bytes;
    if (!ReadEntry(entry, bytes))
        return false;
    ByteStream stream(bytes);
    if (!ReadLevelData(stream, entry.c_str(), out))
        return false;
    // The rest cell is set right after reading, as the header describes, so every loaded record
    // carries one.
    SetLevelRestCell(out);
    return true;
}

bool KitchenLevelSource::LoadLevel(int number, Level& out) const
{
    if (!m_open) {
        GF::EngineLog("Kitchen level source: no pack is open");
        return false;
    }
    // Global numbers run from 1 to kLevelCount, in the order that RestaurantLevels lays out.
    if (number < 1 || number > kLevelCount) {
        GF::EngineLog("Kitchen level source: level %d is not one of 1 to %d", number, kLevelCount);
        return false;
    }
    Level level;
    level.number = number;
    if (!ReadRecord(LevelEntry(number), level.record))
        return false;
    // The record's name names its kitchen animation, so the timings are read after the record.
    if (!ReadTimings(level.record.name, level.timings))
        return false;
    // The floor block and CookWalk's floor must have the same number of cells, otherwise the copy
    // would not fit.
    static_assert(LevelData::kFloorBlockSize == CookWalk::kCells);
    std::copy(level.record.floorBlock.begin(), level.record.floorBlock.end(), level.floor.begin());
    out = std::move(level);
    return true;
}

GF::THolder<CRecept> KitchenLevelSource::GetRecipe(const std::string& name) const
{
    const auto it = m_recipes.find(name);
    // An unknown name gives an empty holder.
    return it == m_recipes.end() ? GF::THolder<CRecept>() : it->second;
}

GF::THolder<CObjectDescript> KitchenLevelSource::GetObjectDescript(const std::string& name) const
{
    const auto it = m_objects.find(name);
    return it == m_objects.end() ? GF::THolder<CObjectDescript>() : it->second;
}

OrderBook::RecipeLookup KitchenLevelSource::Recipes() const
{
    // The look-up captures `this`, so the source must outlive the session that uses it.
    return [this](const std::string& name) { return GetRecipe(name); };
}

KitchenObjects::KindLookup KitchenLevelSource::Kinds() const
{
    // An unknown name gives a null description, and so a prop.
    return [this](const std::string& name) { return KitchenObjectKind(GetObjectDescript(name).Get()); };
}

KitchenSession KitchenLevelSource::MakeSession(const Level& level) const
{
    return KitchenSession(level.record, level.number, level.timings, Recipes(), Kinds());
}

bool KitchenLevelSource::LoadBonusLevel(int index, int levelNumber, BonusLevel& out) const
{
    if (!m_open) {
        GF::EngineLog("Kitchen level source: no pack is open");
        return false;
    }
    // Only the index is range-checked; `levelNumber` is used only to choose the kitchen.
    if (index < 1 || index > kBonusLevelCount) {
        GF::EngineLog("Kitchen level source: bonus level %d is not one of 1 to %d", index, kBonusLevelCount);
        return false;
    }
    BonusLevel level;
    level.index = index;
    level.levelNumber = levelNumber;
    if (!ReadRecord(BonusEntry(index), level.record))
        return false;
    // The level screen's kitchen: the restaurant's of the level number.
    const int restaurant = std::clamp(RestaurantOfLevel(levelNumber), 1, kRestaurantCount);
    Timings timings;
    if (!ReadTimings("restaurant_" + std::to_string(restaurant) + ".kitchen", timings))
        return false;
    // Bonus timings take the animation lengths and actions of the level timings, then add the
    // flap's "_closed" and the title's and bonus sum's "all".
    AnimationLengths& lengths = level.timings.animations;
    lengths = timings.animations;
    const GF::Eng::AnimationOutline* layout = m_outlines.Find(kLevelLayout);
    const GF::Eng::AnimationOutline* flap = layout ? m_outlines.Content(*layout, "_flip") : nullptr;
    if (!PartLength(flap, std::string(kLevelLayout) + "'s \"_flip\"", "_closed", lengths.flapClosedMs) ||
        !PartLength(m_outlines.Find(kBonusTitle), kBonusTitle, "all", lengths.bonusTitleMs) ||
        !PartLength(m_outlines.Find(kBonusSumBanner), kBonusSumBanner, "all", lengths.bonusSumMs))
        return false;
    level.timings.actions = timings.actions;
    // Moved out only after every read has succeeded.
    out = std::move(level);
    return true;
}
