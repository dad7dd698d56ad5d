#include "game/common/files/LevelFile.h"

#include <cmath>

#include "framework/core/DataEncoding.h"
#include "framework/core/EngineLog.h"
#include "game/common/files/RandomShuffle.h"

namespace {

// The smallest entries the counts can stand for: an empty name and the
// numbers after it. A count is checked against them before anything is
// allocated.
constexpr size_t kMinOrderBytes = 1 + 4 * 4;
constexpr size_t kMinObjectBytes = 1 + 7 * 4;

constexpr size_t kNoGroup = static_cast<size_t>(-1);

bool Refuse(const char* fileName, const char* what)
{
    GF::EngineLog("Level file %s: %s; the level is not loaded", fileName, what);
    return false;
}

bool FitsEntries(const GF::CInputStream& in, size_t count, size_t minBytes)
{
    const size_t remaining = in.Remaining();
    return remaining == GF::CInputStream::kUnknown || count <= remaining / minBytes;
}

bool ReadOrder(GF::CInputStream& in, OrderRecord& order)
{
    int32_t kind = 0;
    if (!(GF::ReadString(in, order.recipe) && GF::ReadInt32LE(in, order.patienceA) &&
          GF::ReadInt32LE(in, order.patienceB) && GF::ReadInt32LE(in, order.customer) && GF::ReadInt32LE(in, kind)))
        return false;
    order.kind = static_cast<OrderKind>(kind);
    return true;
}

bool ReadObject(GF::CInputStream& in, ObjectRecord& object)
{
    return GF::ReadString(in, object.name) && GF::ReadFloatLE(in, object.x) && GF::ReadFloatLE(in, object.y) &&
           GF::ReadFloatLE(in, object.angle) && GF::ReadFloatLE(in, object.scaleX) &&
           GF::ReadFloatLE(in, object.scaleY) && GF::ReadInt32LE(in, object.layer) &&
           GF::ReadFloatLE(in, object.alpha);
}

// Bounds of the numbers a level may hold, each far beyond what a kitchen
// uses: the level clock runs from a second to an hour, and coordinates stay
// within a wide margin around the 800 x 600 screen, so that the field's
// arithmetic on them stays finite and exact enough.
constexpr float kMinLevelTime = 1000.0f;
constexpr float kMaxLevelTime = 3'600'000.0f;
constexpr float kMaxCoordinate = 100'000.0f;
constexpr float kMaxScale = 100.0f;
constexpr float kMaxAngle = 1'000.0f;
constexpr float kMaxAlpha = 1'000.0f;
// Layers of the field's objects; the field adds small offsets to them.
constexpr int32_t kMaxLayer = 1'000'000;

bool Within(float value, float bound)
{
    return std::isfinite(value) && std::fabs(value) <= bound;
}

// The field maps points through the quad by dividing by its height and by
// the widths of its top and bottom edges.
bool FloorQuadUsable(const std::array<float, 8>& q)
{
    for (float v : q)
        if (!Within(v, kMaxCoordinate))
            return false;
    const float topWidth = q[2] - q[0];
    const float bottomWidth = q[6] - q[4];
    const float height = q[7] - q[1];
    return topWidth != 0.0f && bottomWidth != 0.0f && height != 0.0f;
}

bool ReadOrders(GF::CInputStream& in, const char* fileName, LevelData& level)
{
    int16_t count = 0;
    if (!GF::ReadInt16LE(in, count))
        return Refuse(fileName, "the data ends before the order count");
    if (count > 0 && !FitsEntries(in, static_cast<size_t>(count), kMinOrderBytes))
        return Refuse(fileName, "the order count exceeds the data");

    level.orders.clear();
    size_t group = kNoGroup;
    for (int16_t i = 0; i < count; ++i) {
        OrderRecord order;
        if (!ReadOrder(in, order))
            return Refuse(fileName, "the data ends inside an order");
        switch (order.kind) {
        case OrderKind::OpenGroup:
            // A second opening moves the group's start.
            group = level.orders.size();
            break;
        case OrderKind::CloseGroup:
            if (group != kNoGroup) {
                RandomShuffle(level.orders.begin() + static_cast<std::ptrdiff_t>(group), level.orders.end());
                group = kNoGroup;
            }
            break;
        case OrderKind::Special:
            level.hasSpecialOrder = true;
            level.orders.push_back(std::move(order));
            break;
        case OrderKind::Ordinary:
        case OrderKind::Silver:
        case OrderKind::Gold:
            level.orders.push_back(std::move(order));
            break;
        default:
            break;  // unknown kinds are dropped
        }
    }
    // A group left open runs to the end of the list.
    if (group != kNoGroup)
        RandomShuffle(level.orders.begin() + static_cast<std::ptrdiff_t>(group), level.orders.end());
    return true;
}

bool ReadObjects(GF::CInputStream& in, const char* fileName, LevelData& level)
{
    int16_t raw = 0;
    if (!GF::ReadInt16LE(in, raw))
        return Refuse(fileName, "the data ends before the object count");
    const auto count = static_cast<uint16_t>(raw);
    if (!FitsEntries(in, count, kMinObjectBytes))
        return Refuse(fileName, "the object count exceeds the data");
    level.objects.assign(count, ObjectRecord());
    for (ObjectRecord& object : level.objects) {
        if (!ReadObject(in, object))
            return Refuse(fileName, "the data ends inside an object");
        if (!Within(object.x, kMaxCoordinate) || !Within(object.y, kMaxCoordinate))
            return Refuse(fileName, "an object's position is not a number or out of range");
        if (!Within(object.angle, kMaxAngle))
            return Refuse(fileName, "an object's angle is not a number or out of range");
        if (!Within(object.scaleX, kMaxScale) || !Within(object.scaleY, kMaxScale))
            return Refuse(fileName, "an object's scale is not a number or out of range");
        if (!Within(object.alpha, kMaxAlpha))
            return Refuse(fileName, "an object's alpha is not a number or out of range");
        if (object.layer < -kMaxLayer || object.layer > kMaxLayer)
            return Refuse(fileName, "an object's layer is out of range");
    }
    return true;
}

}  // namespace

void SetLevelRestCell(LevelData& level)
{
    level.restColumn = 8;
    level.restRow = level.hasSpecialOrder ? 10 : 9;
}

bool ReadLevelData(GF::CInputStream& in, const char* fileName, LevelData& level)
{
    // Read into a copy so that a refused file leaves the record as it was.
    LevelData read;
    read.hasSpecialOrder = level.hasSpecialOrder;
    read.restColumn = level.restColumn;
    read.restRow = level.restRow;

    uint8_t ignored = 0;
    bool ok = GF::ReadString(in, read.name) && GF::ReadFloatLE(in, read.time) &&
              GF::ReadInt32LE(in, read.threshold1) && GF::ReadInt32LE(in, read.threshold2) &&
              GF::ReadInt32LE(in, read.threshold3);
    for (float& v : read.floorQuad)
        ok = ok && GF::ReadFloatLE(in, v);
    ok = ok && GF::ReadByte(in, ignored) && GF::ReadExact(in, read.floorBlock.data(), read.floorBlock.size());
    if (!ok)
        return Refuse(fileName, "the data ends inside the header");

    // Each of these would stop the level from ever ending or turn the
    // field's arithmetic into NaN.
    if (!std::isfinite(read.time) || read.time < kMinLevelTime || read.time > kMaxLevelTime)
        return Refuse(fileName, "the level time is not a number from one second to an hour");
    if (!(0 < read.threshold1 && read.threshold1 < read.threshold2 && read.threshold2 < read.threshold3))
        return Refuse(fileName, "the rank thresholds do not rise from above 0");
    if (!FloorQuadUsable(read.floorQuad))
        return Refuse(fileName, "the floor quad is out of range or has no width or height");

    if (!ReadOrders(in, fileName, read) || !ReadObjects(in, fileName, read))
        return false;

    level = std::move(read);
    return true;
}
