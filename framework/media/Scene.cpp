#include "framework/media/Scene.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "framework/animation/AnimationObject.h"
#include "framework/core/EngineRef.h"
#include "framework/media/MediaPlayers.h"
#include "framework/media/ParticleList.h"
#include "framework/resources/Resource.h"
#include "platform/Engine.h"

namespace GF::Eng {

namespace {

CScene::FrameStatistics& Statistics()
{
    static CScene::FrameStatistics statistics;
    return statistics;
}

template <class Ptr>
int CountLive(const std::list<Ptr>& list)
{
    return static_cast<int>(std::count_if(list.begin(), list.end(), [](const Ptr& p) { return bool(p); }));
}

}  // namespace

class CScene::WalkGuard {
public:
    explicit WalkGuard(CScene& scene) : m_scene(scene), m_self(&scene) { ++m_scene.m_walking; }
    ~WalkGuard()
    {
        if (--m_scene.m_walking == 0)
            m_scene.SweepRemoved();
    }
    WalkGuard(const WalkGuard&) = delete;
    WalkGuard& operator=(const WalkGuard&) = delete;

private:
    CScene& m_scene;
    // A call made during the walk may drop the last outside holder.
    THolder<IScene> m_self;
};

CScene::CScene()
{
    // A scene is the first thing that shows anything; by then drawables must
    // be able to find the descriptions they substitute.
    ConnectAnimationDataLookup();
}

CScene::~CScene() = default;

const CScene::FrameStatistics& CScene::GetFrameStatistics()
{
    return Statistics();
}

void CScene::ResetFrameStatistics()
{
    Statistics() = FrameStatistics{};
}

int CScene::GetAnimationCount() const
{
    return CountLive(m_animations);
}

int CScene::GetDrawableCount() const
{
    return CountLive(m_drawables);
}

void CScene::SweepRemoved()
{
    if (!m_hasRemoved)
        return;
    m_hasRemoved = false;
    m_animations.remove_if([](const TAnimationPtr& p) { return !p; });
    m_drawables.remove_if([](const DrawablePtr& p) { return !p; });
}

void CScene::RegisterAnimation(const TAnimationPtr& animation)
{
    if (animation)
        m_animations.push_back(animation);
}

void CScene::RegisterDrawable(const DrawablePtr& drawable)
{
    if (!drawable)
        return;
    m_drawables.push_back(drawable);
    m_sortNeeded = true;
}

void CScene::RemoveAnimation(const THolder<IAnimation>& animation)
{
    if (!animation)
        return;
    IAnimation* target = animation.Get();
    if (m_walking > 0) {
        for (TAnimationPtr& entry : m_animations) {
            if (entry.Get() == target) {
                entry.Reset();
                m_hasRemoved = true;
            }
        }
        return;
    }
    m_animations.remove_if([&](const TAnimationPtr& p) { return p.Get() == target; });
}

void CScene::RemoveDrawable(const THolder<IDrawable>& drawable)
{
    if (!drawable)
        return;
    IDrawable* target = drawable.Get();
    if (m_walking > 0) {
        for (DrawablePtr& entry : m_drawables) {
            if (entry.Get() == target) {
                entry.Reset();
                m_hasRemoved = true;
            }
        }
        return;
    }
    m_drawables.remove_if([&](const DrawablePtr& p) { return p.Get() == target; });
}

TAnimationPtr CScene::CreateAnimationObject(const std::string& name)
{
    THolder<IAnimationData> data = CResource::Instance()->GetAnimationData(name);
    if (!data)
        return {};
    THolder<CAnimationObject> animation = GF::CreateAnimationObject(data);
    const THolder<IScene> self = Self();
    animation->SetScene(self);
    animation->SetDrawablesScene(self);
    return TAnimationPtr(animation);
}

TAnimationPtr CScene::CreateAndPlayAt(const std::string& name, const float& x, const float& y,
                                      const std::string& part, int repeat, const float& delay)
{
    TAnimationPtr animation = CreateAnimationObject(name);
    if (!animation)
        return {};
    animation->SetX(x);
    animation->SetY(y);
    animation->PlayByName(part, repeat, true);
    animation->ShowAfter(delay, true);
    return animation;
}

TAnimationPtr CScene::CreateAndPlay(const std::string& name, const TPoint<float>& position,
                                    const std::string& part, int repeat, const float& delay)
{
    TAnimationPtr animation = CreateAnimationObject(name);
    if (!animation)
        return {};
    animation->SetPosition(position);
    animation->PlayByName(part, repeat, true);
    animation->ShowAfter(delay, true);
    return animation;
}

void CScene::Render()
{
    if (m_renderEnabled) {
        WalkGuard walk(*this);
        for (auto it = m_drawables.begin(); it != m_drawables.end(); ++it) {
            if (!*it)
                continue;
            DrawablePtr drawable = *it;
            drawable->Draw();
        }
    }
    // A clipping area drawn last must not clip whatever is drawn next.
    if (const CEngineRef engine; engine)
        engine->Gfx_SetClipping(0, 0, 0, 0);
}

void CScene::Sort()
{
    // Moving entries under a walk would pull the list from under it; the
    // next update sorts instead.
    if (m_walking > 0) {
        m_sortNeeded = true;
        return;
    }
    SweepRemoved();
    if (m_drawables.empty())
        return;
    // Insertion sort by layer: an entry moves toward the front only past
    // entries of a strictly greater layer, so equal layers keep their order
    // and an almost ordered list costs one pass.
    auto it = std::next(m_drawables.begin());
    while (it != m_drawables.end()) {
        auto next = std::next(it);
        const int layer = (*it)->GetLayer();
        auto pos = it;
        while (pos != m_drawables.begin()) {
            auto before = std::prev(pos);
            if (!((*before)->GetLayer() > layer))
                break;
            pos = before;
        }
        if (pos != it)
            m_drawables.splice(pos, m_drawables, it);
        it = next;
    }
}

bool CScene::Update(const float& dt)
{
    if (m_updateEnabled) {
        const THolder<IScene> self = Self();
        m_firstUpdatePending = false;
        CParticleList::Instance().Update(dt);
        {
            WalkGuard walk(*this);
            for (auto it = m_animations.begin(); it != m_animations.end(); ++it) {
                if (!*it)
                    continue;
                TAnimationPtr animation = *it;
                animation->Update(dt);
            }
        }
        {
            WalkGuard walk(*this);
            for (auto it = m_animations.begin(); it != m_animations.end(); ++it) {
                if (!*it || !(*it)->IsDone())
                    continue;
                TAnimationPtr animation = std::move(*it);
                m_hasRemoved = true;
                animation->ReleaseLinks();
            }
        }
        if (m_sortNeeded) {
            m_sortNeeded = false;
            Sort();
        }
        m_frameListeners.Fire(dt);
    }
    CountFrame(dt);
    return true;
}

void CScene::CountFrame(float dt)
{
    FrameStatistics& stats = Statistics();
    stats.frames += 1;
    stats.accumulatedMs = stats.accumulatedMs + dt;
    if (!(stats.accumulatedMs > kStatisticsPeriodMs))
        return;
    const float fps = static_cast<float>(stats.frames) / (stats.accumulatedMs / 1000.0f);
    stats.lastFps = static_cast<int32_t>(fps);
    stats.accumulatedMs = 0.0f;
    stats.frames = 0;
    if (stats.lastFps == 0)
        return;
    if (const CEngineRef engine; engine)
        engine->System_Log("FPS:%d\t, AnimationCount %d, DrawableCount %d", stats.lastFps, GetAnimationCount(),
                           GetDrawableCount());
}

void CScene::Reset()
{
    const THolder<IScene> self = Self();
    CParticleList::Instance().Clear();
    // Snapshots: releasing links and detaching call back into the lists.
    const std::vector<TAnimationPtr> animations(m_animations.begin(), m_animations.end());
    for (const TAnimationPtr& animation : animations) {
        if (animation)
            animation->ReleaseLinks();
    }
    const std::vector<DrawablePtr> drawables(m_drawables.begin(), m_drawables.end());
    for (const DrawablePtr& drawable : drawables) {
        if (drawable)
            drawable->Detach();
    }
}

void CScene::PauseSounds()
{
    WalkGuard walk(*this);
    for (const TAnimationPtr& animation : m_animations) {
        if (animation)
            TAnimationPtr(animation)->PauseSounds();
    }
}

void CScene::ResumeSounds()
{
    WalkGuard walk(*this);
    for (const TAnimationPtr& animation : m_animations) {
        if (animation)
            TAnimationPtr(animation)->ResumeSounds();
    }
}

void CScene::StopSounds()
{
    WalkGuard walk(*this);
    for (const TAnimationPtr& animation : m_animations) {
        if (animation)
            TAnimationPtr(animation)->StopSounds();
    }
}

}  // namespace GF::Eng
