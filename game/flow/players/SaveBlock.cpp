/*
 * Frames the players' block in the save file. A big-endian version word comes first. For version
 * 35 the bare block follows; for 36 to 38 the block's byte length, the block and a CRC-32 of its
 * bytes follow. Writing a framed version serializes the block into memory first so that its length
 * can go before it. Reading checks the length, the checksum and that the block is used up exactly,
 * parses everything into a CPlayers::Block, and only then hands it to CPlayers::Load.
 */
#include "game/flow/players/SaveBlock.h"

#include <vector>

#include "framework/core/Crc32.h"
#include "framework/core/DataEncoding.h"
#include "framework/core/EngineLog.h"
#include "framework/core/MemoryInputStream.h"
#include "framework/core/MemoryOutputStream.h"

namespace {

// Far above any real player block (a record is 671 bytes); a longer one is
// refused before anything is allocated for it.
constexpr uint32_t kMaxBlockSize = 16u << 20;

bool WriteUInt32(GF::COutputStream& out, uint32_t value)
{
    // The cast keeps all 32 bits, so a value above 2^31-1 is written as a negative int32 and
    // ReadUInt32 turns it back unchanged.
    return GF::WriteInt32BE(out, static_cast<int32_t>(value));
}

bool ReadUInt32(GF::CInputStream& in, uint32_t& value)
{
    int32_t raw = 0;
    const bool ok = GF::ReadInt32BE(in, raw);
    value = static_cast<uint32_t>(raw);
    return ok;
}

// Versions 36 and 37: the length, the block and its checksum around the
// players.
bool ReadGuardedBlock(GF::CInputStream& in, int32_t version, CPlayers::Block& block)
{
    uint32_t length = 0;
    if (!ReadUInt32(in, length)) {
        GF::EngineLog("Save block: the data ends before the block's length");
        return false;
    }
    const size_t remaining = in.Remaining();
    // 4ull widens the sum, so a length near 2^32 cannot wrap. The block and its 4-byte checksum
    // must both fit in what is left; for example, a length of 1000 needs 1004 bytes after the
    // length word.
    if (length > kMaxBlockSize || (remaining != GF::CInputStream::kUnknown && length + 4ull > remaining)) {
        GF::EngineLog("Save block refused: a block of %u bytes", length);
        return false;
    }
    // Allocated only after the size checks have passed.
    std::vector<uint8_t> bytes(length);
    uint32_t stored = 0;
    if (!GF::ReadExact(in, bytes.data(), bytes.size()) || !ReadUInt32(in, stored)) {
        GF::EngineLog("Save block: the data ends inside the block");
        return false;
    }
    // The checksum covers only the block's bytes, not the version word or the length.
    if (GF::Crc32(bytes) != stored) {
        GF::EngineLog("Save block refused: its checksum does not match");
        return false;
    }
    GF::CMemoryInputStream players(std::move(bytes));
    if (!CPlayers::ReadBlock(players, version, block))
        return false;
    // Bytes left after the players mean that the length and the block disagree, so the block is
    // refused.
    if (players.Remaining() != 0) {
        GF::EngineLog("Save block refused: %zu bytes after the players", players.Remaining());
        return false;
    }
    return true;
}

}  // namespace

bool WriteSaveBlock(CPlayers& players, GF::COutputStream& out, int32_t version)
{
    bool ok = false;
    if (version == kSaveFormat35) {
        // Version 35 has no length or checksum, so the block is written straight to `out`.
        ok = GF::WriteInt32BE(out, version) && players.Save(out, version);
    } else if (version == kSaveFormat36 || version == kSaveFormat37 || version == kSaveFormat38) {
        // Buffered so that the block's length is known before it is written.
        GF::CMemoryOutputStream block;
        ok = players.Save(block, version);
        const std::vector<uint8_t>& bytes = block.GetBytes();
        ok = ok && GF::WriteInt32BE(out, version) && WriteUInt32(out, static_cast<uint32_t>(bytes.size())) &&
             out.Write(bytes.data(), bytes.size()) == bytes.size() && WriteUInt32(out, GF::Crc32(bytes));
    }
    // Any other version writes nothing and is logged as a failure.
    if (!ok)
        GF::EngineLog("Save block (format %d) not written completely", version);
    return ok;
}

bool ReadSaveBlock(CPlayers& players, GF::CInputStream& in)
{
    int32_t version = 0;
    if (!GF::ReadInt32BE(in, version)) {
        GF::EngineLog("Save block: the data ends before the format version");
        return false;
    }
    CPlayers::Block block;
    bool read = false;
    if (version == kSaveFormat35)
        read = CPlayers::ReadBlock(in, version, block);
    else if (version == kSaveFormat36 || version == kSaveFormat37 || version == kSaveFormat38)
        read = ReadGuardedBlock(in, version, block);
    else
        GF::EngineLog("Save block refused: format version %d", version);
    if (!read)
        return false;
    // Reached only after the whole block has been read and checked.
    players.Load(std::move(block));
    return true;
}
