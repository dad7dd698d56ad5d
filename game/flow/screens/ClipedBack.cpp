/*
 * Draws the story dialogs' backdrop from three private scenes: one for the main backdrop, one for
 * the right half, and one for a right-half backdrop that is fading in. Each backdrop is an
 * animation placed at the centre of an 800 by 600 screen. Each scene is updated and drawn under an
 * engine clipping rectangle, so the right-half scene shows only the right half of its picture.
 * Draw advances a change-over timer; once the timer passes half a second, the incoming backdrop
 * moves into the right-half scene and replaces the old one.
 */
#include "game/flow/screens/ClipedBack.h"

#include "framework/core/EngineRef.h"
#include "framework/media/Scene.h"

namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
constexpr int kHalf = kScreenWidth / 2;

}  // namespace

GF::THolder<CClipedBack> CreateClipedBack()
{
    return GF::THolder<CClipedBack>(new CClipedBack());
}

CClipedBack::CClipedBack()
    : m_mainScene(new GF::Eng::CScene()), m_rightScene(new GF::Eng::CScene()), m_changeScene(new GF::Eng::CScene())
{
}

CClipedBack::~CClipedBack()
{
    // The backdrops and the scenes hold each other; each scene lets go of
    // its animations first.
    for (GF::TAnimationPtr* backdrop : {&m_incoming, &m_main, &m_right})
        Leave(*backdrop);
    for (const GF::THolder<GF::IScene>& scene : {m_mainScene, m_rightScene, m_changeScene})
        scene->Reset();
}

bool CClipedBack::QueryInterface(const int& id, void** out)
{
    switch (id) {
    case GF::IID_BASE:
        // IID_BASE is answered with the IBase reached through the IDrawable base.
        return GF::ProvideInterface<GF::IBase>(static_cast<GF::IDrawable*>(this), out);
    case GF::IID_DRAWABLE:
        return GF::ProvideInterface<GF::IDrawable>(this, out);
    // Unknown ids clear `out` and return false.
    default:
        *out = nullptr;
        return false;
    }
}

GF::TAnimationPtr CClipedBack::Create(const GF::THolder<GF::IScene>& scene, const std::string& name)
{
    GF::TAnimationPtr backdrop = scene->CreateAnimationObject(name);
    // A name the scene cannot create gives a null backdrop, which the setters store as it is and
    // which Draw treats as no backdrop.
    if (!backdrop)
        return {};
    backdrop->PlayByName("_idle", 0, false);
    // Centred at (400, 300), so a full-screen picture clipped to x 400 to 800 shows its own right
    // half.
    backdrop->SetPosition(static_cast<float>(kHalf), static_cast<float>(kScreenHeight / 2));
    return backdrop;
}

void CClipedBack::Leave(GF::TAnimationPtr& backdrop)
{
    if (!backdrop)
        return;
    // Disposing takes it out of its scene and lets its players go, which
    // hold it as it holds them.
    backdrop->Dispose();
    // Reset after Dispose leaves the pointer null, so a second Leave on it does nothing.
    backdrop.Reset();
}

void CClipedBack::SetMainBackground(const std::string& name)
{
    Leave(m_main);
    m_main = Create(m_mainScene, name);
}

void CClipedBack::SetRightBackground(const std::string& name)
{
    // Without a main backdrop there is no split to fade into, so the right backdrop is replaced at
    // once in its own scene.
    if (!m_main) {
        Leave(m_right);
        m_right = Create(m_rightScene, name);
        return;
    }
    // A change already under way gives way to the newer backdrop.
    Leave(m_incoming);
    m_changeTime = 0.0f;
    m_changing = true;
    m_incoming = Create(m_changeScene, name);
    // Starts invisible; Draw raises its alpha from 0.
    if (m_incoming)
        m_incoming->SetAlpha(0.0f);
}

void CClipedBack::Render(const GF::THolder<GF::IScene>& scene, float dtMs, int x, int width)
{
    const GF::CEngineRef engine;
    if (engine)
        engine->Gfx_SetClipping(x, 0, width, width == 0 ? 0 : kScreenHeight);
    scene->Update(dtMs);
    scene->Render();
}

void CClipedBack::Draw()
{
    if (!m_visible)
        return;
    const GF::CEngineRef engine;
    const float dt = engine ? engine->Timer_GetDelta() : 0.0f;
    // The scenes advance in milliseconds, while the change-over timer counts seconds.
    const float dtMs = dt * 1000.0f;
    if (m_changing) {
        m_changeTime += dt;
        // The fade lasts while the timer is at most 0.5 s. The alpha is twice the elapsed time, so
        // 0.2 s gives 0.4 and 0.5 s gives full opacity.
        if (m_changeTime * 2.0f <= 1.0f) {
            // During the fade the main scene is drawn with the full-screen rectangle, and the
            // right half is drawn over it: the old backdrop first, then the incoming one.
            Render(m_mainScene, dtMs, 0, 0);
            if (m_right)
                Render(m_rightScene, dtMs, kHalf, kHalf);
            if (m_incoming) {
                m_incoming->SetAlpha(m_changeTime * 2.0f);
                m_incoming->Update(0.0f);
            }
            Render(m_changeScene, dtMs, kHalf, kHalf);
            // Clipping is cleared before returning so that later drawing is not confined to the
            // right half.
            if (engine)
                engine->Gfx_SetClipping(0, 0, 0, 0);
            return;
        }
        // The new backdrop is the right half from now on.
        m_changing = false;
        Leave(m_right);
        m_right = m_incoming;
        m_incoming.Reset();
        if (m_right) {
            m_right->SetAlpha(1.0f);
            // The animation is moved into the right-half scene, where the split drawing below
            // renders it in this same frame.
            m_right->SetScene(m_rightScene);
            m_right->SetDrawablesScene(m_rightScene);
        }
    }
    // A right backdrop without a main one is not drawn.
    if (m_main && m_right) {
        Render(m_mainScene, dtMs, 0, kHalf);
        Render(m_rightScene, dtMs, kHalf, kHalf);
    } else if (m_main) {
        Render(m_mainScene, dtMs, 0, 0);
    }
    if (engine)
        engine->Gfx_SetClipping(0, 0, 0, 0);
}
