// The trophy catalogue: the 25 furnishings of the trophy room (entry 0 the
// bare room every player owns, 1-19 bought on the shelf, 20 empty, 21-24
// awarded for progress), each with its shelf icon, price, the entries that
// must be owned first, and the decorations it adds to and takes from the
// room. The room on screen, and the trophy-room backdrop of the story
// dialogs, are the owned entries applied in index order to a decoration map.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

struct TrophyDecoration {
    std::string key;        // resource name of the decoration
    std::string container;  // the layout part that holds it
};

struct TrophyCatalogueEntry {
    std::string icon;  // shelf icon animation; empty for entries not on the shelf
    int price = 0;     // 0 for entries that are not sold
    std::vector<unsigned int> prerequisites;
    std::vector<TrophyDecoration> added;
    std::vector<TrophyDecoration> replaced;
};

constexpr int kTrophyCount = 25;

// Decoration key to container part; ordered, so the room is built the same
// way every time.
using DecorationMap = std::map<std::string, std::string>;

// The catalogue, in index order.
const std::array<TrophyCatalogueEntry, kTrophyCount>& GetTrophyCatalogue();
// Enters an entry's decorations: every added pair is stored (a key already
// there moves to the new container), then every replaced key is removed.
void SetupTrophyDecorations(const TrophyCatalogueEntry& entry, DecorationMap& decorations);
// The room of a player whose trophy states are `states` (0 not owned, 1
// owned, 2 awarded and not yet announced): the entries in state 1, applied
// in index order. Entry 0 counts as owned whatever its state.
DecorationMap OwnedRoomDecorations(const std::array<int, kTrophyCount>& states);
