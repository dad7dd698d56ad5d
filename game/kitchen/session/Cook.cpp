#include "game/kitchen/session/Cook.h"

#include <utility>

#include "framework/core/MathUtil.h"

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

// The share of its animation's scale the figure takes over: all of it, as
// the scene composes it (1 + (scale - 1)).
float InheritedScale(float scale)
{
    return 1.0f * (scale - 1.0f) + 1.0f;
}

// The cancel pose's turn at `time` into its part, in radians: from -4
// degrees to 4 in a straight line over its first 200 ms, back to -4 over
// the next 200, held there past its keys; the degrees turned into radians
// and each line blended as the scene plays the content's track.
float CancelTurn(float time)
{
    const float tilt = static_cast<float>(4.0 / 180.0 * 3.1415927410125732);
    constexpr float kSpan = 200.0f;
    if (!(time < 2.0f * kSpan))
        return -tilt;
    const bool back = !(time < kSpan);
    const float from = back ? tilt : -tilt;
    const float to = back ? -tilt : tilt;
    float f = (time - (back ? kSpan : 0.0f)) / kSpan;
    if (f > 1.0f)
        f = 1.0f;
    const double fd = static_cast<double>(f);
    return static_cast<float>(static_cast<double>(from) * (1.0 - fd) + static_cast<double>(to) * fd);
}

// The height of the figure's box with its middle on screen row `row` at
// `scale`, turned by `turn` radians about its middle, in whole pixels: the
// hot spot in its middle (a ten-thousandth share of each side, as the
// content gives it), the corners turned in single precision as the scene
// turns a picture, and the box around them rounded edge by edge.
float BoxHeight(float row, float scale, float turn)
{
    const float hotX = Cook::kFigureWidth / 10000.0f * 5000.0f;
    const float hotY = Cook::kFigureHeight / 10000.0f * 5000.0f;
    const float size = InheritedScale(scale);
    const float left = -hotX * size;
    const float top = -hotY * size;
    const float right = (Cook::kFigureWidth - hotX) * size;
    const float bottom = (Cook::kFigureHeight - hotY) * size;
    // An upright picture's corners are only moved (the scene turns none
    // by an angle of 0).
    const bool turned = turn != 0.0f;
    const float c = turned ? CosF(turn) : 1.0f;
    const float s = turned ? SinF(turn) : 0.0f;
    const float corners[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    float high = 0.0f;
    float low = 0.0f;
    for (int i = 0; i < 4; ++i) {
        const float a = corners[i][0];
        const float b = corners[i][1];
        const float y = turned ? a * s + b * c + row : b + row;
        if (i == 0 || y < high)
            high = y;
        if (i == 0 || y > low)
            low = y;
    }
    // Edges rounded out of order (an edge beyond the rounding's range
    // counts as 0) are put back in order, as the scene's box is.
    // (Far apart, they are subtracted in a wider integer.)
    const long long upper = RoundEdge(high);
    const long long lower = RoundEdge(low);
    return static_cast<float>(lower > upper ? lower - upper : upper - lower);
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
    // The view's picture of the pose plays from its start, and the scene
    // draws it there at once (a step of no time).
    m_pose = pose;
    m_poseTime = 0.0f;
    m_held = false;
    DrawFrame();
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
    // of no time does that too. A held picture's clock stands.
    const PosePart part = PartOf(m_pose);
    const float end = part.lengthMs - 1.0f;
    if (!m_held && m_poseTime == end) {
        if (part.loops)
            m_poseTime = 0.0f;
    } else if (!m_held) {
        m_poseTime = m_poseTime + (dt > 0.0f ? dt : 0.0f);
        if (m_poseTime > end)
            m_poseTime = end;
    }
    DrawFrame();
}

void Cook::DrawFrame()
{
    // The scene draws the parts of a picture that plays at its clock, and
    // tells them after each frame whether it still plays: parts told that
    // it stands keep the frame they show until a frame finds it playing
    // again.
    Drawn& drawn = DrawnOf(m_pose);
    if (drawn.following)
        drawn.time = m_poseTime;
    drawn.following = !m_held;
}

void Cook::HoldPicture(bool hold)
{
    // The view's picture of a cook who has left does neither.
    if (HasLeft())
        return;
    if (!hold) {
        // The pose plays again from its start; what the picture shows
        // changes with the scene's next frames.
        m_held = false;
        m_poseTime = 0.0f;
        return;
    }
    // The picture shows the frame of its clock and stands on it: its parts
    // are drawn there while it still plays, then told that it stands.
    m_held = false;
    DrawFrame();
    m_held = true;
}

Cook::Drawn& Cook::DrawnOf(int pose)
{
    return pose >= 0 && pose < kPoseCount ? m_drawn[static_cast<size_t>(pose)]
                                          : m_drawn[static_cast<size_t>(kPoseCount)];
}

const Cook::Drawn& Cook::DrawnOf(int pose) const
{
    return pose >= 0 && pose < kPoseCount ? m_drawn[static_cast<size_t>(pose)]
                                          : m_drawn[static_cast<size_t>(kPoseCount)];
}

float Cook::FigureRow(float row, float scale) const
{
    // The figure's offset at the frame her picture shows grows with the
    // picture's scale from its row.
    const PosePart part = PartOf(m_pose);
    const float offset = DrawnOf(m_pose).time < part.lengthMs / 2.0f ? 0.0f : part.bob;
    return row + scale * ((offset + row) - row);
}

float Cook::FigureTurn() const
{
    return m_pose == kCancel ? CancelTurn(DrawnOf(m_pose).time) : 0.0f;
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
    const float height = BoxHeight(FigureRow(m_pictureRow, scale), scale, FigureTurn());
    m_pictureRow = screen.y - height / 2.5f;
    m_pictureScale = scale;
}

float Cook::PictureHeight() const
{
    return BoxHeight(FigureRow(m_pictureRow, m_pictureScale), m_pictureScale, FigureTurn());
}
