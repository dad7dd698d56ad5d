/*
 * Draws a textured rectangle as one engine quad that every draw call rewrites in place. The
 * constructor and SetTextureRect fix the texture coordinates as the pixel rectangle divided by the
 * texture's size. Each Render variant then writes the four corner positions and hands the quad to
 * the engine. Corners works out the scaled, optionally turned corners about the hot spot and is
 * shared by RenderEx, PlaceEx and GetBoundingBoxEx. Corners run top-left, top-right, bottom-right,
 * bottom-left throughout, which SetFlip relies on when it swaps texture coordinates.
 */
#include "framework/media/EngSprite.h"

#include <utility>

#include "framework/core/MathUtil.h"

namespace {

// The allocated size of a texture; 1 x 1 without one (coordinates are then
// the rectangle's pixel values). A stale handle reports 0 and counts as none.
void TextureSize(IEngine* engine, EngTexture tex, float* w, float* h)
{
    *w = 1.0f;
    *h = 1.0f;
    if (tex == 0 || engine == nullptr)
        return;
    const int tw = engine->Texture_GetWidth(tex, false);
    const int th = engine->Texture_GetHeight(tex, false);
    // Both sides must be positive; a zero or negative size from either call keeps 1 x 1, so the
    // coordinate divisions never divide by zero.
    if (tw > 0 && th > 0) {
        *w = static_cast<float>(tw);
        *h = static_cast<float>(th);
    }
}

}  // namespace

engSprite::engSprite(EngTexture tex, float x, float y, float w, float h)
    : m_tx(x), m_ty(y), m_width(w), m_height(h)
{
    // The texture size must be known before SetTexCoords divides by it.
    TextureSize(m_engine.Get(), tex, &m_texWidth, &m_texHeight);
    m_quad.tex = tex;
    // Colour multiplied with alpha blending, depth 0.5 and opaque white on every corner until
    // changed.
    m_quad.blend = BLEND_COLORMUL | BLEND_ALPHABLEND;
    for (EngineVertex& v : m_quad.v) {
        v.z = 0.5f;
        v.col = 0xFFFFFFFF;
    }
    SetTexCoords();
}

void engSprite::SetTexCoords()
{
    // Example: rectangle x 16, width 32 on a 256-wide texture gives u1 = 0.0625 and u2 = 0.1875.
    const float u1 = m_tx / m_texWidth;
    const float v1 = m_ty / m_texHeight;
    const float u2 = (m_tx + m_width) / m_texWidth;
    const float v2 = (m_ty + m_height) / m_texHeight;
    // Corner order top-left, top-right, bottom-right, bottom-left, the same order the Render
    // methods write positions in.
    m_quad.v[0].tx = u1;
    m_quad.v[0].ty = v1;
    m_quad.v[1].tx = u2;
    m_quad.v[1].ty = v1;
    m_quad.v[2].tx = u2;
    m_quad.v[2].ty = v2;
    m_quad.v[3].tx = u1;
    m_quad.v[3].ty = v2;
}

void engSprite::Draw()
{
    // Without an engine the quad is still updated but nothing is drawn.
    if (m_engine)
        m_engine->Gfx_RenderQuad(&m_quad);
}

void engSprite::Render(float x, float y)
{
    // The hot spot lands on (x, y): a 16 x 8 sprite with hot spot (8, 4) rendered at (100, 50)
    // spans 92 to 108 across and 46 to 54 down.
    const float left = x - m_hotX;
    const float top = y - m_hotY;
    const float right = x + m_width - m_hotX;
    const float bottom = y + m_height - m_hotY;
    m_quad.v[0].x = left;
    m_quad.v[0].y = top;
    m_quad.v[1].x = right;
    m_quad.v[1].y = top;
    m_quad.v[2].x = right;
    m_quad.v[2].y = bottom;
    m_quad.v[3].x = left;
    m_quad.v[3].y = bottom;
    Draw();
}

void engSprite::Corners(float x, float y, float rot, float hscale, float vscale, Turn& turn, float out[4][2]) const
{
    // Corners are taken relative to the hot spot and scaled first, so turning happens about the
    // hot spot and scaling grows from it.
    const float left = -m_hotX * hscale;
    const float top = -m_hotY * vscale;
    const float right = (m_width - m_hotX) * hscale;
    const float bottom = (m_height - m_hotY) * vscale;
    const float local[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    if (rot != 0.0f) {
        // A turn of 0 is never kept (the branch below takes it), so a new
        // Turn computes on its first use; a NaN angle computes every time.
        if (!(turn.rot == rot)) {
            turn.rot = rot;
            turn.c = CosF(rot);
            turn.s = SinF(rot);
        }
        // A plain rotation by (c, s): at rot = pi/2 (c about 0, s about 1) the local corner (10,
        // 0) lands at about (x, y + 10).
        const float c = turn.c;
        const float s = turn.s;
        for (int i = 0; i < 4; ++i) {
            const float a = local[i][0];
            const float b = local[i][1];
            out[i][0] = a * c - b * s + x;
            out[i][1] = a * s + b * c + y;
        }
    } else {
        // A zero angle needs no sine or cosine and leaves `turn` untouched.
        for (int i = 0; i < 4; ++i) {
            out[i][0] = local[i][0] + x;
            out[i][1] = local[i][1] + y;
        }
    }
}

void engSprite::RenderEx(float x, float y, float rot, float hscale, float vscale)
{
    // A fresh Turn on every call, so any nonzero angle has its cosine and sine computed each time.
    Turn turn;
    RenderEx(x, y, rot, hscale, vscale, turn);
}

void engSprite::RenderEx(float x, float y, float rot, float hscale, float vscale, Turn& turn)
{
    // Only exactly 0 means the same scale both ways; any other value, negative included, is used
    // as given.
    if (vscale == 0.0f)
        vscale = hscale;
    float corners[4][2];
    Corners(x, y, rot, hscale, vscale, turn, corners);
    for (int i = 0; i < 4; ++i) {
        m_quad.v[i].x = corners[i][0];
        m_quad.v[i].y = corners[i][1];
    }
    Draw();
}

bool engSprite::PlaceEx(float x, float y, float rot, float hscale, float vscale, EngineQuad& out) const
{
    if (vscale == 0.0f)
        vscale = hscale;
    float corners[4][2];
    Turn turn;
    Corners(x, y, rot, hscale, vscale, turn, corners);
    // Takes colour, depth, texture, blend and texture coordinates from the sprite's own quad and
    // overwrites only the positions; the sprite itself is not changed.
    out = m_quad;
    for (int i = 0; i < 4; ++i) {
        out.v[i].x = corners[i][0];
        out.v[i].y = corners[i][1];
    }
    // The quad is filled either way; the result only tells whether an engine exists to draw it.
    return static_cast<bool>(m_engine);
}

void engSprite::RenderStretch(float x1, float y1, float x2, float y2)
{
    // Positions only: the texture coordinates keep their rectangle and flips, stretched over the
    // given corners.
    m_quad.v[0].x = x1;
    m_quad.v[0].y = y1;
    m_quad.v[1].x = x2;
    m_quad.v[1].y = y1;
    m_quad.v[2].x = x2;
    m_quad.v[2].y = y2;
    m_quad.v[3].x = x1;
    m_quad.v[3].y = y2;
    Draw();
}

void engSprite::Render4V(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3)
{
    // Corner i takes (xi, yi), in the order the texture coordinates were set.
    m_quad.v[0].x = x0;
    m_quad.v[0].y = y0;
    m_quad.v[1].x = x1;
    m_quad.v[1].y = y1;
    m_quad.v[2].x = x2;
    m_quad.v[2].y = y2;
    m_quad.v[3].x = x3;
    m_quad.v[3].y = y3;
    Draw();
}

engRect* engSprite::GetBoundingBoxEx(float x, float y, float rot, float hscale, float vscale,
                                     engRect* rect) const
{
    float corners[4][2];
    Turn turn;
    // Unlike RenderEx, a vscale of 0 is passed straight through, so with no turn the box has zero
    // height.
    Corners(x, y, rot, hscale, vscale, turn, corners);
    rect->Clear();
    for (const auto& corner : corners)
        rect->Encapsulate(corner[0], corner[1]);
    return rect;
}

void engSprite::SetTexture(EngTexture tex)
{
    float tw;
    float th;
    // Measured with the sprite's engine; a missing or stale texture measures 1 x 1.
    TextureSize(m_engine.Get(), tex, &tw, &th);
    m_quad.tex = tex;
    if (tw != m_texWidth || th != m_texHeight) {
        // Keep the same pixels selected on a texture of another size.
        const float su = m_texWidth / tw;
        const float sv = m_texHeight / th;
        for (EngineVertex& v : m_quad.v) {
            v.tx *= su;
            v.ty *= sv;
        }
        m_texWidth = tw;
        m_texHeight = th;
    }
}

void engSprite::SetTextureRect(float x, float y, float w, float h)
{
    m_tx = x;
    m_ty = y;
    m_width = w;
    m_height = h;
    // Recomputed from pixels and the current texture size, which drops any flip the old
    // coordinates carried.
    SetTexCoords();
    // The new coordinates are unflipped; flip them again as the flags say.
    const bool flipX = std::exchange(m_flipX, false);
    const bool flipY = std::exchange(m_flipY, false);
    SetFlip(flipX, flipY);
}

void engSprite::GetTextureRect(float* x, float* y, float* w, float* h) const
{
    *x = m_tx;
    *y = m_ty;
    *w = m_width;
    *h = m_height;
}

void engSprite::SetColor(uint32_t col, int i)
{
    // -1 sets every corner; any index outside 0 to 3 is ignored.
    if (i == -1) {
        for (EngineVertex& v : m_quad.v)
            v.col = col;
    } else if (i >= 0 && i < 4) {
        m_quad.v[i].col = col;
    }
}

void engSprite::SetZ(float z, int i)
{
    // Same rule as SetColor: -1 for all corners, an index out of range ignored.
    if (i == -1) {
        for (EngineVertex& v : m_quad.v)
            v.z = z;
    } else if (i >= 0 && i < 4) {
        m_quad.v[i].z = z;
    }
}

void engSprite::SetFlip(bool bX, bool bY)
{
    auto swapUV = [this](int a, int b) {
        std::swap(m_quad.v[a].tx, m_quad.v[b].tx);
        std::swap(m_quad.v[a].ty, m_quad.v[b].ty);
    };
    // Flipping swaps coordinates between corners, so it happens only on a change; asking for the
    // current state again does nothing.
    if (bX != m_flipX) {
        // A horizontal flip swaps left and right: corner 0 with 1 on top, 3 with 2 below.
        swapUV(0, 1);
        swapUV(3, 2);
        m_flipX = !m_flipX;
    }
    if (bY != m_flipY) {
        // A vertical flip swaps top and bottom: corner 0 with 3, 1 with 2.
        swapUV(0, 3);
        swapUV(1, 2);
        m_flipY = !m_flipY;
    }
}
