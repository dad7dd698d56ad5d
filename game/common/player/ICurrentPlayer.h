// ICurrentPlayer: what the kitchen reads and changes of the current player's
// record. The kitchen owns this interface; the flow's players table
// implements it and installs itself with InstallCurrentPlayer when it is
// made (and removes itself, with null, when it goes), as the resource cache
// does for framework/resources/TextureSink.h. The kitchen never includes
// the flow's headers: whatever else it needs of the record is added here and
// implemented there. What only the flow changes (ranks, progress, trophies,
// totals) it changes in the record itself, through its players table.
#pragma once

class ICurrentPlayer {
public:
    // Number of in-game hints a record keeps a flag for.
    static constexpr int kHintCount = 19;

    virtual ~ICurrentPlayer() = default;

    // False while no player is current (the record's values are then the
    // defaults and changes are dropped).
    virtual bool HasPlayer() const = 0;
    // Whether in-game hint `index` (0 .. kHintCount - 1) is still to be
    // shown; false outside that range.
    virtual bool GetHintFlag(int index) const = 0;
    // Marks hint `index` as shown; nothing outside the range.
    virtual void ClearHintFlag(int index) = 0;
};

// Installs the players table's view of the current player; null removes it.
void InstallCurrentPlayer(ICurrentPlayer* player);
// The installed view; null while none is installed.
ICurrentPlayer* CurrentPlayer();
