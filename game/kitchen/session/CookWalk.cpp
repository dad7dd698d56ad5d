#include "game/kitchen/session/CookWalk.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace {

constexpr int kGrid = CookWalk::kGridSize;
constexpr int kTargetDistance = 2;

int CellIndex(int x, int y)
{
    return x * kGrid + y;
}

// start + slope * fraction, reckoned in double and rounded once, as the
// engine's line strategy does, so that a walk's positions stay the same
// to the bit as they were when the figure moved itself.
float Line(float slope, float start, float fraction)
{
    return static_cast<float>(static_cast<double>(slope) * static_cast<double>(fraction) + static_cast<double>(start));
}

// A grid coordinate as the cell it lies in, rounded to the nearest: always
// a cell of the grid (not-a-number goes to 0), so that no position, however
// it came about, makes a cell the grid has no room for.
int NearestCell(float v)
{
    const float top = static_cast<float>(kGrid - 1);
    const float rounded = v + 0.5f;
    return static_cast<int>(rounded >= 0.0f ? std::min(rounded, top) : 0.0f);
}

}  // namespace

CookWalk::CookWalk(float stepTimeMs, Draw draw)
    : m_stepDuration(std::isfinite(stepTimeMs) && stepTimeMs >= 0.0f ? stepTimeMs : kStepTimeMs),
      m_draw(std::move(draw))
{
}

void CookWalk::ComputeDistances(const Floor& floor, int tx, int ty, Distances& out)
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

GF::TPoint<int> CookWalk::TargetCell(const Floor& floor, GF::TPoint<float> p)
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

CookWalk::Change CookWalk::WalkTo(const Floor& floor, const GF::TPoint<float>& target)
{
    const GF::TPoint<int> cell = TargetCell(floor, target);
    ComputeDistances(floor, cell.x, cell.y, m_distances);
    m_stepTime = 0.0f;
    m_state = State::Walking;
    m_cell = {NearestCell(m_position.x), NearestCell(m_position.y)};
    return NextStep();
}

CookWalk::Change CookWalk::NextStep()
{
    m_stepTime = 0.0f;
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
    m_step = {next.x - cx, next.y - cy};
    m_stepStart = {static_cast<float>(cx), static_cast<float>(cy)};
    m_stepSlope = {static_cast<float>(m_step.x), static_cast<float>(m_step.y)};
    if (m_step.x == 0 && m_step.y == 0) {
        Stop();
        return Change::Stopped;
    }
    m_cell = next;
    return Change::Stepped;
}

CookWalk::Change CookWalk::Update(float dt)
{
    // Time runs forwards: a frame of negative length (or not a number) is
    // none.
    if (!(dt >= 0.0f))
        dt = 0.0f;
    switch (m_state) {
    case State::Walking: {
        m_stepTime += dt;
        if (m_stepTime > m_stepDuration)
            return NextStep();
        // Within the step (a step of no time is walked at once).
        const float fraction = m_stepDuration > 0.0f ? std::clamp(m_stepTime / m_stepDuration, 0.0f, 1.0f) : 1.0f;
        m_position = {Line(m_stepSlope.x, m_stepStart.x, fraction), Line(m_stepSlope.y, m_stepStart.y, fraction)};
        return Change::Moved;
    }
    case State::Idle:
        m_blinkTimer -= dt;
        if (m_blinkTimer <= 0.0f) {
            m_blinkTimer = kBlinkBaseMs + static_cast<float>((m_draw ? m_draw() : 0) % kBlinkSpreadMs);
            return Change::BlinkDue;
        }
        return Change::Nothing;
    case State::None: break;
    }
    return Change::Nothing;
}

void CookWalk::Stop()
{
    m_stepTime = 0.0f;
    m_state = State::Idle;
}

void CookWalk::Stand()
{
    m_stepTime = 0.0f;
    m_state = State::None;
}
