// The reader of the game's block of the save file: any bytes as the block
// (the first byte picks whether they come framed as a valid version-38,
// version-37, version-36 or version-35 block, so that the record checks are
// reached past the checksum). A block that reads must write back and read again to the same
// table; one that is refused must leave the table untouched.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "framework/core/Crc32.h"
#include "framework/core/MemoryInputStream.h"
#include "framework/core/MemoryOutputStream.h"
#include "fuzz/FuzzEngine.h"
#include "game/flow/players/SaveBlock.h"

namespace {

void PutBe32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

bool SameTable(const CPlayers& a, const CPlayers& b)
{
    return a.GetCurrentName() == b.GetCurrentName() && a.GetPlayerTable() == b.GetPlayerTable() &&
           a.GetHighScores() == b.GetHighScores();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RecordingEngine* const engine = FuzzEngine();
    if (size == 0)
        return 0;
    const uint8_t mode = data[0] % 5;
    const std::vector<uint8_t> rest(data + 1, data + size);
    std::vector<uint8_t> block;
    if (mode == 0) {
        block = rest;
    } else if (mode == 1 || mode == 3 || mode == 4) {
        PutBe32(block, mode == 1 ? 38 : mode == 3 ? 36 : 37);
        PutBe32(block, static_cast<uint32_t>(rest.size()));
        block.insert(block.end(), rest.begin(), rest.end());
        PutBe32(block, GF::Crc32(rest));
    } else {
        PutBe32(block, 35);
        block.insert(block.end(), rest.begin(), rest.end());
    }

    GF::THolder<CPlayers> players(new CPlayers());
    GF::THolder<CPlayers> untouched(new CPlayers());
    GF::CMemoryInputStream in(block);
    if (!ReadSaveBlock(*players, in)) {
        if (!SameTable(*players, *untouched))
            std::abort();
    } else {
        GF::CMemoryOutputStream out;
        if (!WriteSaveBlock(*players, out))
            std::abort();
        GF::THolder<CPlayers> again(new CPlayers());
        GF::CMemoryInputStream back(out.GetBytes());
        // The running settings were stored into the current record on
        // writing; the table read back must equal the one written.
        if (!ReadSaveBlock(*again, back) || !SameTable(*players, *again))
            std::abort();
    }
    engine->ClearRecords();
    return 0;
}
