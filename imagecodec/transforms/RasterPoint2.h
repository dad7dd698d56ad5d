// A single-precision point of the image library's geometry.
#pragma once

class CRasterPoint2 {
public:
    CRasterPoint2() = default;
    CRasterPoint2(float x_, float y_) : x(x_), y(y_) {}
    CRasterPoint2(const CRasterPoint2&) = default;
    CRasterPoint2& operator=(const CRasterPoint2&) = default;

    // Euclidean distance, in single precision.
    float Distance(float x_, float y_) const;
    float Distance(const CRasterPoint2& p) const;

    float x = 0;
    float y = 0;
};
