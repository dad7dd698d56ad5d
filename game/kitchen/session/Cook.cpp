#include "game/kitchen/session/Cook.h"

#include <utility>

namespace {

// A pose's named part "all" as the content describes it: its length and
// whether it loops (else it plays once and holds its last frame), and the
// figure's offset down the screen while it plays (the walking poses bob: no
// offset in the first half of the part, `bob` in the second; the working
// pose's bob lies beyond its part and never shows).
struct PosePart {
    float lengthMs;
    bool loops;
    float bob;
};

PosePart PartOf(int pose)
{
    switch (pose) {
    case Cook::kWork: return {600.0f, true, 0.0f};
    case Cook::kIdle: return {400.0f, false, 0.0f};
    case Cook::kLeft:
    case Cook::kDiagonalDown:
    case Cook::kDiagonalUp: return {300.0f, true, -2.0f};
    default: return {400.0f, true, 0.0f};
    }
}

// A box edge in whole pixels, as the scene rounds it.
int RoundEdge(float v)
{
    const float e = v + 0.5f;
    if (!(e > -2.0e9f && e < 2.0e9f))
        return 0;
    return static_cast<int>(e);
}

// The height of the figure's box with its middle on screen row `row` at
// `scale`, in whole pixels: the hot spot half way down (a ten-thousandth
// share of the height, as the content gives it).
float BoxHeight(float row, float scale)
{
    const float hot = Cook::kFigureHeight / 10000.0f * 5000.0f;
    const float top = -hot * scale + row;
    const float bottom = (Cook::kFigureHeight - hot) * scale + row;
    return static_cast<float>(RoundEdge(bottom) - RoundEdge(top));
}

}  // namespace

Cook::Cook()
{
    PlacePicture();
}

Cook::Cook(const CookWalk::Floor& floor, const FloorMath::Quad& quad, float stepTimeMs, CookWalk::Draw draw)
    : m_walk(stepTimeMs, std::move(draw)), m_floor(floor), m_quad(quad)
{
    // The view puts her picture at her start as the level loads.
    PlacePicture();
}

CookWalk::Change Cook::WalkTo(int x, int y)
{
    if (HasLeft())
        return CookWalk::Change::Nothing;
    const CookWalk::Change change = m_walk.WalkTo(m_floor, {static_cast<float>(x), static_cast<float>(y)});
    if (change == CookWalk::Change::Stepped)
        ShowStep();
    else
        SetPose(kIdle);
    return change;
}

CookWalk::Change Cook::Advance(float dt)
{
    const CookWalk::Change change = m_walk.Update(dt);
    switch (change) {
    case CookWalk::Change::Moved: PlacePicture(); break;
    case CookWalk::Change::Stepped: ShowStep(); break;
    case CookWalk::Change::Stopped: StandDown(); break;
    // A blink shows a picture of the idle pose's size and place.
    case CookWalk::Change::BlinkDue:
    case CookWalk::Change::Nothing: break;
    }
    return change;
}

void Cook::StandAtWork()
{
    m_walk.Stand();
    SetPose(kWork);
}

bool Cook::StandInPose(int pose)
{
    if (IsAtWork())
        return false;
    m_walk.Stand();
    SetPose(pose);
    return true;
}

void Cook::StandDown()
{
    m_walk.Stop();
    SetPose(kIdle);
}

void Cook::Leave()
{
    m_walk.SetState(CookWalk::State::None);
    SetPose(kHide);
}

void Cook::SetPose(int pose)
{
    if (pose == m_pose)
        return;
    m_pose = pose;
    m_poseTime = 0.0f;
}

void Cook::ShowStep()
{
    const GF::TPoint<int> step = m_walk.GetStep();
    SetPose(step.y == 0 ? kLeft : (step.y < 0 ? kDiagonalUp : kDiagonalDown));
}

void Cook::AdvancePicture(float dt)
{
    // The scene's clock of a part: at its last millisecond a looping part
    // starts again (without moving on), a part played once holds it; a step
    // of no time does that too.
    const PosePart part = PartOf(m_pose);
    const float end = part.lengthMs - 1.0f;
    if (m_poseTime == end) {
        if (part.loops)
            m_poseTime = 0.0f;
        return;
    }
    m_poseTime = m_poseTime + (dt > 0.0f ? dt : 0.0f);
    if (m_poseTime > end)
        m_poseTime = end;
}

float Cook::FigureRow(float row, float scale) const
{
    // The figure's offset grows with the picture's scale from its row.
    const PosePart part = PartOf(m_pose);
    const float offset = m_poseTime < part.lengthMs / 2.0f ? 0.0f : part.bob;
    return row + scale * ((offset + row) - row);
}

void Cook::PlacePicture()
{
    // As the view places her: the depth scale of her point on the screen,
    // the box of her pose at the new scale but the old row, and her middle
    // raised by that box's height over 2.5.
    const GF::TPoint<float> screen = FloorMath::GridToScreen(m_quad, m_walk.GetPosition());
    const float scale = FloorMath::FloorScale(m_quad, screen);
    // The view's picture takes a step of no time to show its new scale: a
    // looping pose at its part's end starts again first.
    AdvancePicture(0.0f);
    const float height = BoxHeight(FigureRow(m_pictureRow, scale), scale);
    m_pictureRow = screen.y - height / 2.5f;
    m_pictureScale = scale;
}

float Cook::PictureHeight() const
{
    return BoxHeight(FigureRow(m_pictureRow, m_pictureScale), m_pictureScale);
}
