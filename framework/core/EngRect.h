// A float rectangle x1, y1 .. x2, y2 that can grow point by point from an
// empty ("clean") state; used for bounding boxes.
#pragma once

struct engRect {
    float x1 = 0.0f;
    float y1 = 0.0f;
    float x2 = 0.0f;
    float y2 = 0.0f;
    bool bClean = true;

    constexpr engRect() = default;
    constexpr engRect(float px1, float py1, float px2, float py2) : x1(px1), y1(py1), x2(px2), y2(py2), bClean(false) {}

    void Clear() { bClean = true; }
    // A clean rectangle becomes the point; otherwise each edge grows to it.
    void Encapsulate(float x, float y);
    // Left and top edges inside, right and bottom edges outside.
    bool TestPoint(float x, float y) const { return x >= x1 && x < x2 && y >= y1 && y < y2; }
    bool Intersect(const engRect& r) const;
};
