// ProgressMap: the level icons of the progress map. Around the place of
// each restaurant one icon per won level (a star in the colour of its best
// rank), an icon for the next level to play, whose restaurant's place
// blinks, and a pale star for each level still to come, so that the row
// shows how far into the restaurant the player is. One restaurant's icons are spread out at a time; opening
// another swaps them in a second, and a newly won star grows out of its
// anchor. Pointing at an icon shows a card "play_level" / "replay_level"
// with the level's number. Owned by the map screen, which calls Update once
// a frame. Depends on the animation interfaces, the mouse, the players table
// and the sound player.
#pragma once

#include <array>
#include <vector>

#include "framework/animation/Animation.h"
#include "framework/animation/IScene.h"
#include "framework/core/Holder.h"
#include "framework/core/Point.h"
#include "framework/core/Rect.h"

// One icon of a restaurant.
struct ProgressMapItem {
    GF::TAnimationPtr icon;
    GF::TRect<int> rect{};
    int level = 0;
    float anchorX = 0.0f;
    float anchorY = 0.0f;
    // A level after the next one: shown, but neither hovered nor chosen.
    bool coming = false;
};

class ProgressMap {
public:
    static constexpr float kOpenMs = 1000.0f;

    ProgressMap() = default;
    ~ProgressMap();
    ProgressMap(const ProgressMap&) = delete;
    ProgressMap& operator=(const ProgressMap&) = delete;

    // Seven empty rows, the scene kept; the restaurant of a newly won level
    // lets its newest star grow out of the anchor.
    void Init(const GF::THolder<GF::IScene>& scene);
    // Builds restaurant `restaurant`'s (1..7) icons around `place` once.
    void Build(int restaurant, const GF::TAnimationPtr& place);
    // Opens the restaurant of 0-based `index`.
    void ShowRestaurant(int index);
    // One frame: the running open step, or else the hover test when
    // `hover` allows it.
    void Update(float dtMs, bool hover);
    // The star of the newest won level; empty when there is none.
    GF::TAnimationPtr GetLatestIcon() const;
    void SetHovered(int index);
    // Reveal passes to run before an open request is taken.
    void SetRevealPasses(int passes) { m_revealPasses = passes; }

    int GetOpenRestaurant() const { return m_openRestaurant; }
    int GetHoveredIcon() const { return m_hoveredIcon; }
    int GetHoveredLevel() const { return m_hoveredLevel; }
    const std::vector<ProgressMapItem>& Row(int index) const;
    // The index in the open row of the icon the pointer at `point` would
    // take (the icon itself, or the blinking place that stands for the next
    // level's icon); -1 for none.
    int IconAt(const GF::TPoint<float>& point) const;
    const GF::TAnimationPtr& GetHintCard() const { return m_hintCard; }

    // Lays out row `index` with progress t (0..1).
    void Layout(int index, float t);
    // Whether (x, y) lies on the open row's ground: on one of its icons
    // where they stand once spread out, or on the cook's figure they fan
    // from (not at the seventh restaurant, where it has gone in). The
    // icons stand on the meadow beside their restaurant, so the pointer
    // may leave the restaurant's own area to reach them.
    bool InOpenReach(float x, float y) const;
    // Where icon `j` of row `index` stands once the row is spread out.
    GF::TPoint<float> SpreadPosition(int index, int j) const;

private:
    // The icons of a row that are not levels still to come (they come last).
    static int PlayedCount(const std::vector<ProgressMapItem>& row);
    void OpenStep(float dtMs);
    void HoverStep();
    void ShowStarHint(int index);

    int m_pendingRestaurant = -1;
    int m_revealPasses = 0;
    int m_revealingRestaurant = -1;
    GF::TAnimationPtr m_proxy;
    int m_closingRestaurant = -1;
    int m_openRestaurant = -1;
    GF::THolder<GF::IScene> m_scene;
    float m_elapsed = 0.0f;
    bool m_opening = false;
    std::array<std::vector<ProgressMapItem>, 7> m_rows;
    int m_hoveredIcon = -1;
    int m_hoveredLevel = -1;
    GF::TAnimationPtr m_hintCard;
};
