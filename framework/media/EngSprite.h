// engSprite: a textured rectangle drawn as one engine quad, with a hot spot
// (the point it is placed and turned by), flips, per-corner colour and depth.
#pragma once

#include "framework/core/EngRect.h"
#include "framework/core/EngineRef.h"
#include "platform/Engine.h"

class engSprite {
public:
    engSprite(EngTexture tex, float x, float y, float w, float h);

    void Render(float x, float y);
    // Turns by rot radians about the hot spot and scales by hscale, vscale
    // (a vscale of 0 means hscale).
    void RenderEx(float x, float y, float rot, float hscale = 1.0f, float vscale = 0.0f);
    // The cosine and sine of the last angle a sprite was turned by, kept by
    // whoever turns it: a drawable that holds its angle from frame to frame
    // computes them once, not per frame. The values are those RenderEx
    // computes, so the quad is the same.
    struct Turn {
        float rot = 0.0f;
        float c = 1.0f;
        float s = 0.0f;
    };
    // RenderEx with the cosine and sine taken from `turn` while `rot` is
    // the angle it holds them for (else computed and kept there).
    void RenderEx(float x, float y, float rot, float hscale, float vscale, Turn& turn);
    // The quad RenderEx would draw, into `out`, without drawing it; false
    // when the sprite has no engine to draw with (RenderEx draws nothing).
    bool PlaceEx(float x, float y, float rot, float hscale, float vscale, EngineQuad& out) const;
    void RenderStretch(float x1, float y1, float x2, float y2);
    void Render4V(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3);

    void SetTexture(EngTexture tex);
    void SetTextureRect(float x, float y, float w, float h);
    void SetColor(uint32_t col, int i = -1);
    void SetZ(float z, int i = -1);
    void SetBlendMode(int blend) { m_quad.blend = blend; }
    void SetHotSpot(float x, float y)
    {
        m_hotX = x;
        m_hotY = y;
    }
    void SetFlip(bool bX, bool bY);

    EngTexture GetTexture() const { return m_quad.tex; }
    void GetTextureRect(float* x, float* y, float* w, float* h) const;
    uint32_t GetColor(int i = 0) const { return m_quad.v[i & 3].col; }
    float GetZ(int i = 0) const { return m_quad.v[i & 3].z; }
    int GetBlendMode() const { return m_quad.blend; }
    void GetHotSpot(float* x, float* y) const
    {
        *x = m_hotX;
        *y = m_hotY;
    }
    void GetFlip(bool* bX, bool* bY) const
    {
        *bX = m_flipX;
        *bY = m_flipY;
    }
    float GetWidth() const { return m_width; }
    float GetHeight() const { return m_height; }
    // The rectangle around the corners RenderEx would draw (a vscale of 0 is
    // taken as it is here).
    engRect* GetBoundingBoxEx(float x, float y, float rot, float hscale, float vscale, engRect* rect) const;

    const EngineQuad& Quad() const { return m_quad; }
    // The engine the sprite draws with (null: none).
    IEngine* Engine() const { return m_engine.Get(); }

private:
    void Corners(float x, float y, float rot, float hscale, float vscale, Turn& turn, float out[4][2]) const;
    void SetTexCoords();
    void Draw();

    GF::CEngineRef m_engine;
    EngineQuad m_quad{};
    float m_tx = 0.0f, m_ty = 0.0f, m_width = 0.0f, m_height = 0.0f;
    float m_texWidth = 1.0f, m_texHeight = 1.0f;
    float m_hotX = 0.0f, m_hotY = 0.0f;
    bool m_flipX = false;
    bool m_flipY = false;
};
