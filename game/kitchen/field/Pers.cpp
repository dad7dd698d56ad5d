/*
 * Builds and drives the cook's picture. Her eleven animations are made once, preloaded and left
 * inactive. SetAnimation switches the one active animation and carries its position and scale over
 * to the next. Show turns each change the walk reports into a step pose, a move on the screen, the
 * idle pose or a blink. The walking sound starts with a walk and stops when it ends or pauses, and
 * her words come after a long idle spell. Place and HitTest work from the current animation and do
 * nothing when there is none.
 */
#include "game/kitchen/field/Pers.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "framework/animation/PropertiesTransform.h"
#include "framework/core/EngineLog.h"
#include "framework/media/GameSound.h"
#include "framework/media/SpriteObject.h"
#include "game/common/effects/PlaySound.h"
#include "game/common/effects/Speech.h"
#include "game/kitchen/field/AnimationParts.h"
#include "platform/GameRand.h"

namespace {

constexpr const char* kWalkSound = "action_move";
// Every animation of the cook is drawn on this layer.
constexpr int kLayer = 1500;

void PlayAll(const GF::TAnimationPtr& animation)
{
    animation->PlayByName("all", 0, false);
}

}  // namespace

const std::vector<std::string>& CPers::AnimationNames()
{
    // A constant table: nothing to fill or release.
    static const std::vector<std::string> names = {
        "lily.work",        "lily.idle",   "",          "",          "lily.left", "lily.diagonal_down",
        "lily.diagonal_up", "lily.cancel", "lily.wait", "lily.hide", "lily.blink"};
    return names;
}

CPers::CPers()
{
    // Around the figure's position (the middle of its picture): head, body,
    // apron and legs of the drawn cook.
    m_bodyRects = {{-16.0f, -70.0f, 16.0f, -42.0f},
                   {-30.0f, -42.0f, 30.0f, 10.0f},
                   {-26.0f, 10.0f, 26.0f, 40.0f},
                   {-20.0f, 40.0f, 20.0f, 70.0f}};
}

CPers::~CPers() = default;

void CPers::PrepareSounds()
{
    PrepareSound(kWalkSound);
    PrepareSpeech("waiting");
}

GF::THolder<CPers> CPers::Create(const GF::THolder<CFieldGeometry>& geometry, const GF::THolder<GF::IScene>& scene)
{
    GF::THolder<CPers> pers(new CPers());
    // A null geometry is replaced by a default one, so m_geometry is never empty; the walk takes
    // its step time from it, so this comes first.
    pers->m_geometry = geometry ? geometry : GF::THolder<CFieldGeometry>(new CFieldGeometry());
    pers->m_walk = CookWalk(pers->m_geometry->stepTime, [] { return GameRand(); });
    // The animations come before SetAnimation and SetGridPosition, because Place needs m_current
    // to position the figure.
    pers->CreateAnimations(scene);
    pers->SetAnimation(kIdle);
    pers->SetGridPosition(CookWalk::kStartPosition);
    return pers;
}

void CPers::CreateAnimations(const GF::THolder<GF::IScene>& scene)
{
    // Every slot starts null, so lookups by index work even without a scene; indexes whose name is
    // "" or whose animation is missing stay null.
    m_animations.assign(kAnimationCount, GF::TAnimationPtr());
    if (!scene) {
        GF::EngineLog("The cook has no game scene to appear in");
        return;
    }
    const std::vector<std::string>& names = AnimationNames();
    for (int i = 0; i < kAnimationCount; ++i) {
        const std::string& name = names[static_cast<size_t>(i)];
        if (name.empty())
            continue;
        GF::TAnimationPtr animation = scene->CreateAnimationObject(name);
        if (!animation) {
            GF::EngineLog("The cook's animation \"%s\" is missing", name.c_str());
            continue;
        }
        animation->SetLayer(kLayer);
        PlayAll(animation);
        animation->Update(0.0f);
        // Every picture of the pose is read and decoded with the level: one
        // first shown during play (a blink, a step) would otherwise be
        // decoded in that frame.
        GF::Eng::PreloadAnimationImages(*animation);
        // Only SetAnimation activates an animation, and only the current one.
        FieldParts::SetActive(animation, false);
        m_animations[static_cast<size_t>(i)] = animation;
    }
}

const GF::TAnimationPtr& CPers::GetAnimationObject(int index) const
{
    // Out-of-range indexes get a reference to this static empty pointer, so the returned reference
    // stays valid.
    static const GF::TAnimationPtr none;
    if (index < 0 || index >= static_cast<int>(m_animations.size()))
        return none;
    return m_animations[static_cast<size_t>(index)];
}

void CPers::Update(float dt)
{
    // A followed walk is moved by its owner, which hands each frame to ShowFrame itself.
    if (m_followed)
        return;
    // Idle is read before the walk's frame, so the frame in which a walk starts still counts
    // toward her idle words.
    const bool idle = m_walk.GetState() == State::Idle;
    ShowFrame(dt, m_walk.Update(dt), idle);
}

void CPers::ShowFrame(float dt, CookWalk::Change change, bool wasIdle)
{
    Show(change);
    if (wasIdle)
        UpdateIdle(dt);
}

void CPers::WalkTo(const GF::TPoint<float>& target)
{
    if (m_followed) {
        ShowWalkStarted();
        return;
    }
    if (m_animationIndex == kHide)
        return;
    PlaySound(kWalkSound, -1);
    m_idleTime = 0.0f;
    Show(m_walk.WalkTo(m_geometry->floor, target));
}

void CPers::ShowWalkStarted()
{
    if (m_animationIndex == kHide)
        return;
    PlaySound(kWalkSound, -1);
    m_idleTime = 0.0f;
    // A planned walk has taken its first step, or ended at once.
    Show(GetWalk().GetState() == State::Walking ? CookWalk::Change::Stepped : CookWalk::Change::Stopped);
}

void CPers::Show(CookWalk::Change change)
{
    switch (change) {
    case CookWalk::Change::Nothing: break;
    case CookWalk::Change::Moved: Place(); break;
    case CookWalk::Change::Stepped: ShowStep(); break;
    case CookWalk::Change::Stopped: StopWalking(); break;
    case CookWalk::Change::BlinkDue:
        // A blink never cuts a pose short: it waits until the current animation has finished, and
        // never happens while she is hidden.
        if (m_animationIndex != kHide && m_current && m_current->IsFinished()) {
            SetAnimation(kBlink);
            // m_current is null here when the blink animation is missing. When the blink is
            // already current, SetAnimation returns early, so this replays it.
            if (m_current)
                PlayAll(m_current);
        }
        break;
    }
}

void CPers::ShowStep()
{
    const GF::TPoint<int> step = GetWalk().GetStep();
    m_mirrored = false;
    // A step with y 0 uses the left pose, y < 0 the diagonal-up pose and y > 0 the diagonal-down
    // pose.
    SetAnimation(step.y == 0 ? kLeft : (step.y < 0 ? kDiagonalUp : kDiagonalDown));
    // For a step straight up or down (x 0), she is mirrored when going up in a cell past the
    // grid's middle column, or down in one at or before it. For example, step (0, -1) past the
    // middle is mirrored.
    if (step.x == -1)
        m_mirrored = true;
    else if (step.x == 0)
        m_mirrored = (step.y < 0) == (GetWalk().GetCell().x > CookWalk::kGridSize / 2);
}

void CPers::UpdateIdle(float dt)
{
    m_idleTime += dt;
    // After each spell longer than kIdleSpeechMs she speaks and the count restarts.
    if (m_idleTime > kIdleSpeechMs) {
        m_idleTime = 0.0f;
        PlaySpeech("waiting");
    }
}

void CPers::StopWalking()
{
    GF::Eng::CGameSound::Instance()->Stop(kWalkSound);
    SetAnimation(kIdle);
    m_idleTime = 0.0f;
    // A followed walk is stopped by its owner; here only the picture and the sound change.
    if (!m_followed)
        m_walk.Stop();
}

void CPers::Stand(int index)
{
    // The pose is restarted only when it changes.
    if (m_animationIndex != index)
        SetAnimation(index);
    m_idleTime = 0.0f;
    if (!m_followed)
        m_walk.Stand();
}

void CPers::SetAnimation(int index)
{
    m_animationIndex = index;
    const GF::TAnimationPtr next = GetAnimationObject(index);
    // For the same animation the index is still updated, but playback continues.
    if (next == m_current)
        return;
    if (m_current && next) {
        const CPropertiesTransform& from = m_current->GetTransform();
        next->SetPosition(from.x, from.y);
        // Both axes take scaleY, so the new picture starts unmirrored until Place sets the signed
        // scale.
        next->SetScale(from.scaleY, from.scaleY);
    }
    if (m_current)
        FieldParts::SetActive(m_current, false);
    m_current = next;
    if (!m_current)
        return;
    PlayAll(m_current);
    FieldParts::SetActive(m_current, true);
    m_current->Update(0.0f);
}

void CPers::SetGridPosition(const GF::TPoint<float>& grid)
{
    if (!m_followed)
        m_walk.Place(grid);
    Place();
}

void CPers::Place()
{
    if (!m_current)
        return;
    const CFieldGeometry::Quad& q = m_geometry->quad;
    const GF::TPoint<float> screen = FloorMath::GridToScreen(q, GetWalk().GetPosition());
    const float scale = FloorMath::FloorScale(q, screen);
    // A negative x scale mirrors the figure.
    m_current->SetScale(m_mirrored ? -scale : scale, scale);
    // The bounding rect is read after this update, so it reflects the new scale.
    m_current->Update(0.0f);
    const GF::TRect<int> rect = m_current->GetBoundingRect();
    const float height = static_cast<float>(rect.bottom - rect.top);
    // The figure is raised by height / 2.5 above its floor point: a 100 px tall picture sits 40 px
    // up.
    m_current->SetPosition(screen.x, screen.y - height / 2.5f);
}

void CPers::Pause(bool halt)
{
    GF::Eng::CGameSound::Instance()->Stop(kWalkSound);
    // When she is hidden or has no animation, only the sound is stopped.
    if (m_animationIndex == kHide || !m_current)
        return;
    if (halt)
        m_current->ShowFrame(m_current->GetCurrentTime());
    else
        PlayAll(m_current);
}

bool CPers::HitTest(const GF::TPoint<float>& point) const
{
    if (!m_current)
        return false;
    const CPropertiesTransform& at = m_current->GetTransform();
    // The rectangles are offset by the figure's position only, not scaled or mirrored with it.
    for (const GF::TRect<float>& r : m_bodyRects) {
        if (point.x >= at.x + r.left && point.x <= at.x + r.right && point.y >= at.y + r.top &&
            point.y <= at.y + r.bottom)
            return true;
    }
    return false;
}

float CPers::GetHeight() const
{
    if (!m_current)
        return 0.0f;
    const GF::TRect<int> rect = m_current->GetBoundingRect();
    return static_cast<float>(rect.bottom - rect.top);
}
