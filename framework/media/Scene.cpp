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
    return static_cast<int>(m_animationIndex.size());
}

int CScene::GetDrawableCount() const
{
    return static_cast<int>(m_drawableIndex.size());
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
    if (!animation)
        return;
    m_animations.push_back(animation);
    m_animationIndex.emplace(animation.Get(), std::prev(m_animations.end()));
}

void CScene::RegisterDrawable(const DrawablePtr& drawable)
{
    if (!drawable)
        return;
    m_drawables.push_back(drawable);
    m_drawableIndex.emplace(drawable.Get(), std::prev(m_drawables.end()));
    m_sortNeeded = true;
}

namespace {

// Takes every entry of `target` out of its list: at once when no walk is in
// progress, else by emptying it for the sweep at the walk's end. Each entry
// is released only once neither the index nor the list names it, as its
// release may call back into the scene.
template <class List, class Index>
void RemoveEntries(List& list, Index& index, const typename Index::key_type target, bool walking, bool& hasRemoved)
{
    for (auto found = index.find(target); found != index.end(); found = index.find(target)) {
        const typename List::iterator entry = found->second;
        index.erase(found);
        typename List::value_type held = std::move(*entry);
        if (walking)
            hasRemoved = true;
        else
            list.erase(entry);
    }
}

}  // namespace

void CScene::Unindex(AnimationList::iterator entry)
{
    auto [first, last] = m_animationIndex.equal_range(entry->Get());
    for (auto it = first; it != last; ++it) {
        if (it->second == entry) {
            m_animationIndex.erase(it);
            return;
        }
    }
}

void CScene::RemoveAnimation(const THolder<IAnimation>& animation)
{
    if (animation)
        RemoveEntries(m_animations, m_animationIndex, animation.Get(), m_walking > 0, m_hasRemoved);
}

void CScene::RemoveDrawable(const THolder<IDrawable>& drawable)
{
    if (drawable)
        RemoveEntries(m_drawables, m_drawableIndex, drawable.Get(), m_walking > 0, m_hasRemoved);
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
    // A stable sort by layer: equal layers keep their order, so among equal
    // layers the drawable added first is drawn first. Each layer is asked
    // once; a list already in order is left as it is after that one pass.
    m_sortScratch.clear();
    bool ordered = true;
    for (auto it = m_drawables.begin(); it != m_drawables.end(); ++it) {
        const int layer = (*it)->GetLayer();
        if (!m_sortScratch.empty() && m_sortScratch.back().first > layer)
            ordered = false;
        m_sortScratch.emplace_back(layer, it);
    }
    if (!ordered) {
        std::stable_sort(m_sortScratch.begin(), m_sortScratch.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // Moving the nodes keeps every iterator, and so the index, valid.
        for (const auto& entry : m_sortScratch)
            m_drawables.splice(m_drawables.end(), m_drawables, entry.second);
    }
    m_sortScratch.clear();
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
                Unindex(it);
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
