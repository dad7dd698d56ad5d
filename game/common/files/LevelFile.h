// Reader of the level files ("Binary\level_<n>.bin", "Binary\bonus_<n>.bin"
// and a tested level): little-endian numbers, 7-bit-length strings, no magic.
//
//   name, time (float ms), thresholds 1..3 (int32), floor quad (8 floats),
//   one ignored byte, floor block (256 bytes),
//   order count (int16), orders {recipe, patience A, patience B, customer,
//   kind}, object count (uint16), objects {name, x, y, angle, scale x,
//   scale y, layer (int32), alpha}
//
// Order kinds 1 and 2 open and close a group of orders that is shuffled
// with the game's rand when it is read; kinds 0, 3, 4 and 100 are kept;
// any other kind is dropped. A file that is short or damaged (a count
// beyond its bytes, a time that is not a positive number, thresholds that
// do not rise from above 0, a floor quad without width or height) is
// refused: a failed level load for the caller.
#pragma once

#include <string>

#include "framework/core/InputStream.h"
#include "game/common/files/LevelData.h"

// Reads the file at `path` into `level`. False when the file cannot be
// loaded or is refused; `level` then keeps its previous content. The rest
// cell is set in either case (column 8, row 10 with a special order, else
// row 9).
bool ReadLevelFile(const std::string& path, LevelData& level);

// The same over a stream; `fileName` names the file in log lines. The rest
// cell is left as it was (SetLevelRestCell sets it). Needs no engine: the
// file reader (ReadLevelFile, LevelFileLoad.cpp) is the part that does.
bool ReadLevelData(GF::CInputStream& in, const char* fileName, LevelData& level);

// Sets the rest cell from the record: column 8, row 10 with a special order,
// else row 9.
void SetLevelRestCell(LevelData& level);
