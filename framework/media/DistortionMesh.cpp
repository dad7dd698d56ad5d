/*
 * A grid of vertices, stored row by row and drawn as one engine quad per cell. SetTextureRect lays
 * the nodes out evenly and sets their texture coordinates and the cell size. Until it runs, the
 * cell size is 0, which Clear, the displacement calls and Render all use. Render copies each
 * cell's corners into one reused quad, offsets them and submits it.
 */
#include "framework/media/DistortionMesh.h"

#include <algorithm>

DistortionMesh::DistortionMesh(int columns, int rows)
    : m_rows(std::max(rows, 0)), m_cols(std::max(columns, 0))
{
    // Nodes start at the origin with color 0xFFFFFFFF and depth 0.5.
    m_nodes.assign(static_cast<size_t>(m_rows) * static_cast<size_t>(m_cols),
                   EngineVertex{0.0f, 0.0f, 0.5f, 0xFFFFFFFF, 0.0f, 0.0f});
    m_quad.tex = 0;
    m_quad.blend = BLEND_ALPHABLEND | BLEND_ZWRITE;
}

const EngineVertex* DistortionMesh::Node(int col, int row) const
{
    // An out-of-range node gives null, which every per-node setter and getter checks.
    if (col < 0 || row < 0 || col >= m_cols || row >= m_rows)
        return nullptr;
    return &m_nodes[static_cast<size_t>(row) * m_cols + col];
}

EngineVertex* DistortionMesh::Node(int col, int row)
{
    return const_cast<EngineVertex*>(static_cast<const DistortionMesh*>(this)->Node(col, row));
}

void DistortionMesh::SetTextureRect(float x, float y, float w, float h)
{
    m_tx = x;
    m_ty = y;
    m_width = w;
    m_height = h;

    // Texture coordinates are fractions of the texture's size, or of the rectangle itself when
    // there is no texture.
    float texw = w;
    float texh = h;
    if (m_quad.tex != 0 && m_engine) {
        // A stale handle reports size 0; fall back to the rectangle then.
        const int tw = m_engine->Texture_GetWidth(m_quad.tex, false);
        const int th = m_engine->Texture_GetHeight(m_quad.tex, false);
        if (tw > 0 && th > 0) {
            texw = static_cast<float>(tw);
            texh = static_cast<float>(th);
        }
    }

    // A grid of one column or row has no cells; keep its nodes finite.
    m_cellw = m_cols > 1 ? w / static_cast<float>(m_cols - 1) : 0.0f;
    m_cellh = m_rows > 1 ? h / static_cast<float>(m_rows - 1) : 0.0f;

    for (int j = 0; j < m_rows; ++j) {
        for (int i = 0; i < m_cols; ++i) {
            EngineVertex& v = *Node(i, j);
            // Example: w 200 over 3 columns gives cells of 100; with x 28 on a 256-wide texture,
            // node 1 gets tx (100 + 28) / 256 = 0.5. Positions are reset too, undoing
            // displacements, while colors and depths stay.
            v.tx = (static_cast<float>(i) * m_cellw + x) / texw;
            v.ty = (static_cast<float>(j) * m_cellh + y) / texh;
            v.x = static_cast<float>(i) * m_cellw;
            v.y = static_cast<float>(j) * m_cellh;
        }
    }
}

void DistortionMesh::GetTextureRect(float* x, float* y, float* w, float* h) const
{
    *x = m_tx;
    *y = m_ty;
    *w = m_width;
    *h = m_height;
}

void DistortionMesh::Clear(uint32_t color, float z)
{
    // Resets positions, colors and depths but keeps the texture coordinates.
    for (int j = 0; j < m_rows; ++j) {
        for (int i = 0; i < m_cols; ++i) {
            EngineVertex& v = *Node(i, j);
            v.x = static_cast<float>(i) * m_cellw;
            v.y = static_cast<float>(j) * m_cellh;
            v.col = color;
            v.z = z;
        }
    }
}

void DistortionMesh::Render(float x, float y)
{
    if (!m_engine)
        return;
    // A grid with fewer than 2 nodes in either direction has no cells and draws nothing.
    for (int j = 0; j < m_rows - 1; ++j) {
        for (int i = 0; i < m_cols - 1; ++i) {
            const size_t n = static_cast<size_t>(j) * m_cols + i;
            // The corners run top-left, top-right, bottom-right, bottom-left of the cell.
            const size_t corners[4] = {n, n + 1, n + m_cols + 1, n + m_cols};
            for (int k = 0; k < 4; ++k) {
                m_quad.v[k] = m_nodes[corners[k]];
                m_quad.v[k].x += x;
                m_quad.v[k].y += y;
            }
            if (m_cull != CULL_NONE) {
                // Twice the signed area: positive when the corners run
                // clockwise on a screen whose y axis points down.
                float area = 0.0f;
                // Example: an unbent cell (0,0), (100,0), (100,100), (0,100) sums 0 + 10000 +
                // 10000 + 0 = 20000, so CULL_CW leaves it out.
                for (int k = 0; k < 4; ++k) {
                    const EngineVertex& a = m_quad.v[k];
                    const EngineVertex& b = m_quad.v[(k + 1) % 4];
                    area += a.x * b.y - b.x * a.y;
                }
                if ((m_cull == CULL_CW && area > 0.0f) || (m_cull == CULL_CCW && area < 0.0f))
                    continue;
            }
            m_engine->Gfx_RenderQuad(&m_quad);
        }
    }
}

void DistortionMesh::SetZ(int col, int row, float z)
{
    if (EngineVertex* v = Node(col, row))
        v->z = z;
}

void DistortionMesh::SetColor(int col, int row, uint32_t color)
{
    if (EngineVertex* v = Node(col, row))
        v->col = color;
}

float DistortionMesh::GetZ(int col, int row) const
{
    const EngineVertex* v = Node(col, row);
    return v != nullptr ? v->z : 0.0f;
}

uint32_t DistortionMesh::GetColor(int col, int row) const
{
    const EngineVertex* v = Node(col, row);
    return v != nullptr ? v->col : 0;
}

void DistortionMesh::SetDisplacement(int col, int row, float dx, float dy, int ref)
{
    EngineVertex* v = Node(col, row);
    if (v == nullptr)
        return;
    // DISP_NODE measures from the node's rest place, DISP_CENTER from the grid's center, and any
    // other value, DISP_TOPLEFT included, from the top-left. Example: on a 3 by 3 grid of
    // 100-pixel cells, (10, 0) from the center puts the node at (110, 100).
    switch (ref) {
    case DISP_NODE:
        dx += static_cast<float>(col) * m_cellw;
        dy += static_cast<float>(row) * m_cellh;
        break;
    case DISP_CENTER:
        dx += static_cast<float>(m_cols - 1) * m_cellw / 2.0f;
        dy += static_cast<float>(m_rows - 1) * m_cellh / 2.0f;
        break;
    default:
        break;
    }
    v->x = dx;
    v->y = dy;
}

void DistortionMesh::GetDisplacement(int col, int row, float* dx, float* dy, int ref) const
{
    const EngineVertex* v = Node(col, row);
    // An out-of-range node leaves both outputs as they were.
    if (v == nullptr)
        return;
    float x = v->x;
    float y = v->y;
    switch (ref) {
    case DISP_NODE:
        x -= static_cast<float>(col) * m_cellw;
        y -= static_cast<float>(row) * m_cellh;
        break;
    case DISP_CENTER:
        x -= static_cast<float>(m_cols - 1) * m_cellw / 2.0f;
        y -= static_cast<float>(m_rows - 1) * m_cellh / 2.0f;
        break;
    default:
        break;
    }
    *dx = x;
    *dy = y;
}
