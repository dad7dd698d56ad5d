// The cursor position of the current frame in virtual-screen units, written
// once per frame by the frame callback before any update.
#pragma once

#include "framework/core/Point.h"
#include "framework/core/RefCount.h"

namespace GF {

class CMouse : public CRefCount {
public:
    // Stores the position; the int coordinates are truncated toward zero.
    void SetPosition(float x, float y);

    int GetX() const { return m_x; }
    int GetY() const { return m_y; }
    float GetFloatX() const { return m_fx; }
    float GetFloatY() const { return m_fy; }
    TPoint<int> GetPoint() const { return {m_x, m_y}; }
    TPoint<float> GetFloatPoint() const { return {m_fx, m_fy}; }

private:
    int m_x = 0;
    int m_y = 0;
    float m_fx = 0.0f;
    float m_fy = 0.0f;
};

}  // namespace GF
