// Cook: the cook of a restaurant level as its rules move her: her walk over
// the level's floor (CookWalk: the routes, the steps, her state and the
// idle blink's draws) and her pose, which her walk depends on (a pose with
// the cook's queue waits in place of its own while she stands at a
// standing device; once she has left the kitchen she walks no more until a
// pose brings her back). The session owns her and moves her at the points
// of the frame where the field has always moved its picture of her: her
// walk's frame after the input's, a walk as its task starts, a pose as a
// device's work or a wait starts and ends, her leaving as the level ends.
// Each command answers what changed for the view (CPers) to show.
//
// Where she stands at a kitchen object depends on the height of her picture
// at the click, as the view's scene boxes it: the box of her pose's frame,
// at the depth scale and the screen row the view last placed her on, in
// whole pixels. So she keeps that picture's place too, step for step as the
// view moves it (PictureHeight): its row and scale, set as the view places
// her on each step of a walk (from the box of the pose she had, at the new
// scale), her pose's clock, moved with the scene's frame (AdvancePicture),
// and the frame the picture shows, which the walking and working poses'
// bobbing and the cancel pose's turn follow. The cancel pose turns the
// figure to and fro about its middle, and the box of a turned figure is the
// one around its turned corners. While play stops her picture holds its
// frame, and as play resumes her pose plays again from its start
// (HoldPicture); the picture's parts show the held frame until the scene's
// first frame after that. The poses are the view's picture indices; the
// figure is kFigureWidth wide and kFigureHeight tall in every pose, its hot
// spot in its middle.
//
// Depends on: the cook's walk, the floor's perspective.
#pragma once

#include <array>

#include "game/kitchen/session/CookWalk.h"
#include "game/kitchen/session/FloorMath.h"

class Cook {
public:
    // The poses of her picture (the view's indices).
    enum Pose : int {
        kWork = 0,
        kIdle = 1,
        kLeft = 4,
        kDiagonalDown = 5,
        kDiagonalUp = 6,
        kCancel = 7,
        kWait = 8,
        kHide = 9,
    };
    // The poses' indices are below this.
    static constexpr int kPoseCount = 10;
    // Her picture is this wide and tall at a scale of 1, in every pose.
    static constexpr float kFigureWidth = 96.0f;
    static constexpr float kFigureHeight = 140.0f;

    // At CookWalk::kStartPosition, idle, on an open floor of no size.
    Cook();
    // On `floor` seen through `quad`, `stepTimeMs` a cell; `draw` gives the
    // blink intervals their random part (none: 0).
    Cook(const CookWalk::Floor& floor, const FloorMath::Quad& quad, float stepTimeMs, CookWalk::Draw draw);

    // The draws of the idle blink (none: 0).
    void SetDraw(CookWalk::Draw draw) { m_walk.SetDraw(std::move(draw)); }

    // A walk to cell (x, y) starts (CookWalk::WalkTo: Stepped, or Stopped at
    // once); Nothing while she has left the kitchen.
    CookWalk::Change WalkTo(int x, int y);
    // Her frame (CookWalk::Update); a walk that stops stands her down.
    CookWalk::Change Advance(float dt);
    // She stands at a standing device while it works.
    void StandAtWork();
    // She stands in pose `pose` (a wait's), unless she stands at work: that
    // pose stays. True when she took the pose.
    bool StandInPose(int pose);
    // A walk, a work or a pose ends: idle.
    void StandDown();
    // She leaves the kitchen as the level ends: she stands still and is no
    // longer seen.
    void Leave();

    // The scene's frame of her picture: her pose's clock moves on.
    void AdvancePicture(float dt);
    // Play stops (true): her picture stands on the frame it shows; play
    // resumes (false): her pose plays again from its start. Neither once
    // she has left.
    void HoldPicture(bool hold);
    // The height of her picture now, in whole screen pixels, as the scene
    // boxes it.
    float PictureHeight() const;

    const CookWalk& GetWalk() const { return m_walk; }
    CookWalk::State GetState() const { return m_walk.GetState(); }
    GF::TPoint<int> GetCell() const { return m_walk.GetCell(); }
    const CookWalk::Floor& GetFloor() const { return m_floor; }
    int GetPose() const { return m_pose; }
    float GetPoseTime() const { return m_poseTime; }
    bool IsPictureHeld() const { return m_held; }
    // The picture's screen row (its middle) and scale, as last placed.
    float GetPictureRow() const { return m_pictureRow; }
    float GetPictureScale() const { return m_pictureScale; }
    bool IsAtWork() const { return m_pose == kWork; }
    bool HasLeft() const { return m_pose == kHide; }

private:
    // The picture's pose changes: its clock starts again (the same pose
    // plays on).
    void SetPose(int pose);
    // A new step's pose: by its direction.
    void ShowStep();
    // The view places her picture at her walk's position.
    void PlacePicture();
    // The figure's screen row in the frame shown, her picture at `row` and
    // `scale`.
    float FigureRow(float row, float scale) const;
    // The figure's turn in the frame shown, in radians.
    float FigureTurn() const;
    // The scene's frame reaches her pose's picture (a step of the scene or
    // of the view): its parts draw the clock's frame while it plays.
    void DrawFrame();

    // What a pose's picture shows: the time into the pose its parts were
    // last drawn at, and whether they follow its clock (parts of a picture
    // that stood still keep their frame through the next frame that finds
    // it playing). Each pose's picture is its own and keeps this while
    // another shows.
    struct Drawn {
        float time = 0.0f;
        bool following = true;
    };
    Drawn& DrawnOf(int pose);
    const Drawn& DrawnOf(int pose) const;

    CookWalk m_walk;
    CookWalk::Floor m_floor{};
    FloorMath::Quad m_quad{};
    int m_pose = kIdle;
    float m_poseTime = 0.0f;
    // Play has stopped: the picture's clock stands.
    bool m_held = false;
    // By pose; the last for any other index a task may give.
    std::array<Drawn, kPoseCount + 1> m_drawn{};
    // The picture's screen row and scale, as last placed.
    float m_pictureRow = 0.0f;
    float m_pictureScale = 1.0f;
};
