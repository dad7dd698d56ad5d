// The trophy room's items: one item per entry of the trophy catalogue
// (game/flow/tables/TrophyCatalogue.h), holding what changes while the room
// is on screen (lit or dark, sold, the shelf icon) and the operations the
// trophy room runs on one item: lighting and selling its icon, entering its
// decorations into a decoration map, revealing its decorations in the room
// (with sparkles and sounds) and taking a preview back. Depends on the
// animation interfaces, the sound player and the game's particle effects.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "framework/animation/Animation.h"
#include "framework/animation/IScene.h"
#include "game/flow/tables/TrophyCatalogue.h"
#include "game/kitchen/field/FieldEffects.h"

struct TrofyRoomItem {
    int price = 0;
    // Buyable now: the icon plays "_light" (lit) or "_dark".
    bool lit = true;
    bool sold = false;
    GF::TAnimationPtr icon;
    // The label laid over the icon ("trofyroom.avalible" while dark,
    // "trofyroom.sold" once sold); empty when none.
    GF::TAnimationPtr label;
    // The catalogue entry: prerequisites and decorations.
    const TrophyCatalogueEntry* entry = nullptr;
};

// The decorations now in the room, by decoration key.
using RoomAnimations = std::map<std::string, GF::TAnimationPtr>;

namespace TrofyRoom {

inline constexpr const char* kSparkleEffect = "Particle\\show_trofy.fgp";
inline constexpr const char* kAddedSound = "trophy_bonusitem";
inline constexpr const char* kChangedSound = "trophy_newitem";
inline constexpr float kMaxSparkleRate = 700.0f;
// Seconds a purchase sparkles.
inline constexpr float kSparkleSec = 1.0f;

// The 25 items of the catalogue, in index order, with their prices; with a
// scene each shelf item gets its icon made there (none without one).
std::vector<TrofyRoomItem> BuildRoom(GF::IScene* scene);
// Whether every prerequisite of item `index` is sold (true without any).
bool IsItemAvailable(const std::vector<TrofyRoomItem>& room, int index);
// Lights or darkens an item; an unsold item's icon shows "avalible" while
// dark. Nothing happens when the state does not change.
void ShowItem(TrofyRoomItem& item, bool lit);
// Sets an item sold once; its icon then shows "sold".
void SellItem(TrofyRoomItem& item);
// Enters the item's decorations into the map (added pairs stored, replaced
// keys removed).
void SetupItem(const TrofyRoomItem& item, DecorationMap& decorations);
// Creates the item's added decorations in their containers of `root` (those
// not in the room yet) and takes its replaced ones away; with `sparkles`,
// with sparkles (placed in that list) and sounds. A preview is revealed
// quietly (no list).
void RevealItem(const TrofyRoomItem& item, GF::IAnimation* root, GF::IScene* scene, RoomAnimations& parts,
                CFieldEffects* sparkles);
// Takes a preview back: the replaced decorations come back (made anew unless
// `keep`, when the ones still in the room only show again) and the added
// ones hide and leave the room.
void ShowHideItem(const TrofyRoomItem& item, GF::IAnimation* root, GF::IScene* scene, RoomAnimations& parts,
                  bool keep);
// Starts the sparkle effect over the picture of `object`, for a second, in
// `sparkles`: the list updates it, and it leaves the scene once its last
// particle has faded, whatever becomes of the object.
void SparkleParts(GF::IAnimation* object, CFieldEffects& sparkles);
// The emission rate of the sparkle over an area of those half extents.
float SparkleRate(float halfWidth, float halfHeight);

}  // namespace TrofyRoom
