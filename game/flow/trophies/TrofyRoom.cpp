/*
 * Builds the trophy room's item list from the catalogue and runs the per-item operations:
 * lighting, selling, labels, and placing or withdrawing decorations in the room's layout. Items
 * point into the catalogue and hold their own icon and label animations. The caller's
 * RoomAnimations map is the only record of which decoration animations stand in the room, so
 * RevealItem and ShowHideItem keep it in step with the scene: each created part is entered, and
 * each detached part is erased. Labels live in the icon's first child container, where SetLabel
 * creates them and DropLabel removes them.
 */
#include "game/flow/trophies/TrofyRoom.h"

#include <algorithm>
#include <string>

#include "framework/animation/Drawable.h"
#include "framework/animation/ObjectAnimation.h"
#include "framework/animation/PropertiesTransform.h"
#include "framework/animation/SubstitutedContainer.h"
#include "framework/core/EngineLog.h"
#include "framework/core/TextConvert.h"
#include "game/common/effects/Particle.h"
#include "game/common/effects/PlaySound.h"

namespace {

using ContainerPtr = GF::TSmartIPtr<GF::ISubstitutedContainer, GF::IID_SUBSTITUTED_CONTAINER>;

// The icon's first child, where the "avalible" and "sold" labels go.
ContainerPtr LabelPlace(const TrofyRoomItem& item)
{
    // With no icon, or an icon without children, there is nowhere to put a label, and callers skip
    // the label step.
    if (!item.icon || item.icon->ChildCount() < 1)
        return {};
    return ContainerPtr(item.icon->ChildByIndex(0).Get());
}

void DropLabel(TrofyRoomItem& item)
{
    if (!item.label)
        return;
    // The label's substitution is removed from its container by name before the label is hidden
    // and released. Without a place, only the local animation is hidden and dropped.
    if (const ContainerPtr place = LabelPlace(item)) {
        if (const char* name = item.label->GetName())
            place->RemoveSubstAnimation(name);
    }
    item.label->SetVisible(false);
    item.label.Reset();
}

void SetLabel(TrofyRoomItem& item, const char* name)
{
    // Dropping first keeps at most one label per item; with no place, the item ends up with no
    // label at all.
    DropLabel(item);
    if (const ContainerPtr place = LabelPlace(item))
        item.label = GF::TAnimationPtr(place->CreateSubstAnimation("trofyroom", name));
}

// Creates a decoration in the container part of the room's layout and shows it.
GF::TAnimationPtr CreatePart(GF::IAnimation* root, GF::IScene* scene, const TrophyDecoration& decoration)
{
    if (root == nullptr || scene == nullptr)
        return {};
    const ContainerPtr place(root->FindChildByName(decoration.container).Get());
    if (!place) {
        GF::EngineLog("Trophy room: no place \"%s\" for \"%s\"", decoration.container.c_str(), decoration.key.c_str());
        return {};
    }
    // The part is parented to the named container before it shows, and Update(0) applies the first
    // "_show" frame at once instead of on a later tick.
    GF::TAnimationPtr part = scene->CreateAnimationObject(decoration.key);
    if (!part)
        return {};
    part->SetContainer(place, true);
    part->PlayByName("_show", 0, false);
    part->SetVisible(true);
    part->Update(0.0f);
    return part;
}

void DetachPart(const GF::TAnimationPtr& part)
{
    if (!part)
        return;
    // The scene is fetched before the part is detached and hidden, then the part is removed from
    // it; a part with no scene is only detached and hidden.
    const GF::THolder<GF::IScene> scene = part->GetScene();
    part->SetContainer(ContainerPtr(), false);
    part->SetVisible(false);
    if (scene)
        scene->RemoveAnimation(GF::THolder<GF::IAnimation>(part.Get()));
}

}  // namespace

namespace TrofyRoom {

std::vector<TrofyRoomItem> BuildRoom(GF::IScene* scene)
{
    const auto& catalogue = GetTrophyCatalogue();
    // There is one item per catalogue entry, in the same order, so a room index is a catalogue
    // index; each item keeps a pointer into the catalogue returned by reference.
    std::vector<TrofyRoomItem> room(catalogue.size());
    for (size_t i = 0; i < catalogue.size(); ++i) {
        TrofyRoomItem& item = room[i];
        item.entry = &catalogue[i];
        item.price = catalogue[i].price;
        // Without a scene, or for an entry with no icon name, the item has no icon, and every
        // later icon step is skipped for it.
        if (scene != nullptr && !catalogue[i].icon.empty())
            item.icon = scene->CreateAnimationObject(catalogue[i].icon);
        // The price stands under the icon on the shelf until it is sold.
        if (item.icon && item.price > 0) {
            // A price of 250 shows "$250"; a price of 0 or less leaves the "_price" text as the
            // layout has it.
            item.icon->SetPartText("_price", u"$" + GF::IntToUtf16(item.price));
        }
    }
    return room;
}

bool IsItemAvailable(const std::vector<TrofyRoomItem>& room, int index)
{
    // An out-of-range index, or an item without an entry, is never available.
    if (index < 0 || static_cast<size_t>(index) >= room.size() || room[static_cast<size_t>(index)].entry == nullptr)
        return false;
    const std::vector<unsigned>& needed = room[static_cast<size_t>(index)].entry->prerequisites;
    // all_of returns true for an empty prerequisite list. A prerequisite index past the end counts
    // as unmet, so in a room of 25 items, prerequisite 30 keeps the item unavailable.
    return std::all_of(needed.begin(), needed.end(),
                       [&room](unsigned k) { return k < room.size() && room[k].sold; });
}

void ShowItem(TrofyRoomItem& item, bool lit)
{
    // Repeating the current state returns early, so the icon animation and the label are not
    // restarted on every call.
    if (item.lit == lit)
        return;
    item.lit = lit;
    if (!item.icon)
        return;
    item.icon->PlayByName(lit ? "_light" : "_dark", 0, false);
    // A sold item keeps its "sold" label whatever its light.
    if (item.sold)
        return;
    if (lit)
        DropLabel(item);
    else
        SetLabel(item, "avalible");
}

void SellItem(TrofyRoomItem& item)
{
    // Selling twice does nothing. The "sold" label replaces any "avalible" label, and the price
    // text is blanked with a single space.
    if (item.sold)
        return;
    item.sold = true;
    if (item.icon) {
        SetLabel(item, "sold");
        item.icon->SetPartText("_price", u" ");
    }
}

void SetupItem(const TrofyRoomItem& item, DecorationMap& decorations)
{
    if (item.entry != nullptr)
        SetupTrophyDecorations(*item.entry, decorations);
}

void RevealItem(const TrofyRoomItem& item, GF::IAnimation* root, GF::IScene* scene, RoomAnimations& parts,
                CFieldEffects* sparkles)
{
    // No sparkle list means a preview: no sparkles or sounds, and different handling of replaced
    // decorations below.
    const bool quiet = sparkles == nullptr;
    if (item.entry == nullptr)
        return;
    const TrophyCatalogueEntry& entry = *item.entry;
    for (const TrophyDecoration& decoration : entry.added) {
        // operator[] inserts an empty pointer for a new key, so a failed creation is erased again,
        // and the map never keeps a null part.
        GF::TAnimationPtr& part = parts[decoration.key];
        if (!part)
            part = CreatePart(root, scene, decoration);
        if (!part) {
            parts.erase(decoration.key);
            continue;
        }
        if (!quiet) {
            // A decoration already shown by the preview sparkles as well:
            // the purchase is what the player sees happen.
            SparkleParts(part.Get(), *sparkles);
            PlaySound(kAddedSound);
        }
    }
    const bool adds = !entry.added.empty();
    for (const TrophyDecoration& decoration : entry.replaced) {
        const auto it = parts.find(decoration.key);
        if (it == parts.end())
            continue;
        // A quiet preview that adds, and a bought pure removal, both detach and erase the old part
        // at once. A bought change, and a previewed pure removal, only play "_hide", which leaves
        // the part in the map so ShowHideItem can show it again.
        if (adds == quiet) {
            // A preview of a change takes the old decoration away at once
            // (the new one stands in its place); a bought removal sparkles
            // as it goes.
            if (!quiet) {
                // The part gets a fresh frame before SparkleParts reads its bounding rect.
                it->second->Update(0.0f);
                SparkleParts(it->second.Get(), *sparkles);
            }
            DetachPart(it->second);
            parts.erase(it);
        } else {
            it->second->PlayByName("_hide", 0, false);
        }
    }
    // The change sound plays only for a bought entry that both adds and replaces; the added sound
    // has already played once per added part.
    if (adds && !entry.replaced.empty() && !quiet)
        PlaySound(kChangedSound);
}

void ShowHideItem(const TrofyRoomItem& item, GF::IAnimation* root, GF::IScene* scene, RoomAnimations& parts,
                  bool keep)
{
    if (item.entry == nullptr)
        return;
    // Replaced decorations are handled first, so the room regains what the preview hid before the
    // preview's added parts leave.
    for (const TrophyDecoration& decoration : item.entry->replaced) {
        const auto it = parts.find(decoration.key);
        // A decoration that the preview took away is made anew, whatever
        // the caller asked: otherwise the room would lose it for good.
        if (keep && it != parts.end()) {
            it->second->PlayByName("_show", 0, false);
            continue;
        }
        // Without keep, or when the part is gone, any old part is detached and a fresh one is
        // created from the decoration; if creation fails, the key stays absent.
        if (it != parts.end())
            DetachPart(it->second);
        if (GF::TAnimationPtr part = CreatePart(root, scene, decoration))
            parts[decoration.key] = part;
        else
            parts.erase(decoration.key);
    }
    for (const TrophyDecoration& decoration : item.entry->added) {
        const auto it = parts.find(decoration.key);
        if (it == parts.end())
            continue;
        // Each added part is hidden, detached and erased, so no part the preview added stays in
        // the map.
        it->second->PlayByName("_hide", 0, true);
        DetachPart(it->second);
        parts.erase(it);
    }
}

float SparkleRate(float halfWidth, float halfHeight)
{
    // The rate grows with area and is capped. Half extents of 50 by 40 give 2000 / 20 = 100. Half
    // extents of 200 by 150 give 1500, which is cut to 700.
    return std::min(halfWidth * halfHeight / 20.0f, kMaxSparkleRate);
}

void SparkleParts(GF::IAnimation* object, CFieldEffects& sparkles)
{
    if (object == nullptr)
        return;
    const GF::THolder<GF::IScene> scene = object->GetScene();
    const GF::TRect<int> rect = object->GetBoundingRect();
    // No scene, or an empty or inverted rect, places no effect.
    if (!scene || rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    // One effect over the decoration's whole picture (decorations stand
    // still). It follows nothing: a decoration taken away as it sparkles
    // must not take the sparkles with it, or leave them standing frozen.
    const float halfWidth = static_cast<float>(rect.right - rect.left) / 2.0f;
    const float halfHeight = static_cast<float>(rect.bottom - rect.top) / 2.0f;
    // The centre is computed in integers, so an odd sum is truncated: left 10 and right 15 give x
    // = 12.
    const float x = static_cast<float>((rect.left + rect.right) / 2);
    const float y = static_cast<float>((rect.top + rect.bottom) / 2);
    // The effect goes one layer above the object so it draws over it, and it lasts kSparkleSec.
    const GF::THolder<CParticle> effect =
        sparkles.Place(kSparkleEffect, kSparkleSec, x, y, object->GetLayer() + 1, scene);
    // After placing, the effect's header is sized to the object's half extents, and its emission
    // rate is set from that area.
    CParticleManager::Header& header = effect->EditHeader();
    header.halfWidth = halfWidth;
    header.halfHeight = halfHeight;
    header.emissionRate = SparkleRate(halfWidth, halfHeight);
}

}  // namespace TrofyRoom
