/*
 * Captures two page objects into the front and back textures of one sheet and draws that sheet as
 * a folding distortion mesh. CaptureTextures looks up the mask textures in the resource cache, and
 * CaptureWithMasks draws each given page into a render target, copies it into the side's texture
 * with the mask's alpha, and mirrors the back. Render lays the mesh nodes over the fold for a
 * progress, and Draw shows the front and back in two culled passes. Nothing is drawn until a
 * capture succeeds and sets m_ready, and Draw uses the progress kept by the last Render.
 */
#include "game/flow/book/PaperEffect.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "framework/animation/SubstitutedContainer.h"
#include "framework/core/EngineLog.h"
#include "framework/resources/ResourceCache.h"
#include "game/common/effects/SceneDrawable.h"

namespace {

using DrawablePtr = GF::TSmartIPtr<GF::IDrawable, GF::IID_DRAWABLE>;
using ContainerPtr = GF::TSmartIPtr<GF::ISubstitutedContainer, GF::IID_SUBSTITUTED_CONTAINER>;

// Every drawable of a page: its own parts and, through the parts that hold
// other objects, the parts of those objects, each with its transform
// brought up to date.
void CollectDrawables(const GF::TAnimationPtr& animation, std::vector<DrawablePtr>& out, int depth)
{
    // Objects hold objects only a few levels deep; a loop of containers
    // must not run away.
    if (!animation || depth > 16)
        return;
    // The page is drawn outside any scene, so its transforms must be brought up to date here
    // before its parts are drawn.
    animation->UpdateTransform();
    const int count = animation->ChildCount();
    for (int i = 0; i < count; ++i) {
        DrawablePtr child = animation->ChildByIndex(i);
        if (!child)
            continue;
        out.push_back(child);
        const ContainerPtr container(child.Get());
        if (!container)
            continue;
        // Substituted animations are read by index until the first null one.
        for (int k = 0;; ++k) {
            const GF::THolder<GF::IAnimation> substitute = container->GetSubstAnimation(k);
            if (!substitute)
                break;
            CollectDrawables(GF::TAnimationPtr(substitute.Get()), out, depth + 1);
        }
    }
}

// Draws a page's visible drawables in layer order, as the scene would.
void DrawPage(const GF::TAnimationPtr& page)
{
    std::vector<DrawablePtr> drawables;
    CollectDrawables(page, drawables, 0);
    // A stable sort keeps drawables of the same layer in the order they were collected, so parents
    // come before the parts of their substitutes.
    std::stable_sort(drawables.begin(), drawables.end(),
                     [](const DrawablePtr& a, const DrawablePtr& b) { return a->GetLayer() < b->GetLayer(); });
    for (const DrawablePtr& drawable : drawables) {
        if (drawable->IsVisible())
            drawable->Draw();
    }
}

uint32_t Grey(float shade)
{
    // For example, shade 0.5 gives 127.5, truncated to level 127, which is copied into all three
    // colour channels with full alpha.
    const auto level = static_cast<uint32_t>(std::clamp(shade, 0.0f, 1.0f) * 255.0f);
    return 0xFF000000u | level << 16 | level << 8 | level;
}

}  // namespace

GF::THolder<CPaperEffect> CPaperEffect::Create(float angle, float foldFrom, float foldTo, const GF::TRect<int>& rect)
{
    return GF::THolder<CPaperEffect>(new CPaperEffect(angle, foldFrom, foldTo, rect));
}

// The sines and cosines are computed once here, so Render only combines them.
CPaperEffect::CPaperEffect(float angle, float foldFrom, float foldTo, const GF::TRect<int>& rect)
    : m_rect(rect),
      m_sin(std::sin(angle)),
      m_cos(std::cos(angle)),
      m_sinFrom(std::sin(foldFrom)),
      m_cosFrom(std::cos(foldFrom)),
      m_sinTo(std::sin(foldTo)),
      m_cosTo(std::cos(foldTo))
{
}

CPaperEffect::~CPaperEffect()
{
    // Textures are freed only through an engine reference; a zero handle means the side was never
    // created.
    if (m_engine) {
        if (m_front != 0)
            m_engine->Texture_Free(m_front);
        if (m_back != 0)
            m_engine->Texture_Free(m_back);
    }
}

bool CPaperEffect::QueryInterface(const int& id, void** out)
{
    switch (id) {
    case GF::IID_BASE:
        // The cast through IDrawable picks one IBase path for the interface pointer.
        return GF::ProvideInterface<GF::IBase>(static_cast<GF::IDrawable*>(this), out);
    case GF::IID_DRAWABLE:
        return GF::ProvideInterface<GF::IDrawable>(this, out);
    default:
        *out = nullptr;
        return false;
    }
}

bool CPaperEffect::EnsureTexture(EngTexture& texture, int side)
{
    // An existing texture is reused, and the next capture simply overwrites its pixels.
    if (texture != 0)
        return true;
    if (m_engine)
        texture = m_engine->Texture_Create(kTextureSize, kTextureSize);
    if (texture == 0) {
        GF::EngineLog("CPaperEffect:[ERR]texture %d not created", side);
        return false;
    }
    GF::EngineLog("CPaperEffect:texture %d create", side);
    return true;
}

bool CPaperEffect::CaptureTextures(const GF::TAnimationPtr& rightPage, const GF::TAnimationPtr& leftPage,
                                   int rightMask, int leftMask)
{
    const GF::THolder<GF::Eng::CResourceCache> cache = GF::Eng::CResourceCache::Instance();
    // A mask is looked up only for a side that has a page; 0 marks an unused side, which the loop
    // skips.
    const EngTexture right = rightPage ? cache->GetTexture(rightMask) : 0;
    const EngTexture left = leftPage ? cache->GetTexture(leftMask) : 0;
    return CaptureWithMasks(rightPage, leftPage, right, left);
}

bool CPaperEffect::CaptureWithMasks(const GF::TAnimationPtr& rightPage, const GF::TAnimationPtr& leftPage,
                                    EngTexture rightMask, EngTexture leftMask)
{
    m_ready = false;
    struct Side {
        const GF::TAnimationPtr& page;
        EngTexture mask;
        EngTexture& texture;
        int number;
        bool mirrored;
    };
    // The back is seen through the sheet: its page is mirrored.
    for (const Side& side :
         {Side{rightPage, rightMask, m_front, 1, false}, Side{leftPage, leftMask, m_back, 2, true}}) {
        // A side without a page keeps whatever its texture held before.
        if (!side.page)
            continue;
        if (!EnsureTexture(side.texture, side.number))
            return false;
        const GF::TRect<int> bounds = side.page->GetBoundingRect();
        // The size comes from the last side drawn, so when both pages are given the left page's
        // bounds win.
        m_pageWidth = bounds.right - bounds.left;
        m_pageHeight = bounds.bottom - bounds.top;
        // Update is called with no elapsed time, which refreshes the page's state before it is
        // drawn.
        side.page->Update(0.0f);
        GF::EngineLog("CPaperEffect:ctart writing texture %d", side.number);
        if (!RenderPageToTexture(side.mask, side.texture, side.page, side.mirrored)) {
            GF::EngineLog("CPaperEffect:[ERR]writing texture %d error", side.number);
            return false;
        }
        GF::EngineLog("CPaperEffect:end writing texture %d", side.number);
    }
    // This fails only when neither side has ever been captured, counting earlier captures too.
    if (m_front == 0 && m_back == 0) {
        GF::EngineLog("CPaperEffect:[ERR]not texture loading");
        return false;
    }
    m_mesh.SetTexture(m_front != 0 ? m_front : m_back);
    // Only the page's own pixels of the 512 × 512 texture are mapped onto the mesh.
    m_mesh.SetTextureRect(0.0f, 0.0f, static_cast<float>(m_pageWidth), static_cast<float>(m_pageHeight));
    m_mesh.SetBlendMode(BLEND_ALPHABLEND | BLEND_ZWRITE);
    m_mesh.Clear(0xFFFFFFFF, 0.5f);
    m_ready = true;
    return true;
}

bool CPaperEffect::RenderPageToTexture(EngTexture mask, EngTexture destination, const GF::TAnimationPtr& page,
                                       bool mirrored)
{
    if (!m_engine)
        return false;
    const int width = m_engine->Texture_GetWidth(destination, false);
    const int height = m_engine->Texture_GetHeight(destination, false);
    // The mask is read with the destination's row width, so its size must match exactly.
    if (width != m_engine->Texture_GetWidth(mask, false) || height != m_engine->Texture_GetHeight(mask, false)) {
        GF::EngineLog("CPaperEffect:[ERR]mask size is wrong");
        return false;
    }
    if (width == 0 || height == 0) {
        GF::EngineLog("CPaperEffect:[ERR]texture is null size");
        return false;
    }
    // The target is always kTextureSize square, whatever the destination's size.
    const EngTarget target = m_engine->Target_Create(kTextureSize, kTextureSize, false);
    if (target == 0) {
        GF::EngineLog("CPaperEffect:[ERR]render target not created");
        return false;
    }
    GF::EngineLog("render target create");

    bool ok = false;
    // Every failure path leaves ok false and still reaches Target_Free.
    if (!m_engine->Gfx_BeginScene(target)) {
        GF::EngineLog("CPaperEffect:[ERR]render target scene not begun");
    } else {
        DrawPage(page);
        m_engine->Gfx_EndScene();
        const EngTexture drawn = m_engine->Target_GetTexture(target);
        if (drawn == 0) {
            GF::EngineLog("CPaperEffect:[ERR]render target texture not created");
        } else if (const uint32_t* source = m_engine->Texture_Lock(drawn, true, 0, 0, 0, 0); source == nullptr) {
            GF::EngineLog("CPaperEffect:[ERR]render target not locked");
        } else {
            const uint32_t* alpha = m_engine->Texture_Lock(mask, true, 0, 0, 0, 0);
            // The destination is locked only after the mask lock succeeds; the unlocks below
            // release exactly the locks that were taken.
            uint32_t* out = alpha != nullptr ? m_engine->Texture_Lock(destination, false, 0, 0, 0, 0) : nullptr;
            if (out == nullptr) {
                GF::EngineLog("CPaperEffect:[ERR]texture or(and) not mask Texture_Lock");
            } else {
                // Rows of each texture lie its own allocated width apart.
                const int sourceStride = m_engine->Texture_GetWidth(drawn, false);
                // Rows and columns are capped to the smaller texture, so reads stay inside the
                // drawn texture.
                const int rows = std::min(height, m_engine->Texture_GetHeight(drawn, false));
                const int columns = std::min(width, sourceStride);
                // A mirrored page turns about the middle of its columns 1 ..
                // page width, where the page was laid out.
                const int turn = std::clamp(m_pageWidth + 1, 0, columns - 1);
                for (int y = 0; y < rows; ++y) {
                    const uint32_t* from = source + static_cast<size_t>(y) * sourceStride;
                    const uint32_t* cut = alpha + static_cast<size_t>(y) * width;
                    uint32_t* to = out + static_cast<size_t>(y) * width;
                    for (int x = 0; x < columns; ++x) {
                        const int read = mirrored && x >= 1 && x < turn ? turn - x : x;
                        // The colour comes from the rendered page and the alpha from the mask.
                        to[x] = (from[read] & 0x00FFFFFFu) | (cut[x] & 0xFF000000u);
                    }
                }
                ok = true;
                m_engine->Texture_Unlock(destination);
            }
            if (alpha != nullptr)
                m_engine->Texture_Unlock(mask);
            m_engine->Texture_Unlock(drawn);
        }
    }
    m_engine->Target_Free(target);
    return ok;
}

bool CPaperEffect::Render(float progress)
{
    m_progress = progress;
    const float p = progress;
    const float w = static_cast<float>(m_rect.right - m_rect.left);
    const float h = static_cast<float>(m_rect.bottom - m_rect.top);
    const float hw = w * 0.5f;
    const float hh = h * 0.5f;

    // The fold normal is blended linearly between the two fold angles and then normalised; a zero
    // length falls back to the x axis.
    float nx = (1.0f - p) * m_sinFrom + p * m_sinTo;
    float ny = (1.0f - p) * m_cosFrom + p * m_cosTo;
    const float length = std::sqrt(nx * nx + ny * ny);
    if (length > 0.0f) {
        nx /= length;
        ny /= length;
    } else {
        nx = 1.0f;
        ny = 0.0f;
    }
    // The fold line starts at the corner the normal points toward. At progress 0 every node lies
    // behind it, so the sheet stays flat; by progress 1 the line has moved a full sheet width back
    // along the normal.
    const float sx = nx >= 0.0f ? hw : -hw;
    const float sy = ny >= 0.0f ? hh : -hh;
    const float ox = sx - p * w * nx;
    const float oy = sy - p * w * ny;
    // The curl is shortened near the left edge and never exceeds kMaxCurl.
    const float curl = std::min(hw + ox, kMaxCurl);
    // The bulge of the curl shrinks as progress nears 1 and vanishes at 1.
    const float flatten = std::sqrt(std::max(1.0f - p, 0.0f));
    const float fold = ox * nx + oy * ny;

    for (int i = 0; i < kColumns; ++i) {
        for (int j = 0; j < kRows; ++j) {
            const float x = static_cast<float>(i) / static_cast<float>(kColumns - 1) * w - hw;
            const float y = static_cast<float>(j) / static_cast<float>(kRows - 1) * h - hh;
            // d is the node's signed distance past the fold line; nodes with a negative d stay
            // flat and unshaded.
            const float d = x * nx + y * ny - fold;
            float px = x;
            float py = y;
            // Paper lying flat is not shaded.
            uint32_t colour = 0xFFFFFFFFu;
            if (d >= 0.0f) {
                // u is the node's position along the fold line, and (fx, fy) is its foot on that
                // line.
                const float u = (x - ox) * -ny + (y - oy) * nx;
                const float fx = ox - u * ny;
                const float fy = oy + u * nx;
                if (d >= curl) {
                    // Past the curl: laid flat again, turned over.
                    px = fx - (d - curl) * nx;
                    py = fy - (d - curl) * ny;
                } else {
                    // For example, at d = curl / 2 with flatten 1, s is 1, the shade is 0.01 and
                    // the grey level is 2, the darkest point of the curl.
                    const float s = std::sin(d / curl * kPi) * flatten;
                    colour = Grey(1.0f - 0.99f * s * s);
                    px = fx + curl * s / kPi * nx;
                    py = fy + curl * s / kPi * ny;
                }
            }
            m_mesh.SetColor(i, j, colour);
            // Each laid-out point is then turned by the sheet's whole angle.
            m_mesh.SetDisplacement(i, j, px * m_cos - py * m_sin, py * m_cos + px * m_sin,
                                   DistortionMesh::DISP_TOPLEFT);
        }
    }
    return true;
}

void CPaperEffect::Draw()
{
    if (!m_visible || !m_ready)
        return;
    // The mesh is drawn about the rectangle's centre, found with integer halving.
    const float x = static_cast<float>((m_rect.left + m_rect.right) / 2);
    const float y = static_cast<float>((m_rect.top + m_rect.bottom) / 2);
    // The part turned over runs the other way round on screen: each pass
    // shows one side with its own page.
    if (m_progress != 1.0f && m_front != 0) {
        m_mesh.SetCullMode(DistortionMesh::CULL_CCW);
        m_mesh.SetTexture(m_front);
        m_mesh.Render(x, y);
    }
    if (m_progress != 0.0f && m_back != 0) {
        m_mesh.SetCullMode(DistortionMesh::CULL_CW);
        m_mesh.SetTexture(m_back);
        m_mesh.Render(x, y);
    }
    // Culling is switched off again so the mesh is left without a side selected.
    m_mesh.SetCullMode(DistortionMesh::CULL_NONE);
}

void CPaperEffect::SetScene(const GF::THolder<GF::IScene>& scene)
{
    // MoveDrawableToScene does the work, using m_visible to decide whether the sheet registers
    // with the new scene.
    MoveDrawableToScene(*this, m_scene, scene, m_visible);
}

void CPaperEffect::SetVisible(bool visible)
{
    // Returning early when nothing changes avoids showing or hiding the sheet in its scene twice.
    if (visible == m_visible)
        return;
    m_visible = visible;
    ShowDrawableInScene(*this, m_scene, visible);
}
