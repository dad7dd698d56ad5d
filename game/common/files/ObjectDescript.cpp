/*
 * Reads kitchen object descriptions from a binary stream. ReadObjectDescript parses one record's
 * fields after its record word, and ReadObjectDescripts reads the int32 record count, checks it
 * against the bytes left, then reads each record word and record in turn, giving all the records
 * or none.
 */
#include "game/common/files/ObjectDescript.h"

#include "framework/core/DataEncoding.h"
#include "framework/core/EngineLog.h"
#include "game/common/files/ObjectDescriptRegistry.h"

namespace {

// The record word, an empty name, the kind byte, an empty display and
// sound name and the four mask numbers.
constexpr size_t kMinRecordBytes = 4 + 1 + 1 + 1 + 1 + 4 * 4;

}  // namespace

GF::THolder<CObjectDescript> ReadObjectDescript(GF::CInputStream& in)
{
    GF::THolder<CObjectDescript> descript(new CObjectDescript());
    uint8_t kind = 0;
    if (!GF::ReadString(in, descript->name) || !GF::ReadByte(in, kind) ||
        !GF::ReadWString(in, descript->displayName) || !GF::ReadString(in, descript->soundName))
        return {};
    // The byte is read unsigned and taken as signed, so 255 becomes -1: like any value but 0, a
    // device rather than an ingredient store.
    descript->deviceKind = static_cast<int8_t>(kind);
    GF::THolder<CMask> mask(new CMask());
    if (!mask->Read(in))
        return {};
    descript->mask = mask;
    return descript;
}

bool ReadObjectDescripts(GF::CInputStream& in, const char* fileName, std::vector<GF::THolder<CObjectDescript>>& out,
                         std::string* why)
{
    // Cleared first and filled only by the final move, so every refusal leaves `out` empty.
    out.clear();
    const auto refuse = [&](const std::string& reason) {
        GF::EngineLog("Object file %s: %s", fileName, reason.c_str());
        if (why)
            *why = reason;
        return false;
    };
    int32_t count = 0;
    if (!GF::ReadInt32LE(in, count))
        return refuse("the data ends before the record count");
    const size_t remaining = in.Remaining();
    // Each record takes at least kMinRecordBytes (24), so with 240 bytes left at most 10 records
    // fit. A larger count is refused before the reserve below can allocate for it; a stream of
    // unknown length skips this bound.
    if (count < 0 || (remaining != GF::CInputStream::kUnknown && static_cast<size_t>(count) > remaining / kMinRecordBytes))
        return refuse("record count " + std::to_string(count) + " does not fit the data");
    std::vector<GF::THolder<CObjectDescript>> read;
    read.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        int32_t word = 0;
        GF::THolder<CObjectDescript> descript;
        // The record word is read and dropped; if it or the record fails, `descript` stays empty
        // and the whole file is refused.
        if (GF::ReadInt32LE(in, word))
            descript = ReadObjectDescript(in);
        if (!descript)
            return refuse("record " + std::to_string(i) + " of " + std::to_string(count) + " is damaged");
        read.push_back(std::move(descript));
    }
    out = std::move(read);
    return true;
}
