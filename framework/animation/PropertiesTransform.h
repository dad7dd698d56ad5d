// CPropertiesTransform: the placement record of one node of the on-screen tree
// (position, layer, rotation with its sine and cosine, alpha, scale, changed
// bits and the rules of how much of the parent's placement a child takes over).
#pragma once

#include <cstdint>

#include "framework/core/Point.h"

namespace GF {
class IPropertiesTransform;
}

class CPropertiesTransform {
public:
    // Bits of `changed`.
    enum : uint8_t {
        ChangedPosition = 1,
        ChangedScale = 4,
        ChangedLayer = 8,
        ChangedAngle = 16,
        ChangedAlpha = 32,
        ChangedAll = 0xFF,
    };

    float x = 0.0f;
    float y = 0.0f;
    int32_t layer = 0;
    float sin = 0.0f;
    float cos = 1.0f;
    float alpha = 1.0f;
    float angle = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    uint8_t changed = 0;
    float scaleInheritance = 1.0f;
    // Inheritance switches; the unnamed ones are carried but read by nothing.
    bool inheritReserved0 = true;
    bool inheritReserved1 = true;
    bool inheritPosition = true;
    bool inheritReserved2 = true;
    bool inheritRotation = true;
    bool inheritScale = true;

    // Sets the angle together with its sine and cosine (single precision).
    void SetAngle(float radians);

    // Turns `child` (local) into the absolute record under `parent` (absolute).
    static void Compose(CPropertiesTransform& child, const CPropertiesTransform& parent);
    // Turns `absolute` into the local record that Compose(…, parent) maps back to it.
    static void Inverse(CPropertiesTransform& absolute, const CPropertiesTransform& parent);
    // Copies position, layer, alpha, angle and scale from the source's tracks,
    // setting `changed` from their changed flags.
    static void FromProperties(CPropertiesTransform& record, const GF::IPropertiesTransform& source);
    // The point (px, py) in the record's unrotated, unscaled local coordinates.
    static GF::TPoint<float> ToLocal(const CPropertiesTransform& record, float px, float py);
};
