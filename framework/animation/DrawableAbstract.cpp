#include "framework/animation/DrawableAbstract.h"

#include <algorithm>
#include <limits>
#include <type_traits>
#include <utility>

#include "framework/animation/AnimationObject.h"
#include "framework/animation/EditCount.h"
#include "framework/core/BlockPool.h"
#include "framework/core/EngineLog.h"
#include "platform/Engine.h"

namespace GF {

namespace {

CDrawableAbstract::AnimationDataLookup& Lookup()
{
    static CDrawableAbstract::AnimationDataLookup lookup;
    return lookup;
}

}  // namespace

CBlockPool& CDrawableAbstract::Tracks::Blocks()
{
    static constinit TNeverDestroyed<CBlockPool> blocks(sizeof(Tracks), 64);
    return *blocks;
}

void* CDrawableAbstract::Tracks::operator new(size_t size)
{
    return Blocks().Allocate(size);
}

void CDrawableAbstract::Tracks::operator delete(void* block, size_t size) noexcept
{
    Blocks().Free(block, size);
}

const CDrawableAbstract::Tracks& CDrawableAbstract::StartingTracks()
{
    // Never bound and never changed: every track holds its starting value.
    static const Tracks starting;
    return starting;
}

CDrawableAbstract::Tracks& CDrawableAbstract::MakeTracks()
{
    if (!m_tracks)
        m_tracks.reset(new Tracks());
    return *m_tracks;
}

void CDrawableAbstract::SetAnimationDataLookup(AnimationDataLookup lookup)
{
    Lookup() = std::move(lookup);
}

bool CDrawableAbstract::HasAnimationDataLookup()
{
    return static_cast<bool>(Lookup());
}

CDrawableAbstract::~CDrawableAbstract() = default;

bool CDrawableAbstract::QueryDrawableInterface(const int& id, void** out)
{
    switch (id) {
    case IID_BASE:
        return ProvideInterface<IBase>(this, out);
    case IID_OBJECT_ANIMATION:
        return ProvideInterface<IObjectAnimation>(this, out);
    case IID_DRAWABLE:
        return ProvideInterface<IDrawable>(this, out);
    case IID_SUBSTITUTED_CONTAINER:
        return ProvideInterface<ISubstitutedContainer>(this, out);
    default:
        *out = nullptr;
        return false;
    }
}

void CDrawableAbstract::SetObjectData(const THolder<IObjectData>& data)
{
    if (m_tracks) {
        // Blend and colour keep their span until the new keys replace it.
        Tracks& t = *m_tracks;
        t.offset.Clear();
        t.hotspot.Clear();
        t.idResource.Clear();
        t.layer.Clear();
        t.opaque.Clear();
        t.rotate.Clear();
        t.scale.Clear();
        t.commandSubst.Clear();
    }
    for (const SubstPtr& animation : std::exchange(m_substituted, {}))
        animation->ReleaseLinks();

    m_objectData = THolder<IDrawableObjectData>(dynamic_cast<IDrawableObjectData*>(data.Get()));
    if (!m_objectData) {
        NoteTrackKeys();
        return;
    }

    BindTracks();

    const int count = m_objectData->GetSubstAnimationCount();
    for (int i = 0; i < count; ++i) {
        if (THolder<ISubstAnimationDescription> description = m_objectData->GetSubstAnimation(i))
            CreateSubstAnimation(description->GetModule(), description->GetAnimation());
    }
    BuildCommandKeys();
    NoteTrackKeys();
}

void CDrawableAbstract::BindTracks()
{
    const auto blend = m_objectData->GetBlendKeys();
    const auto color = m_objectData->GetColorKeys();
    const auto offset = m_objectData->GetOffsetKeys();
    const auto hotspot = m_objectData->GetHotspotKeys();
    const auto idResource = m_objectData->GetIDResourceKeys();
    const auto layer = m_objectData->GetLayerKeys();
    const auto opaque = m_objectData->GetOpaqueKeys();
    const auto rotate = m_objectData->GetRotateKeys();
    const auto scale = m_objectData->GetScaleKeys();
    // Binding no list leaves a track as it starts: a drawable without a
    // block needs none for data without lists. An empty list is bound all
    // the same, as keys given to it later play.
    if (!m_tracks && !blend && !color && !offset && !hotspot && !idResource && !layer && !opaque && !rotate && !scale)
        return;
    Tracks& t = MakeTracks();
    t.blend.Bind(blend);
    t.color.Bind(color);
    t.offset.Bind(offset);
    t.hotspot.Bind(hotspot);
    t.idResource.Bind(idResource);
    t.layer.Bind(layer);
    t.opaque.Bind(opaque);
    t.rotate.Bind(rotate);
    t.scale.Bind(scale);
}

void CDrawableAbstract::BuildCommandKeys()
{
    const THolder<CommandSubstList> records = m_objectData->GetCommandSubstAnimations();
    const size_t count = records ? records->Get().size() : 0;
    for (size_t i = 0; i < count; ++i) {
        const CCommandSubstAnimation& record = records->Get()[i];
        const size_t point = record.name.find('.');
        THolder<IAnimation> found;
        std::string part;
        if (point == std::string::npos) {
            found = FindSubstAnimation(record.name);
            part = kWholePart;
        } else if (record.name.find('#') != std::string::npos) {
            EngineLog("Still No Implement Substituted Included");
        } else {
            found = FindSubstAnimation(record.name.substr(0, point));
            part = record.name.substr(point + 1);
        }
        if (!found)
            continue;
        found->SetVisible(false);
        Param::CommandSubstAnimation::Key key;
        key.value.animation = SubstPtr(found);
        key.value.name = std::move(part);
        key.mode = PARAM_MODE_HOLD;
        key.duration = record.time;
        MakeTracks().commandSubst.EditKeys().push_back(std::move(key));
    }
    // The total is the last key's time; 0 without keys.
    if (m_tracks)
        m_tracks->commandSubst.RecalcDuration();
}

void CDrawableAbstract::Detach()
{
    DropAnimation();
    SetScene(THolder<IScene>());
    // Index loop: releasing links may call back into this drawable.
    for (size_t i = 0; i < m_substituted.size(); ++i) {
        SubstPtr animation = m_substituted[i];
        animation->ReleaseLinks();
    }
}

template <class Visit>
void CDrawableAbstract::VisitTracks(uint16_t mask, const Visit& visit)
{
    if (mask == 0 || !m_tracks)
        return;
    // In the order of the bits.
    Tracks& t = *m_tracks;
    if (mask & kTrackBlend)
        visit(t.blend, 0);
    if (mask & kTrackColor)
        visit(t.color, 1);
    if (mask & kTrackOffset)
        visit(t.offset, 2);
    if (mask & kTrackHotspot)
        visit(t.hotspot, 3);
    if (mask & kTrackIDResource)
        visit(t.idResource, 4);
    if (mask & kTrackLayer)
        visit(t.layer, 5);
    if (mask & kTrackOpaque)
        visit(t.opaque, 6);
    if (mask & kTrackRotate)
        visit(t.rotate, 7);
    if (mask & kTrackScale)
        visit(t.scale, 8);
    if (mask & kTrackCommandSubst)
        visit(t.commandSubst, 9);
}

void CDrawableAbstract::NoteTrackKeys()
{
    VisitTracks(kAllTracks, [this](const auto& track, int index) {
        // The list's holder, not the list: noting it is no edit.
        m_tracks->keyLists[index] = track.GetKeys().Get();
    });
    m_commandKeys = m_tracks && !m_tracks->commandSubst.GetKeyList().empty();
    NoteListEdits();
    m_staleTracks = kAllTracks;
    // The values may have been reset or the lists replaced.
    m_steady = false;
    m_placementKept = false;
    TellAnimation();
}

void CDrawableAbstract::TellAnimation()
{
    if (m_animation)
        m_animation->ChildChanged();
}

namespace {

// The list a track of this type is bound to, as noted in the block.
template <class Track>
const typename Track::KeyListRef* BoundList(const void* noted)
{
    return static_cast<const typename Track::KeyListRef*>(noted);
}

}  // namespace

void CDrawableAbstract::NoteListEdits()
{
    VisitTracks(kAllTracks, [this](const auto& track, int index) {
        const auto* list = BoundList<std::remove_cvref_t<decltype(track)>>(m_tracks->keyLists[index]);
        m_tracks->listEdits[index] = list ? list->Edits() : 0;
    });
}

uint16_t CDrawableAbstract::KeyedTracks()
{
    // Reads the bound lists (shared with the object data, and with every
    // other player of it), not the tracks.
    uint16_t keyed = 0;
    VisitTracks(kAllTracks, [this, &keyed](const auto& track, int index) {
        const auto* list = BoundList<std::remove_cvref_t<decltype(track)>>(m_tracks->keyLists[index]);
        if (list && !list->Get().empty())
            keyed |= static_cast<uint16_t>(1u << index);
    });
    return keyed;
}

void CDrawableAbstract::UpdateTracks(float time)
{
    // A track without keys reports no change, whatever it reported before:
    // those that had keys at the last update, or were bound anew since, are
    // told so; the others have said so since.
    const uint16_t keyed = KeyedTracks();
    uint16_t changed = 0;
    VisitTracks(keyed | m_staleTracks, [this, time, keyed, &changed](auto& track, int index) {
        track.SetChanged(false);
        if (!(keyed & (1u << index)))
            return;
        // A list edited since the track took it in: its spans' total, the
        // search's resume point and the span it holds belong to the keys it
        // had before.
        const auto* list = BoundList<std::remove_cvref_t<decltype(track)>>(m_tracks->keyLists[index]);
        if (list->Edits() != m_tracks->listEdits[index])
            track.RetakeKeys();
        if (track.Update(time))
            changed |= static_cast<uint16_t>(1u << index);
    });
    m_staleTracks = keyed;
    m_changedTracks = changed;
    ++m_trackEvaluations;
    NoteSteadyWindow(time);
}

void CDrawableAbstract::NoteSteadyWindow(float time)
{
    float from = -std::numeric_limits<float>::infinity();
    float until = std::numeric_limits<float>::infinity();
    bool steady = true;
    NoteListEdits();
    VisitTracks(kAllTracks, [&](const auto& track, int index) {
        const auto* list = BoundList<std::remove_cvref_t<decltype(track)>>(m_tracks->keyLists[index]);
        if (!steady || !list || list->Get().empty())
            return;
        float trackFrom = 0.0f, trackUntil = 0.0f;
        if (!track.SteadyWindow(time, trackFrom, trackUntil)) {
            steady = false;
            return;
        }
        from = std::max(from, trackFrom);
        until = std::min(until, trackUntil);
    });
    m_steady = steady && from < until;
    m_steadyFrom = from;
    m_steadyUntil = until;
    m_steadyEdits = CEditCount::Current();
}

bool CDrawableAbstract::Steady(float time)
{
    if (!m_steady || !(time >= m_steadyFrom && time < m_steadyUntil))
        return false;
    // No list was handed out for changing since the lengths were noted:
    // the lists (shared, elsewhere in memory) need not be read.
    const uint64_t edits = CEditCount::Current();
    if (edits == m_steadyEdits)
        return true;
    // A shared list that was edited (keys gained, lost or changed in
    // place) plays from the next update.
    bool same = true;
    VisitTracks(kAllTracks, [this, &same](const auto& track, int index) {
        const auto* list = BoundList<std::remove_cvref_t<decltype(track)>>(m_tracks->keyLists[index]);
        if (list && list->Edits() != m_tracks->listEdits[index])
            same = false;
    });
    if (same)
        m_steadyEdits = edits;
    return same;
}

void CDrawableAbstract::ClearTrackChanges()
{
    VisitTracks(m_staleTracks, [](auto& track, int) { track.SetChanged(false); });
    m_staleTracks = 0;
    m_changedTracks = 0;
}

void CDrawableAbstract::PlaceFromTracks()
{
    if (m_placementKept) {
        const Placement& p = m_placement;
        m_transform.x = p.x;
        m_transform.y = p.y;
        m_transform.layer = p.layer;
        m_transform.alpha = p.alpha;
        m_transform.angle = p.angle;
        m_transform.sin = p.sin;
        m_transform.cos = p.cos;
        m_transform.scaleX = p.scaleX;
        m_transform.scaleY = p.scaleY;
        m_transform.changed = 0;
        return;
    }
    CPropertiesTransform::FromProperties(m_transform, *this);
    const CPropertiesTransform& t = m_transform;
    m_placement = {t.x, t.y, t.sin, t.cos, t.alpha, t.angle, t.scaleX, t.scaleY, t.layer};
    m_placementKept = true;
}

bool CDrawableAbstract::Update(const float& dt)
{
    if (!MayCallOut())
        return UpdateWith(dt, m_animation.Get());
    // An update that calls out may hand this drawable's last holder, or its
    // animation's, to a call that drops it.
    const THolder<IObjectAnimation> self(static_cast<IObjectAnimation*>(this));
    const THolder<IAnimation> owner(m_animation.Get());
    return UpdateWith(dt, owner.Get());
}

bool CDrawableAbstract::UpdateWith(const float& dt, IAnimation* owner)
{
    // The substituted animations, updated at the end, lie elsewhere in
    // memory: their first lines load while the placement is made.
    for (const SubstPtr& animation : m_substituted)
        __builtin_prefetch(animation.Get());
    const float time = owner ? owner->GetCurrentTime() : 0.0f;

    if (!m_playing) {
        ClearTrackChanges();
    } else if (Steady(time)) {
        // Nothing to evaluate: the flags of what the last update changed go
        // down, and the placement stands.
        m_trackTime = time;
        ClearTrackChanges();
    } else {
        m_trackTime = time;
        UpdateTracks(time);
        // A changed flag may come without a new value (a span begins on the
        // value the last one ended with): the placement is taken anew.
        m_placementKept = false;
    }

    PlaceFromTracks();
    ApplyModifier();
    if (owner)
        CPropertiesTransform::Compose(m_transform, owner->GetTransform());

    RunCommand();
    for (size_t i = 0; i < m_substituted.size(); ++i) {
        const THolder<IAnimation> animation = m_substituted[i].ToHolder();
        animation->Update(dt);
    }

    // Follows the animation's clock; set here without moving the edit
    // count, as the animation walking this update sees the flag below.
    m_playingSynced = false;
    if (owner && m_playing == owner->IsFinished()) {
        m_playing = !m_playing;
        m_playingSynced = true;
    }

    // The scene's order follows the layers' values: a placement marked
    // changed whole (an animation shown again at a frame) keeps its layer,
    // and sorting for it would only cost a walk over every drawable.
    if (m_transform.layer != m_sortedLayer) {
        m_sortedLayer = m_transform.layer;
        if (m_scene)
            m_scene->RequestSort();
    }
    return true;
}

void CDrawableAbstract::SetPlaying(bool playing)
{
    if (playing != m_playing)
        TellAnimation();
    m_playing = playing;
}

bool CDrawableAbstract::SubstitutedStandStill()
{
    if (m_commandKeys)
        return false;
    for (const SubstPtr& animation : m_substituted) {
        if (!animation->StandsStill())
            return false;
    }
    return true;
}

bool CDrawableAbstract::QuietWindow(float& from, float& until)
{
    // Whatever the next update would still clear or take anew, and whatever
    // changes by itself (a substituted animation that plays), keeps it
    // running.
    m_leftAlone = false;
    if (m_staleTracks != 0 || m_changedTracks != 0 || m_transform.changed != 0 || !m_placementKept || m_playingSynced ||
        StepsEveryFrame() || !SubstitutedStandStill())
        return false;
    if (!m_playing) {
        from = -std::numeric_limits<float>::infinity();
        until = std::numeric_limits<float>::infinity();
    } else if (m_steady) {
        from = m_steadyFrom;
        until = m_steadyUntil;
    } else {
        return false;
    }
    m_leftAlone = true;
    return true;
}

void CDrawableAbstract::SubstitutedChanged()
{
    if (m_leftAlone) {
        m_leftAlone = false;
        TellAnimation();
    }
}

void CDrawableAbstract::RunCommand()
{
    // The changed bit stands for the track's flag without touching it.
    if (!(m_changedTracks & kTrackCommandSubst) || !m_animation)
        return;
    const Param::CommandSubstAnimation::Key& key = m_tracks->commandSubst.GetCurrent();
    const float at = key.duration;
    if (!(m_animation->GetStartTime() <= at && at <= m_animation->GetEndTime()))
        return;
    if (SubstPtr animation = key.value.animation) {
        const std::string part = key.value.name;
        animation->PlayByName(part, 0, false);
    }
}

void CDrawableAbstract::SetScene(const THolder<IScene>& scene)
{
    const THolder<IScene> incoming = scene;
    if (m_scene && m_visible)
        m_scene->RemoveDrawable(THolder<IDrawable>(static_cast<IDrawable*>(this)));
    m_scene = incoming;
    if (m_scene && m_visible)
        m_scene->RegisterDrawable(TSmartIPtr<IDrawable, IID_DRAWABLE>(static_cast<IDrawable*>(this)));
    for (size_t i = 0; i < m_substituted.size(); ++i) {
        SubstPtr animation = m_substituted[i];
        animation->SetDrawablesScene(m_scene);
    }
}

void CDrawableAbstract::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    if (m_scene) {
        const THolder<IScene> scene = m_scene;
        if (visible)
            scene->RegisterDrawable(TSmartIPtr<IDrawable, IID_DRAWABLE>(static_cast<IDrawable*>(this)));
        else
            scene->RemoveDrawable(THolder<IDrawable>(static_cast<IDrawable*>(this)));
    }
    for (size_t i = 0; i < m_substituted.size(); ++i) {
        SubstPtr animation = m_substituted[i];
        animation->SetChildrenVisible(visible);
    }
}

THolder<IAnimation> CDrawableAbstract::Substitute(const THolder<IAnimationData>& data)
{
    if (!CAnimationObject::MaySubstitute(data.Get()))
        return {};
    THolder<CAnimationObject> object = CreateAnimationObject(data);
    SubstPtr animation(object);
    if (!animation)
        return {};
    m_substituted.push_back(animation);
    // The drawable now calls out every update.
    TellAnimation();
    animation->SetContainer(TSmartIPtr<ISubstitutedContainer, IID_SUBSTITUTED_CONTAINER>(
                                static_cast<ISubstitutedContainer*>(this)),
                            true);
    animation->SetScene(THolder<IScene>());
    animation->SetDrawablesScene(m_scene);
    animation->PlayByName(kWholePart, 0, false);
    return animation.ToHolder();
}

THolder<IAnimation> CDrawableAbstract::CreateSubstAnimation(const std::string& module, const std::string& name)
{
    const AnimationDataLookup& lookup = Lookup();
    if (!lookup) {
        EngineLog("No animation data look-up is installed; substituted animations are skipped");
        return {};
    }
    THolder<IAnimationData> data = lookup(module, name);
    if (!data)
        return {};
    return Substitute(data);
}

THolder<IAnimation> CDrawableAbstract::CreateSubstAnimation(const std::string& resourceName)
{
    // "module.name"; the name may hold further points. Without a point every
    // module is searched.
    const size_t point = resourceName.find('.');
    if (point == std::string::npos)
        return CreateSubstAnimation(std::string(), resourceName);
    return CreateSubstAnimation(resourceName.substr(0, point), resourceName.substr(point + 1));
}

THolder<IAnimation> CDrawableAbstract::GetSubstAnimation(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_substituted.size())
        return {};
    return m_substituted[static_cast<size_t>(index)].ToHolder();
}

THolder<IAnimation> CDrawableAbstract::FindSubstAnimation(const std::string& name)
{
    for (const SubstPtr& animation : m_substituted) {
        const char* own = animation->GetName();
        if (own && name == own)
            return animation.ToHolder();
    }
    return {};
}

bool CDrawableAbstract::RemoveSubstAnimation(const std::string& name)
{
    return RemoveSubstAnimationObject(FindSubstAnimation(name));
}

bool CDrawableAbstract::RemoveSubstAnimationObject(const THolder<IAnimation>& animation)
{
    const auto listed = std::find_if(m_substituted.begin(), m_substituted.end(),
                                     [&](const SubstPtr& entry) { return animation && entry.Get() == animation.Get(); });
    if (listed == m_substituted.end())
        return false;
    const THolder<IAnimation> found = animation;
    if (m_tracks && m_tracks->commandSubst.GetKeys()) {
        std::erase_if(m_tracks->commandSubst.EditKeys(), [&](const Param::CommandSubstAnimation::Key& key) {
            return key.value.animation.Get() == found.Get();
        });
    }
    ResyncCommandTrack();
    NoteTrackKeys();
    found->ReleaseLinks();
    std::erase_if(m_substituted, [&](const SubstPtr& entry) { return entry.Get() == found.Get(); });
    return true;
}

void CDrawableAbstract::ResyncCommandTrack()
{
    // The track knows its current key by index, and erasing keys moves the
    // later ones up: left alone, the index would name another key, which then
    // either never starts (it silently takes the erased key's place) or starts
    // a second time (the index has moved off it). The span is found anew at
    // the time the track was last evaluated, without reporting a change.
    // Without a block there are no keys to find.
    if (!m_tracks)
        return;
    CParamTrack<Param::CommandSubstAnimation>& track = m_tracks->commandSubst;
    const THolder<CParamTrack<Param::CommandSubstAnimation>::KeyListRef> keys = track.GetKeys();
    const bool evaluated = track.GetIndex() >= 0;
    track.Clear();
    track.Bind(keys);
    if (evaluated)
        track.Update(m_trackTime);
    track.SetChanged(false);
}

}  // namespace GF
