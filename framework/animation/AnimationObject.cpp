#include "framework/animation/AnimationObject.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "framework/animation/Drawable.h"
#include "framework/animation/EditCount.h"
#include "framework/animation/INamedPart.h"
#include "framework/animation/IObjectData.h"
#include "framework/animation/IParticle.h"
#include "framework/animation/Sound.h"
#include "framework/animation/TextSource.h"
#include "framework/animation/TextSprite.h"
#include "framework/core/BlockPool.h"
#include "framework/core/EngineLog.h"

namespace GF {

namespace {

constinit TNeverDestroyed<CBlockPool> g_animationBlocks(sizeof(CAnimationObject), 64);

// Substituted animations nest only as deep as descriptions do; the limit
// keeps a container that (wrongly) holds itself from recursing forever.
constexpr int kMaxBoundingDepth = 32;

void Unite(TRect<int>& into, const TRect<int>& r)
{
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    if (into.right <= into.left || into.bottom <= into.top) {
        into = r;
        return;
    }
    into.left = std::min(into.left, r.left);
    into.top = std::min(into.top, r.top);
    into.right = std::max(into.right, r.right);
    into.bottom = std::max(into.bottom, r.bottom);
}

// The descriptions whose objects are building their players on this thread,
// outermost first: a substituted animation is built inside the drawable that
// substitutes it, so a description found here again is a cycle.
thread_local std::vector<const IAnimationData*> g_building;
// Substituted animations made since the outermost build began.
thread_local size_t g_substitutions = 0;

// Keeps `data` on the chain while its object builds its players.
class BuildingScope {
public:
    explicit BuildingScope(const IAnimationData* data)
    {
        if (g_building.empty())
            g_substitutions = 0;
        g_building.push_back(data);
    }
    ~BuildingScope() { g_building.pop_back(); }
    BuildingScope(const BuildingScope&) = delete;
    BuildingScope& operator=(const BuildingScope&) = delete;
};

const char* NameOf(IAnimationData* data)
{
    const char* name = data ? data->GetName() : nullptr;
    return name ? name : "";
}

// v relative to the container's c: v / c, or v itself when c is 0 (the
// absolute value is 0 whatever the local one, so the request is kept as is
// for when the container's factor changes).
float Relative(float v, float c)
{
    return c != 0.0f ? v / c : v;
}

}  // namespace

void* CAnimationObject::operator new(size_t size)
{
    return g_animationBlocks->Allocate(size);
}

void CAnimationObject::operator delete(void* block, size_t size) noexcept
{
    g_animationBlocks->Free(block, size);
}

THolder<CAnimationObject> CreateAnimationObject(const THolder<IAnimationData>& data)
{
    THolder<CAnimationObject> object(new CAnimationObject());
    if (data)
        object->SetObjectData(data);
    return object;
}

CAnimationObject::~CAnimationObject()
{
    // Children hold their animation, so any still listed here have already
    // dropped that link; they only need to be let go.
    DetachAllChildren();
    m_scene.Reset();
    m_container.Reset();
}

bool CAnimationObject::QueryInterface(const int& id, void** out)
{
    switch (id) {
    case IID_BASE:
        return ProvideInterface<IBase>(this, out);
    case IID_ANIMATION:
        return ProvideInterface<IAnimation>(this, out);
    default:
        *out = nullptr;
        return false;
    }
}

bool CAnimationObject::AddChildObject(const THolder<IObjectAnimation>& object)
{
    ChildPtr child(object);
    if (!child)
        return false;
    if (TSmartIPtr<IDrawable, IID_DRAWABLE>(object)) {
        m_drawables.push_back(std::move(child));
        NoteChildListChanged();
        return true;
    }
    if (TSmartIPtr<ISound, IID_SOUND>(object)) {
        m_sounds.push_back(std::move(child));
        return true;
    }
    return false;
}

void CAnimationObject::ComposeFromContainer()
{
    if (!m_container)
        return;
    m_absolute = m_local;
    CPropertiesTransform::Compose(m_absolute, m_container->GetTransform());
}

CAnimationObject::Placement CAnimationObject::PlacementOf(const CPropertiesTransform& t)
{
    return {t.x, t.y, t.layer, t.sin, t.cos, t.alpha, t.angle, t.scaleX, t.scaleY};
}

bool CAnimationObject::DrawablesStandStill() const
{
    const QuietWalk& q = m_quiet;
    if (!q.valid || m_absolute.changed != 0 || m_finished != q.finished)
        return false;
    if (!(m_currentTime >= q.from && m_currentTime < q.until) || CEditCount::Current() != q.edits)
        return false;
    // Bit for bit: a placement set back and forth, or changed while no walk
    // ran, is told apart as well as one moved.
    const Placement now = PlacementOf(m_absolute);
    return std::memcmp(&now, &q.placement, sizeof(Placement)) == 0;
}

bool CAnimationObject::StandsStill()
{
    // A running clock moves, a timer counts down, and changed bits are
    // cleared (and told to the drawables) by the next update.
    if (!m_finished || m_visibilityTimer > 0.0f || m_absolute.changed != 0 || m_local.changed != 0)
        return false;
    // Hidden, an update only clears the bits. Shown, it composes the same
    // placement again from the container's, which stays as it is, and
    // leaves the drawables alone when they stand still.
    return !m_visible || DrawablesStandStill();
}

bool CAnimationObject::MaySkipQuietChildren(const QuietWalk& walk) const
{
    const QuietWalk& last = m_walked;
    if (!m_childWindowsValid || m_childWindows.size() != m_drawables.size() || m_absolute.changed != 0)
        return false;
    if (walk.finished != last.finished || walk.edits != last.edits)
        return false;
    // Bit for bit, as DrawablesStandStill.
    return std::memcmp(&walk.placement, &last.placement, sizeof(Placement)) == 0;
}

void CAnimationObject::WalkDrawables(const float& dt)
{
    // What the drawables read while they update, noted before: a change made
    // during the walk shows at the next update.
    QuietWalk walk;
    walk.finished = m_finished;
    walk.edits = CEditCount::Current();
    walk.placement = PlacementOf(m_absolute);
    walk.from = -std::numeric_limits<float>::infinity();
    walk.until = std::numeric_limits<float>::infinity();
    const uint32_t listChanges = m_childListChanges;
    m_quiet.valid = false;
    // Only the outermost walk reads and writes the drawables' windows; a
    // walk inside it (a child updating this animation again) spoils them.
    const uint32_t walkNumber = ++m_drawableWalks;
    const bool outermost = m_childWalks == 1;
    bool skipQuiet = outermost && MaySkipQuietChildren(walk);
    const float time = m_currentTime;
    m_childWindowsValid = outermost;
    bool quiet = true;
    bool anyQuiet = false;
    for (size_t i = 0; i < m_drawables.size(); ++i) {
        // Nothing since the walk began may have changed what the drawables
        // read: a drawable's update may change another's lists or this
        // animation.
        skipQuiet = skipQuiet && m_childWindowsValid && listChanges == m_childListChanges &&
                    walkNumber == m_drawableWalks && CEditCount::Current() == walk.edits &&
                    m_finished == walk.finished && m_currentTime == time;
        if (skipQuiet) {
            const ChildWindow& window = m_childWindows[i];
            if (window.quiet && time >= window.from && time < window.until) {
                // Its update would take the same values again.
                walk.from = std::max(walk.from, window.from);
                walk.until = std::min(walk.until, window.until);
                continue;
            }
        }
        // The next drawable lies elsewhere in memory: its first line is
        // loaded while this one updates.
        if (i + 1 < m_drawables.size())
            __builtin_prefetch(m_drawables[i + 1].Get());
        // Kept alive by the list or, taken out during its update, by
        // m_retired until the walk ends.
        IObjectAnimation* child = m_drawables[i].Get();
        child->Update(dt);
        float from = 0.0f;
        float until = 0.0f;
        const bool childQuiet = child->QuietWindow(from, until);
        anyQuiet = anyQuiet || childQuiet;
        if (outermost && i < m_childWindows.size())
            m_childWindows[i] = {childQuiet, from, until};
        if (quiet && childQuiet) {
            walk.from = std::max(walk.from, from);
            walk.until = std::min(walk.until, until);
        } else {
            quiet = false;
        }
    }
    const bool listKept = listChanges == m_childListChanges;
    walk.valid = quiet && listKept && walk.from < walk.until;
    m_quiet = walk;
    if (outermost) {
        m_walked = walk;
        m_childWindowsValid = m_childWindowsValid && listKept && walkNumber == m_drawableWalks &&
                              m_childWindows.size() == m_drawables.size();
        // The windows are kept only by an animation whose drawables are
        // partly quiet, from the walk after the one that found it so (most
        // animations are all quiet or all busy, and allocate nothing).
        if (!quiet && anyQuiet && m_childWindows.size() != m_drawables.size()) {
            m_childWindows.assign(m_drawables.size(), ChildWindow{});
            m_childWindowsValid = false;
        }
    }
}

void CAnimationObject::UpdateChildren(const float& dt, bool withSounds)
{
    // A child may leave the animation while it updates. While the walk
    // lasts, children taken out of the lists are kept in m_retired, so the
    // lists keep every child alive through its own call without a holder
    // taken per child; the walk goes by index over the current list.
    ++m_childWalks;
    if (!DrawablesStandStill())
        WalkDrawables(dt);
    if (withSounds) {
        for (size_t i = 0; i < m_sounds.size(); ++i)
            m_sounds[i]->Update(dt);
    }
    if (--m_childWalks == 0 && !m_retired.empty()) {
        // Released after the list is emptied: a release may call back here.
        const ChildList retired = std::exchange(m_retired, {});
    }
}

void CAnimationObject::Retire(ChildPtr child)
{
    if (m_childWalks > 0)
        m_retired.push_back(std::move(child));
}

void CAnimationObject::UpdateTransform()
{
    Touched();
    ComposeFromContainer();
    const float still = 0.0f;
    UpdateChildren(still, true);
}

void CAnimationObject::DetachAllChildren()
{
    ChildList drawables = std::exchange(m_drawables, {});
    ChildList sounds = std::exchange(m_sounds, {});
    NoteChildListChanged();
    for (ChildPtr& child : drawables)
        child->Detach();
    for (ChildPtr& child : sounds)
        child->Detach();
    // A walk over the children may be under way: they stay alive until it ends.
    if (m_childWalks > 0) {
        for (ChildPtr& child : drawables)
            m_retired.push_back(std::move(child));
        for (ChildPtr& child : sounds)
            m_retired.push_back(std::move(child));
    }
}

void CAnimationObject::Dispose()
{
    THolder<IAnimation> self(static_cast<IAnimation*>(this));
    DetachAllChildren();
    SetScene(THolder<IScene>());
    m_container.Reset();
}

void CAnimationObject::ReleaseLinks()
{
    THolder<IAnimation> self(static_cast<IAnimation*>(this));
    DetachAllChildren();
    m_scene.Reset();
    m_container.Reset();
}

TSmartIPtr<IDrawable, IID_DRAWABLE> CAnimationObject::ChildByIndex(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_drawables.size())
        return {};
    return TSmartIPtr<IDrawable, IID_DRAWABLE>(m_drawables[static_cast<size_t>(index)].Get());
}

TSmartIPtr<IDrawable, IID_DRAWABLE> CAnimationObject::FindChildByName(const std::string& name)
{
    for (const ChildPtr& child : m_drawables) {
        if (child->GetName() == name)
            return TSmartIPtr<IDrawable, IID_DRAWABLE>(child.Get());
    }
    return {};
}

const char* CAnimationObject::GetName()
{
    return m_objectData ? m_objectData->GetName() : nullptr;
}

THolder<IObjectAnimation> CAnimationObject::FindObjectByName(const std::string& name)
{
    for (const auto* list : {&m_drawables, &m_sounds}) {
        for (const ChildPtr& child : *list) {
            if (child->GetName() == name)
                return child.ToHolder();
        }
    }
    return {};
}

const char16_t* CAnimationObject::GetPartText(const std::string& name)
{
    TSmartIPtr<ITextSprite, IID_TEXT_SPRITE> text(FindChildByName(name).Get());
    return text ? text->GetText().c_str() : nullptr;
}

void CAnimationObject::UniteBoundingRect(TRect<int>& into, int depth)
{
    for (size_t i = 0; i < m_drawables.size(); ++i) {
        TSmartIPtr<IDrawable, IID_DRAWABLE> drawable(m_drawables[i].Get());
        if (!drawable)
            continue;
        Unite(into, drawable->GetBoundingRect());
        if (depth >= kMaxBoundingDepth)
            continue;
        ContainerPtr container(m_drawables[i].Get());
        if (!container)
            continue;
        for (int k = 0;; ++k) {
            THolder<IAnimation> substituted = container->GetSubstAnimation(k);
            if (!substituted)
                break;
            if (auto* object = dynamic_cast<CAnimationObject*>(substituted.Get()))
                object->UniteBoundingRect(into, depth + 1);
            else
                Unite(into, substituted->GetBoundingRect());
        }
    }
}

TRect<int> CAnimationObject::GetBoundingRect()
{
    TRect<int> rect;
    UniteBoundingRect(rect, 0);
    return rect;
}

bool CAnimationObject::PlayByName(const std::string& part, int repeat, bool stopAfter)
{
    if (!m_visible)
        SetVisible(true);
    THolder<INamedPart> named = m_objectData ? m_objectData->FindNamedPart(part.c_str()) : THolder<INamedPart>();
    if (!named) {
        Stop();
        return false;
    }
    Touched();
    m_stopAfter = stopAfter;
    m_repeatCount = repeat != 0 ? repeat : named->GetRepeatCount();
    m_startTime = named->GetStartTime();
    m_endTime = named->GetEndTime() - 1.0f;
    m_finished = false;
    m_currentTime = m_startTime;
    return true;
}

bool CAnimationObject::PlayByNameNow(const std::string& part, int repeat, bool stopAfter)
{
    if (!PlayByName(part, repeat, stopAfter))
        return false;
    UpdateTransform();
    return true;
}

bool CAnimationObject::RemoveChildObject(const THolder<IObjectAnimation>& object)
{
    if (!object)
        return false;
    IObjectAnimation* target = object.Get();
    for (auto* list : {&m_drawables, &m_sounds}) {
        auto it = std::find_if(list->begin(), list->end(), [&](const ChildPtr& c) { return c.Get() == target; });
        if (it == list->end())
            continue;
        // Taken out of the list first, so that a child which calls back while
        // detaching finds a consistent list.
        ChildPtr child = std::move(*it);
        list->erase(it);
        NoteChildListChanged();
        child->Detach();
        Retire(std::move(child));
        return true;
    }
    return false;
}

void CAnimationObject::ShowFrame(float time)
{
    StopSounds();
    Touched();
    m_startTime = time;
    m_endTime = time;
    m_currentTime = time;
    SetVisible(true);
    m_finished = false;
    UpdateTransform();
    m_finished = true;
}

void CAnimationObject::ResumeSounds()
{
    for (const ChildPtr& child : m_sounds) {
        if (TSmartIPtr<ISound, IID_SOUND> sound{child.Get()})
            sound->Resume();
    }
}

void CAnimationObject::PauseSounds()
{
    for (const ChildPtr& child : m_sounds) {
        if (TSmartIPtr<ISound, IID_SOUND> sound{child.Get()})
            sound->Pause();
    }
}

void CAnimationObject::StopSounds()
{
    for (const ChildPtr& child : m_sounds) {
        if (TSmartIPtr<ISound, IID_SOUND> sound{child.Get()})
            sound->Stop();
    }
}

void CAnimationObject::SetVisible(bool visible)
{
    Touched();
    m_visible = visible;
    m_absolute.changed = CPropertiesTransform::ChangedAll;
    m_local.changed = CPropertiesTransform::ChangedAll;
}

void CAnimationObject::SetObjectData(const THolder<IAnimationData>& data)
{
    THolder<IAnimation> self(static_cast<IAnimation*>(this));
    DetachAllChildren();
    m_objectData = data;
    if (m_objectData) {
        const BuildingScope building(m_objectData.Get());
        const TAnimationPtr me(static_cast<IAnimation*>(this));
        const int count = m_objectData->GetObjectDataCount();
        // One allocation for the players rather than one per doubling.
        if (count > 0)
            m_drawables.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            THolder<IObjectData> part = m_objectData->GetObjectData(i);
            if (!part)
                continue;
            THolder<IObjectAnimation> player = part->CreateObjectAnimation();
            if (player)
                player->SetAnimation(me);
        }
    }
    SetDrawablesScene(m_scene);
    m_startTime = 0.0f;
    m_endTime = 0.0f;
    m_currentTime = 0.0f;
    m_finished = true;
    Touched();
}

bool CAnimationObject::MaySubstitute(IAnimationData* data)
{
    if (std::find(g_building.begin(), g_building.end(), data) != g_building.end()) {
        EngineLog("Animation \"%s\" is substituted into itself; the substitution is skipped", NameOf(data));
        return false;
    }
    if (g_building.size() >= kMaxSubstitutionDepth) {
        EngineLog("Animation \"%s\" is substituted %zu levels deep; the substitution is skipped", NameOf(data),
                  g_building.size());
        return false;
    }
    if (!g_building.empty() && g_substitutions >= kMaxSubstitutions) {
        EngineLog("Animation \"%s\": more than %zu substituted animations in one object; the substitution is "
                  "skipped",
                  NameOf(data), kMaxSubstitutions);
        return false;
    }
    ++g_substitutions;
    return true;
}

void CAnimationObject::ShowAfter(float delay, bool show)
{
    Touched();
    if (delay <= 0.0f)
        return;
    UpdateTransform();
    m_visibilityTimer = delay;
    SetVisible(!show);
}

void CAnimationObject::PlayTo(float time)
{
    Touched();
    m_finished = false;
    m_endTime = time;
    m_repeatCount = 1;
}

void CAnimationObject::PlayFrom(float time)
{
    Touched();
    m_repeatCount = 1;
    m_finished = false;
    m_startTime = time;
    m_currentTime = time;
}

void CAnimationObject::OnFinishedHide(TAnimationPtr)
{
    SetVisible(false);
}

void CAnimationObject::HideWhenFinished()
{
    m_finishedListeners.Add(CreateDelegate(this, &CAnimationObject::OnFinishedHide));
}

void CAnimationObject::SetLayer(int layer)
{
    if (layer != m_absolute.layer) {
        m_absolute.layer = layer;
        m_absolute.changed |= CPropertiesTransform::ChangedLayer;
    }
    if (m_container) {
        // Wrapping arithmetic: a layer is a drawing order, never trapped on.
        const int local = static_cast<int>(static_cast<unsigned>(layer) -
                                           static_cast<unsigned>(m_container->GetTransform().layer));
        if (local != m_local.layer) {
            m_local.layer = local;
            m_local.changed |= CPropertiesTransform::ChangedLayer;
        }
    }
    TouchedIfMarked();
}

void CAnimationObject::SetParticlesFlag(bool flag)
{
    Touched();
    for (const ChildPtr& child : m_drawables) {
        if (TSmartIPtr<Eng::IParticle, IID_PARTICLE> particle{child.Get()})
            particle->SetMoveParticles(flag);
    }
}

void CAnimationObject::SetPartVisible(const std::string& name, bool visible)
{
    if (TSmartIPtr<IDrawable, IID_DRAWABLE> drawable = FindChildByName(name))
        drawable->SetVisible(visible);
}

void CAnimationObject::SetPosition(float x, float y)
{
    if (x != m_absolute.x || y != m_absolute.y) {
        m_absolute.x = x;
        m_absolute.y = y;
        m_absolute.changed |= CPropertiesTransform::ChangedPosition;
    }
    if (m_container) {
        const CPropertiesTransform& c = m_container->GetTransform();
        const float lx = x - c.x;
        const float ly = y - c.y;
        if (lx != m_local.x || ly != m_local.y) {
            m_local.x = lx;
            m_local.y = ly;
            m_local.changed |= CPropertiesTransform::ChangedPosition;
        }
    }
    TouchedIfMarked();
}

void CAnimationObject::SetX(float x)
{
    if (x != m_absolute.x) {
        m_absolute.x = x;
        m_absolute.changed |= CPropertiesTransform::ChangedPosition;
    }
    if (m_container) {
        const float local = x - m_container->GetTransform().x;
        if (local != m_local.x) {
            m_local.x = local;
            m_local.changed |= CPropertiesTransform::ChangedPosition;
        }
    }
    TouchedIfMarked();
}

void CAnimationObject::SetY(float y)
{
    if (y != m_absolute.y) {
        m_absolute.y = y;
        m_absolute.changed |= CPropertiesTransform::ChangedPosition;
    }
    if (m_container) {
        const float local = y - m_container->GetTransform().y;
        if (local != m_local.y) {
            m_local.y = local;
            m_local.changed |= CPropertiesTransform::ChangedPosition;
        }
    }
    TouchedIfMarked();
}

bool CAnimationObject::SetPartTextByKey(const std::string& name, const std::string& key)
{
    TSmartIPtr<ITextSprite, IID_TEXT_SPRITE> text(FindChildByName(name).Get());
    if (!text)
        return false;
    text->SetText(LookupText(key));
    return true;
}

bool CAnimationObject::SetPartText(const std::string& name, const std::u16string& value)
{
    TSmartIPtr<ITextSprite, IID_TEXT_SPRITE> text(FindChildByName(name).Get());
    if (!text)
        return false;
    text->SetText(value);
    return true;
}

void CAnimationObject::SetAlpha(float alpha)
{
    if (alpha != m_absolute.alpha) {
        m_absolute.alpha = alpha;
        m_absolute.changed |= CPropertiesTransform::ChangedAlpha;
    }
    if (m_container) {
        const float local = Relative(alpha, m_container->GetTransform().alpha);
        if (local != m_local.alpha) {
            m_local.alpha = local;
            m_local.changed |= CPropertiesTransform::ChangedAlpha;
        }
    }
    TouchedIfMarked();
}

void CAnimationObject::Stop()
{
    ShowFrame(m_endTime);
    if (m_stopAfter)
        m_done = true;
}

void CAnimationObject::FinishAfterThisPass()
{
    // A count of 0 on a running clock is a part whose default count is 0: it
    // wraps endlessly like -1 (0 - 1 at the end of the pass), so it too ends
    // after this pass. On a stopped clock 0 only means the last pass is over.
    if (m_repeatCount != 0 || !m_finished)
        m_repeatCount = 1;
}

void CAnimationObject::SetAngle(float radians)
{
    if (radians != m_absolute.angle) {
        m_absolute.SetAngle(radians);
        m_absolute.changed |= CPropertiesTransform::ChangedAngle;
    }
    if (m_container) {
        const float local = radians - m_container->GetTransform().angle;
        if (local != m_local.angle) {
            m_local.SetAngle(local);
            m_local.changed |= CPropertiesTransform::ChangedAngle;
        }
    }
    TouchedIfMarked();
}

void CAnimationObject::SetScale(float x, float y)
{
    SetScaleX(x);
    SetScaleY(y);
}

void CAnimationObject::SetScaleX(float x)
{
    if (x != m_absolute.scaleX) {
        m_absolute.scaleX = x;
        m_absolute.changed |= CPropertiesTransform::ChangedScale;
    }
    if (m_container) {
        const float local = Relative(x, m_container->GetTransform().scaleX);
        if (local != m_local.scaleX) {
            m_local.scaleX = local;
            m_local.changed |= CPropertiesTransform::ChangedScale;
        }
    }
    TouchedIfMarked();
}

void CAnimationObject::SetScaleY(float y)
{
    if (y != m_absolute.scaleY) {
        m_absolute.scaleY = y;
        m_absolute.changed |= CPropertiesTransform::ChangedScale;
    }
    if (m_container) {
        const float local = Relative(y, m_container->GetTransform().scaleY);
        if (local != m_local.scaleY) {
            m_local.scaleY = local;
            m_local.changed |= CPropertiesTransform::ChangedScale;
        }
    }
    TouchedIfMarked();
}

void CAnimationObject::SetDrawablesScene(const THolder<IScene>& scene)
{
    for (size_t i = 0; i < m_drawables.size(); ++i) {
        if (TSmartIPtr<IDrawable, IID_DRAWABLE> drawable{m_drawables[i].Get()})
            drawable->SetScene(scene);
    }
}

void CAnimationObject::SetContainer(const ContainerPtr& container, bool keep)
{
    // Both the container it leaves and the one it joins are told.
    Touched();
    if (keep) {
        m_container = container;
        m_local = m_absolute;
        Touched();
        return;
    }
    if (m_container) {
        ComposeFromContainer();
        m_local = m_absolute;
    }
    m_container = container;
    if (m_container) {
        // The absolute placement stays what it is; the local one becomes the
        // placement that the new container composes back into it.
        m_local = m_absolute;
        CPropertiesTransform::Inverse(m_local, m_container->GetTransform());
    }
    Touched();
}

void CAnimationObject::SetScene(const THolder<IScene>& scene)
{
    if (scene == m_scene)
        return;
    THolder<IAnimation> self(static_cast<IAnimation*>(this));
    THolder<IScene> old = std::exchange(m_scene, scene);
    if (old)
        old->RemoveAnimation(self);
    if (m_scene)
        m_scene->RegisterAnimation(TAnimationPtr(static_cast<IAnimation*>(this)));
}

void CAnimationObject::SetChildrenVisible(bool visible)
{
    if (visible == m_childrenVisible)
        return;
    m_childrenVisible = visible;
    for (size_t i = 0; i < m_drawables.size(); ++i) {
        if (TSmartIPtr<IDrawable, IID_DRAWABLE> drawable{m_drawables[i].Get()})
            drawable->SetVisible(visible);
    }
}

void CAnimationObject::AdvanceClock(float step)
{
    if (m_currentTime == m_endTime) {
        if (m_repeatCount != -1)
            --m_repeatCount;
        if (m_repeatCount > 0 || m_repeatCount == -1) {
            m_currentTime = m_startTime;
            return;
        }
        m_finished = true;
        // Listeners may drop the last outside holder of this animation.
        THolder<IAnimation> self(static_cast<IAnimation*>(this));
        m_finishedListeners.Fire(TAnimationPtr(static_cast<IAnimation*>(this)));
        if (m_stopAfter)
            m_done = true;
        return;
    }
    m_currentTime = m_currentTime + step;
    if (m_currentTime > m_endTime)
        m_currentTime = m_endTime;
}

bool CAnimationObject::Update(const float& dt)
{
    THolder<IAnimation> self(static_cast<IAnimation*>(this));
    bool flipped = false;
    if (m_visibilityTimer > 0.0f) {
        m_visibilityTimer -= dt;
        if (m_visibilityTimer <= 0.0f) {
            SetVisible(!m_visible);
            flipped = true;
        }
    }
    if (!flipped && m_visible) {
        const float step = m_speed * dt;
        ComposeFromContainer();
        if (!m_finished) {
            AdvanceClock(step);
            UpdateChildren(dt, true);
        } else {
            UpdateChildren(dt, false);
        }
    }
    // The update in which the timer shows or hides the animation updates no
    // drawable: what changed stays marked for the next update, which does.
    if (!flipped) {
        m_absolute.changed = 0;
        m_local.changed = 0;
    }
    return !m_done;
}

}  // namespace GF
