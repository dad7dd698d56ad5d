#include "game/kitchen/field/Pers.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "framework/animation/PropertiesTransform.h"
#include "framework/core/EngineLog.h"
#include "framework/media/GameSound.h"
#include "game/common/effects/PlaySound.h"
#include "game/common/effects/Speech.h"
#include "game/kitchen/field/AnimationParts.h"
#include "platform/GameRand.h"

namespace {

constexpr const char* kWalkSound = "action_move";
constexpr int kLayer = 1500;
constexpr int kTargetDistance = 2;
constexpr GF::TPoint<float> kStartCell{8.0f, 5.0f};

int CellIndex(int x, int y)
{
    return x * CPers::kGrid + y;
}

void PlayAll(const GF::TAnimationPtr& animation)
{
    animation->PlayByName("all", 0, false);
}

}  // namespace

const std::vector<std::string>& CPers::AnimationNames()
{
    // A constant table: nothing to fill or release.
    static const std::vector<std::string> names = {
        "lily.work", "lily.idle",   "",          "",          "lily.left",  "lily.diagonal_down",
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
    pers->m_geometry = geometry ? geometry : GF::THolder<CFieldGeometry>(new CFieldGeometry());
    pers->m_floor = pers->m_geometry->floor;
    pers->CreateAnimations(scene);
    pers->SetAnimation(kIdle);
    pers->SetGridPosition(kStartCell);
    return pers;
}

void CPers::CreateAnimations(const GF::THolder<GF::IScene>& scene)
{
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
        FieldParts::SetActive(animation, false);
        m_animations[static_cast<size_t>(i)] = animation;
    }
}

const GF::TAnimationPtr& CPers::GetAnimationObject(int index) const
{
    static const GF::TAnimationPtr none;
    if (index < 0 || index >= static_cast<int>(m_animations.size()))
        return none;
    return m_animations[static_cast<size_t>(index)];
}

void CPers::ComputeDistances(const CFieldGeometry::FloorBlock& floor, int tx, int ty, Distances& out)
{
    out.fill(kUnreached);
    if (tx < 0 || ty < 0 || tx >= kGrid || ty >= kGrid || floor[static_cast<size_t>(CellIndex(tx, ty))] != 0)
        return;
    // Least costs from the target over the eight neighbours (straight 1,
    // diagonal 2): a search by cost, so that every reachable cell gets its
    // true distance however the walls wind.
    // A heap in a buffer kept between searches, so that a walk allocates
    // nothing once the game runs.
    using Entry = std::pair<int32_t, int>;  // distance, cell
    thread_local std::vector<Entry> open;
    open.clear();
    const auto push = [](const Entry& entry) {
        open.push_back(entry);
        std::push_heap(open.begin(), open.end(), std::greater<Entry>());
    };
    out[static_cast<size_t>(CellIndex(tx, ty))] = kTargetDistance;
    push({kTargetDistance, CellIndex(tx, ty)});
    while (!open.empty()) {
        std::pop_heap(open.begin(), open.end(), std::greater<Entry>());
        const auto [distance, cell] = open.back();
        open.pop_back();
        if (distance != out[static_cast<size_t>(cell)])
            continue;  // reached more cheaply since it was queued
        const int cx = cell / kGrid;
        const int cy = cell % kGrid;
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                const int nx = cx + dx;
                const int ny = cy + dy;
                if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= kGrid || ny >= kGrid)
                    continue;
                const auto next = static_cast<size_t>(CellIndex(nx, ny));
                if (floor[next] != 0)
                    continue;
                const int32_t cost = distance + std::abs(dx) + std::abs(dy);
                if (out[next] == kUnreached || cost < out[next]) {
                    out[next] = cost;
                    push({cost, static_cast<int>(next)});
                }
            }
        }
    }
}

GF::TPoint<int> CPers::TargetCell(const CFieldGeometry::FloorBlock& floor, GF::TPoint<float> p)
{
    const float top = static_cast<float>(kGrid - 1);
    // Not-a-number goes to 0 with the clamp's comparisons.
    p.x = p.x >= 0.0f ? std::min(p.x, top) : 0.0f;
    p.y = p.y >= 0.0f ? std::min(p.y, top) : 0.0f;
    const int ix = static_cast<int>(p.x);
    const int iy = static_cast<int>(p.y);
    if (floor[static_cast<size_t>(CellIndex(ix, iy))] == 0)
        return {ix, iy};
    int left = -1000;
    for (int x = ix; x >= 0; --x)
        if (floor[static_cast<size_t>(CellIndex(x, iy))] == 0) {
            left = x;
            break;
        }
    int right = 1000;
    for (int x = ix; x < kGrid; ++x)
        if (floor[static_cast<size_t>(CellIndex(x, iy))] == 0) {
            right = x;
            break;
        }
    int x = p.x - static_cast<float>(left) < static_cast<float>(right) - p.x ? left : right;
    if (x < 0 || x >= kGrid)
        x = kGrid / 2;
    return {x, iy};
}

void CPers::Update(float dt)
{
    switch (m_state) {
    case State::Idle:
        UpdateIdle(dt);
        break;
    case State::Walking:
        UpdateWalk(dt);
        break;
    case State::None:
        break;
    }
}

void CPers::WalkTo(const GF::TPoint<float>& target)
{
    if (m_animationIndex == kHide)
        return;
    PlaySound(kWalkSound, -1);
    m_floor = m_geometry->floor;
    const GF::TPoint<int> cell = TargetCell(m_floor, target);
    ComputeDistances(m_floor, cell.x, cell.y, m_distances);
    m_stateTime = 0.0f;
    m_state = State::Walking;
    m_cell = {static_cast<int>(m_gridPosition.x + 0.5f), static_cast<int>(m_gridPosition.y + 0.5f)};
    NextStep();
}

void CPers::NextStep()
{
    m_stateTime = 0.0f;
    const int cx = m_cell.x;
    const int cy = m_cell.y;
    const bool inside = cx >= 0 && cy >= 0 && cx < kGrid && cy < kGrid;
    int32_t best = inside ? m_distances[static_cast<size_t>(CellIndex(cx, cy))] : kUnreached;
    // A cook standing where no route reaches (a blocked cell) steps onto the
    // cheapest neighbour that has a route.
    if (best == kUnreached)
        best = INT32_MAX;
    GF::TPoint<int> next = m_cell;
    for (int x = cx - 1; x <= cx + 1; ++x) {
        for (int y = cy - 1; y <= cy + 1; ++y) {
            if (x < 0 || y < 0 || x >= kGrid || y >= kGrid)
                continue;
            const int32_t v = m_distances[static_cast<size_t>(CellIndex(x, y))];
            if (v > 1 && v < best) {
                best = v;
                next = {x, y};
            }
        }
    }
    const GF::TPoint<float> from{static_cast<float>(cx), static_cast<float>(cy)};
    m_segment.start = from;
    m_segment.slope = {static_cast<float>(next.x - cx), static_cast<float>(next.y - cy)};
    if (next.x == cx && next.y == cy) {
        StopWalking();
        return;
    }
    const int dy = next.y - cy;
    const int dx = next.x - cx;
    m_mirrored = false;
    SetAnimation(dy == 0 ? kLeft : (dy < 0 ? kDiagonalUp : kDiagonalDown));
    if (dx == -1)
        m_mirrored = true;
    else if (dx == 0)
        m_mirrored = (dy < 0) == (next.x > kGrid / 2);
    m_cell = next;
}

void CPers::UpdateWalk(float dt)
{
    const float step = m_geometry->stepTime;
    m_stateTime += dt;
    if (m_stateTime > step) {
        NextStep();
        return;
    }
    GF::TPoint<float> point;
    m_segment.Apply(point, m_stateTime / step);
    SetGridPosition(point);
}

void CPers::UpdateIdle(float dt)
{
    m_blinkTimer -= dt;
    if (m_blinkTimer <= 0.0f) {
        m_blinkTimer = kBlinkBaseMs + static_cast<float>(GameRand() % kBlinkSpreadMs);
        if (m_animationIndex != kHide && m_current && m_current->IsFinished()) {
            SetAnimation(kBlink);
            if (m_current)
                PlayAll(m_current);
        }
    }
    m_stateTime += dt;
    if (m_stateTime > kIdleSpeechMs) {
        m_stateTime = 0.0f;
        PlaySpeech("waiting");
    }
}

void CPers::StopWalking()
{
    GF::Eng::CGameSound::Instance()->Stop(kWalkSound);
    SetAnimation(kIdle);
    m_stateTime = 0.0f;
    m_state = State::Idle;
}

void CPers::Stand(int index)
{
    if (m_animationIndex != index)
        SetAnimation(index);
    m_stateTime = 0.0f;
    m_state = State::None;
}

void CPers::SetAnimation(int index)
{
    m_animationIndex = index;
    const GF::TAnimationPtr next = GetAnimationObject(index);
    if (next == m_current)
        return;
    if (m_current && next) {
        const CPropertiesTransform& from = m_current->GetTransform();
        next->SetPosition(from.x, from.y);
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
    m_gridPosition = grid;
    if (!m_current)
        return;
    const CFieldGeometry::Quad& q = m_geometry->quad;
    const GF::TPoint<float> screen = FloorMath::GridToScreen(q, grid);
    const float scale = FloorMath::FloorScale(q, screen);
    m_current->SetScale(m_mirrored ? -scale : scale, scale);
    m_current->Update(0.0f);
    const GF::TRect<int> rect = m_current->GetBoundingRect();
    const float height = static_cast<float>(rect.bottom - rect.top);
    m_current->SetPosition(screen.x, screen.y - height / 2.5f);
}

void CPers::Pause(bool halt)
{
    GF::Eng::CGameSound::Instance()->Stop(kWalkSound);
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
