// A grid of textured quads whose nodes can be moved and tinted one by one;
// drawn as one engine quad per cell (the cooking book bends its pages with it).
// Cells can be left out by the way their corners turn on screen, so that a
// sheet folded over itself shows one texture on each side.
#pragma once

#include <vector>

#include "framework/core/EngineRef.h"
#include "platform/Engine.h"

class DistortionMesh {
public:
    // Where a displacement is measured from.
    enum { DISP_NODE = 0, DISP_TOPLEFT = 1, DISP_CENTER = 2 };
    // Which cells Render leaves out: none, those whose corners (top-left,
    // top-right, bottom-right, bottom-left) run clockwise on screen (y
    // down; an unbent grid), or those that run counter-clockwise (cells
    // turned over).
    enum { CULL_NONE = 0, CULL_CW = 1, CULL_CCW = 2 };

    DistortionMesh(int columns, int rows);

    void Render(float x, float y);
    void Clear(uint32_t color = 0xFFFFFFFF, float z = 0.5f);

    void SetTexture(EngTexture tex) { m_quad.tex = tex; }
    void SetTextureRect(float x, float y, float w, float h);
    void SetBlendMode(int blend) { m_quad.blend = blend; }
    void SetCullMode(int mode) { m_cull = mode; }
    int GetCullMode() const { return m_cull; }
    void SetZ(int col, int row, float z);
    void SetColor(int col, int row, uint32_t color);
    void SetDisplacement(int col, int row, float dx, float dy, int ref);

    EngTexture GetTexture() const { return m_quad.tex; }
    void GetTextureRect(float* x, float* y, float* w, float* h) const;
    int GetBlendMode() const { return m_quad.blend; }
    float GetZ(int col, int row) const;
    uint32_t GetColor(int col, int row) const;
    void GetDisplacement(int col, int row, float* dx, float* dy, int ref) const;
    int GetRows() const { return m_rows; }
    int GetCols() const { return m_cols; }

private:
    const EngineVertex* Node(int col, int row) const;
    EngineVertex* Node(int col, int row);

    GF::CEngineRef m_engine;
    std::vector<EngineVertex> m_nodes;  // row by row
    int m_rows = 0;
    int m_cols = 0;
    float m_cellw = 0.0f;
    float m_cellh = 0.0f;
    float m_tx = 0.0f, m_ty = 0.0f, m_width = 0.0f, m_height = 0.0f;
    EngineQuad m_quad{};
    int m_cull = CULL_NONE;
};
