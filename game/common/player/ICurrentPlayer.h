// ICurrentPlayer: what the kitchen reads and changes of the current player's
// record. The kitchen owns this interface; the flow's players table
// implements it and installs itself with InstallCurrentPlayer when it is
// made (and removes itself, with null, when it goes), as the resource cache
// does for framework/resources/TextureSink.h. The kitchen never includes
// the flow's headers: whatever else it needs of the record is added here and
// implemented there.
#pragma once

class ICurrentPlayer {
public:
    // Number of in-game hints a record keeps a flag for.
    static constexpr int kHintCount = 19;
    // Number of trophies a record keeps a state for.
    static constexpr int kTrophyCount = 25;

    virtual ~ICurrentPlayer() = default;

    // False while no player is current (the record's values are then the
    // defaults and changes are dropped).
    virtual bool HasPlayer() const = 0;
    // Whether in-game hint `index` (0 .. kHintCount - 1) is still to be
    // shown; false outside that range.
    virtual bool GetHintFlag(int index) const = 0;
    // Marks hint `index` as shown; nothing outside the range.
    virtual void ClearHintFlag(int index) = 0;

    // The best rank (0 to 4) of level `index` (0 .. 49); nothing outside
    // those ranges.
    virtual void SetLevelRank(int index, int rank) = 0;
    // Moves the progress to level `level` of restaurant `restaurant`;
    // nothing unless the restaurant has that level.
    virtual void SetProgress(int restaurant, int level) = 0;
    // The number of recipes the player has learnt.
    virtual void SetReceptCount(int count) = 0;
    // Whether the in-game help opens when a level is started from the map.
    virtual void SetHelpPending(bool pending) = 0;
    // The state (0 not won, 1 won, 2 won and not yet shown) of trophy
    // `index` (0 .. kTrophyCount - 1); nothing outside those ranges.
    virtual void SetTrophyState(int index, int state) = 0;
    // Whether the progress advanced since the map last showed it.
    virtual void SetLevelAdvanced(bool advanced) = 0;
};

// Installs the players table's view of the current player; null removes it.
void InstallCurrentPlayer(ICurrentPlayer* player);
// The installed view; null while none is installed.
ICurrentPlayer* CurrentPlayer();
