// The game's block of the save file "Setting", after the framework's four
// settings: an int32 format version, then the players table's player block.
//   version 35: the player block, nothing after it;
//   version 36: the player block's length (uint32), the block (records with
//               the level number and the after-level stories), and the
//               block's CRC-32 (uint32). All numbers big-endian.
//   version 37: framed as 36; each record ends with the later hint flags
//               and the new-recipe notice flag.
//   version 38: framed as 36; each record ends as 37's, then a flag for
//               each bonus level played to its end.
// Version 38 is written. All four are read; whatever else is refused.
#pragma once

#include <cstdint>

#include "framework/core/InputStream.h"
#include "framework/core/OutputStream.h"
#include "game/flow/players/Players.h"

// Writes the version word and the player block of `players` in that
// version's layout (the running settings are stored into the current record
// first). False (logged) when the stream did not take everything.
bool WriteSaveBlock(CPlayers& players, GF::COutputStream& out, int32_t version = kSaveFormatCurrent);

// Reads a block written by WriteSaveBlock into `players`. The whole block
// is read and checked before anything of it is used: a block that ends
// early, has another version, fails its checksum or holds a refused record
// leaves `players` as it was and gives false (logged).
bool ReadSaveBlock(CPlayers& players, GF::CInputStream& in);
