#include "game/flow/map/ProgressMap.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/animation/Drawable.h"
#include "framework/animation/PropertiesTransform.h"
#include "framework/animation/SubstitutedContainer.h"
#include "framework/core/CoreSingletons.h"
#include "framework/core/Mouse.h"
#include "framework/core/TextConvert.h"
#include "framework/resources/TextKeys.h"
#include "framework/resources/TextTable.h"
#include "game/flow/players/Players.h"
#include "game/flow/screens/ScreenSounds.h"

namespace {

// The level card's line.
const GF::CTextKey kReplayLevelKey("replay_level");
const GF::CTextKey kPlayLevelKey("play_level");

using ContainerPtr = GF::TSmartIPtr<GF::ISubstitutedContainer, GF::IID_SUBSTITUTED_CONTAINER>;

constexpr float kPi = 3.14159265f;

// Icons by rank: the next level to play (0), then bronze, silver, gold.
constexpr const char* kStarNames[4] = {"ProgressMap.star_blink", "interfaces.star_bronz", "interfaces.star_sriblo",
                                       "interfaces.star_gold"};
// A level of the current restaurant after the next one.
constexpr const char* kComingStar = "ProgressMap.star_open";

// How a restaurant's icons spread from its anchor (the cook's place beside
// the building): the direction of the fan's middle (0 straight down, pi/2
// to the right, pi straight up), the angle between two icons, the radius,
// and where the level card stands from the anchor (above the cook). Each
// fan opens onto the free meadow beside its restaurant, clear of every
// building, of the buttons and of the screen's edges, its icons about
// 34 px apart along the arc so that the 32 px stars do not pile up; the
// seventh's icons arc wide over its roof. One fan for all (straight down,
// 50 px out, pi/7 apart) would set the stars 22 px apart, overlapping, and
// on this map's buildings and buttons. The card stands above the cook's
// figure, where no fan runs: below her it would cover the sixth
// restaurant's stars, which fan downwards, and lie on the bottom buttons
// beside the lower restaurants. The seventh's stands above its arc.
struct FanShape {
    float middle;
    float step;
    float radius;
    float cardDy;
};
constexpr std::array<FanShape, 7> kFans = {{
    {-kPi / 4.0f, 0.538f, 64.0f, -105.0f},
    {kPi / 8.0f, 0.538f, 64.0f, -105.0f},
    {-3.0f * kPi / 8.0f, 0.38f, 90.0f, -105.0f},
    {kPi / 8.0f, 0.538f, 64.0f, -105.0f},
    {kPi / 8.0f, 0.538f, 64.0f, -105.0f},
    {0.0f, 0.538f, 64.0f, -105.0f},
    {kPi, -kPi / 10.0f, 130.0f, -180.0f},
}};

std::u16string TextOf(const GF::CTextKey& key)
{
    const char16_t* text = ::GetText(key.Key());
    return text != nullptr ? std::u16string(text) : std::u16string();
}

}  // namespace

ProgressMap::~ProgressMap()
{
    m_hintCard.Reset();
    for (auto& row : m_rows)
        row.clear();
    m_scene.Reset();
    m_proxy.Reset();
}

const std::vector<ProgressMapItem>& ProgressMap::Row(int index) const
{
    static const std::vector<ProgressMapItem> kEmpty;
    return index >= 0 && index < 7 ? m_rows[static_cast<size_t>(index)] : kEmpty;
}

void ProgressMap::Init(const GF::THolder<GF::IScene>& scene)
{
    for (auto& row : m_rows)
        row.clear();
    m_scene = scene;
    const PlayerRecord& record = GetPlayers()->GetCurrentPlayer();
    if (record.levelAdvanced && !record.restaurantFinished && !record.gameFinished)
        m_revealingRestaurant = record.restaurant;
}

void ProgressMap::Build(int restaurant, const GF::TAnimationPtr& place)
{
    if (restaurant < 1 || restaurant > 7 || !place || !m_scene)
        return;
    std::vector<ProgressMapItem>& row = m_rows[static_cast<size_t>(restaurant - 1)];
    if (!row.empty())
        return;
    const PlayerRecord& record = GetPlayers()->GetCurrentPlayer();
    const CPropertiesTransform& at = place->GetTransform();
    const float anchorX = at.x;
    const float anchorY = at.y;
    const ContainerPtr starPlace(place->FindChildByName("_star_place").Get());
    const int first = GlobalLevelNumber(restaurant, 0);
    const int count = LevelsInRestaurant(restaurant);
    const bool current = restaurant == record.restaurant && !record.gameFinished;
    for (int i = 0; i < count; ++i) {
        const int global = first + i + 1;
        const int rank = record.levelRank[static_cast<size_t>(global - 1)];
        const bool next = current && i + 1 == record.level;
        const bool coming = current && i + 1 > record.level;
        if (rank == 0 && !next && !coming)
            continue;
        std::string name;
        if (coming)
            name = kComingStar;
        else if (restaurant == 7)
            name = next ? "ProgressMap.map_icon_" + std::to_string(i + 1) : "ProgressMap.star_gold_2";
        else
            name = kStarNames[next ? 0 : std::min(std::max(rank, 1), 3)];
        GF::TAnimationPtr icon = m_scene->CreateAnimationObject(name);
        if (!icon)
            continue;
        if (starPlace)
            icon->SetContainer(starPlace, true);
        icon->SetPosition(anchorX, anchorY);
        icon->PlayByName("_enter", 0, false);
        if (next) {
            // The restaurant's place blinks for the next level and, beside
            // its icon, stands for it in the hover test.
            m_proxy = place;
            place->PlayByName("_blink", 0, false);
        }
        icon->Update(0.0f);
        row.push_back({icon, icon->GetBoundingRect(), global, anchorX, anchorY, coming});
    }
    Layout(restaurant - 1, 0.0f);
}

void ProgressMap::Layout(int index, float t)
{
    if (index < 0 || index >= 7)
        return;
    std::vector<ProgressMapItem>& row = m_rows[static_cast<size_t>(index)];
    const int n = static_cast<int>(row.size());
    if (n == 0)
        return;
    // Every icon has its place in the spread, the next level's and those
    // still to come too, from left to right around the fan's middle.
    const FanShape& fan = kFans[static_cast<size_t>(index)];
    const float k = static_cast<float>(n - 1);
    const bool revealing = index + 1 == m_revealingRestaurant;
    // The newest star grows first, then the next level's icon, with the
    // levels still to come.
    const int played = PlayedCount(row);
    const int growing = played - m_revealPasses;
    for (int j = 0; j < n; ++j) {
        const float angle = fan.middle + (static_cast<float>(j) - k * 0.5f) * fan.step;
        // Opening spreads the icons out of the anchor and closing draws
        // them back; in a restaurant whose newest star grows, the earlier
        // stars stand and only that star grows.
        float r = fan.radius * t;
        float alpha = t;
        ProgressMapItem& item = row[static_cast<size_t>(j)];
        if (revealing) {
            const bool grows = j == growing || (item.coming && growing == played - 1);
            r = j < growing ? fan.radius : grows ? fan.radius * t : 0.0f;
            alpha = j <= growing || grows ? 1.0f : 0.0f;
        }
        if (!item.icon)
            continue;
        item.icon->SetPosition(item.anchorX + std::sin(angle) * r, item.anchorY + std::cos(angle) * r);
        item.icon->SetAlpha(alpha);
    }
}

GF::TPoint<float> ProgressMap::SpreadPosition(int index, int j) const
{
    const std::vector<ProgressMapItem>& row = Row(index);
    if (j < 0 || j >= static_cast<int>(row.size()))
        return {};
    const FanShape& fan = kFans[static_cast<size_t>(index)];
    const float k = static_cast<float>(row.size() - 1);
    const float angle = fan.middle + (static_cast<float>(j) - k * 0.5f) * fan.step;
    const ProgressMapItem& item = row[static_cast<size_t>(j)];
    return {item.anchorX + std::sin(angle) * fan.radius, item.anchorY + std::cos(angle) * fan.radius};
}

bool ProgressMap::InOpenReach(float x, float y) const
{
    // An icon's half size when it grows under the pointer, with a margin;
    // the cook's figure over its place.
    constexpr float kIconReach = 24.0f;
    constexpr float kFigureHalfWidth = 30.0f;
    constexpr float kFigureAbove = 75.0f;
    constexpr float kFigureBelow = 15.0f;
    const std::vector<ProgressMapItem>& row = Row(m_openRestaurant);
    for (int j = 0; j < static_cast<int>(row.size()); ++j) {
        const GF::TPoint<float> at = SpreadPosition(m_openRestaurant, j);
        if (std::fabs(x - at.x) <= kIconReach && std::fabs(y - at.y) <= kIconReach)
            return true;
    }
    // The seventh restaurant's figure has gone in: its place is the
    // building, whose area is the trophy room's.
    if (row.empty() || m_openRestaurant == 6)
        return false;
    const ProgressMapItem& first = row.front();
    return std::fabs(x - first.anchorX) <= kFigureHalfWidth && y >= first.anchorY - kFigureAbove &&
           y <= first.anchorY + kFigureBelow;
}

void ProgressMap::ShowRestaurant(int index)
{
    if (m_revealPasses > 0 && m_opening) {
        m_pendingRestaurant = index;
        return;
    }
    if (index < 0 || index >= 7 || m_rows[static_cast<size_t>(index)].empty() || index == m_openRestaurant)
        return;
    if (m_hoveredIcon >= 0)
        SetHovered(-1);
    if (m_opening) {
        Layout(m_openRestaurant, 1.0f);
        Layout(m_closingRestaurant, 0.0f);
    }
    m_elapsed = 0.0f;
    m_opening = true;
    m_closingRestaurant = m_openRestaurant;
    m_openRestaurant = index;
}

void ProgressMap::Update(float dtMs, bool hover)
{
    if (m_opening)
        OpenStep(dtMs);
    else if (hover)
        HoverStep();
}

void ProgressMap::OpenStep(float dtMs)
{
    m_elapsed += dtMs;
    float t = m_elapsed / kOpenMs;
    if (t > 1.0f || m_revealingRestaurant < 0)
        t = 1.0f;
    Layout(m_openRestaurant, t);
    Layout(m_closingRestaurant, 1.0f - t);
    if (t < 1.0f)
        return;
    --m_revealPasses;
    if (m_revealPasses >= 1) {
        m_elapsed = 0.0f;
        return;
    }
    m_revealPasses = 0;
    if (m_revealingRestaurant >= 0) {
        m_revealingRestaurant = -1;
        PlayInterfaceSound("map_star");
    }
    m_opening = false;
    if (m_pendingRestaurant >= 0) {
        const int pending = m_pendingRestaurant;
        m_pendingRestaurant = -1;
        ShowRestaurant(pending);
    }
}

void ProgressMap::HoverStep()
{
    if (m_openRestaurant < 0)
        return;
    const int hit = IconAt(GF::GetMouse()->GetFloatPoint());
    if (hit != m_hoveredIcon)
        SetHovered(hit);
}

int ProgressMap::IconAt(const GF::TPoint<float>& point) const
{
    if (m_openRestaurant < 0)
        return -1;
    const std::vector<ProgressMapItem>& row = m_rows[static_cast<size_t>(m_openRestaurant)];
    for (size_t j = 0; j < row.size(); ++j) {
        const GF::TAnimationPtr& icon = row[j].icon;
        if (!icon || row[j].coming)
            continue;
        // The next level's icon is shown (the row counts the levels of
        // the restaurant), so it answers at its own place like a star, and
        // through the blinking place it fans from as well, where the player
        // looks for the level to play.
        const bool next = !GetPlayers()->IsReplay(row[j].level);
        if (icon->IsVisible()) {
            const CPropertiesTransform& at = icon->GetTransform();
            const float dx = point.x - at.x;
            const float dy = point.y - at.y;
            if (dx * dx + dy * dy < 144.0f)
                return static_cast<int>(j);
        }
        if ((next || !icon->IsVisible()) && m_proxy) {
            const CPropertiesTransform& at = m_proxy->GetTransform();
            const float dx = point.x - at.x;
            const float dy = point.y - at.y;
            if (dx * dx + dy * dy < 676.0f)
                return static_cast<int>(j);
        }
    }
    return -1;
}

int ProgressMap::PlayedCount(const std::vector<ProgressMapItem>& row)
{
    int played = 0;
    for (const ProgressMapItem& item : row)
        played += item.coming ? 0 : 1;
    return played;
}

GF::TAnimationPtr ProgressMap::GetLatestIcon() const
{
    for (int i = 6; i >= 0; --i) {
        const std::vector<ProgressMapItem>& row = m_rows[static_cast<size_t>(i)];
        const int played = PlayedCount(row);
        if (played > 1)
            return row[static_cast<size_t>(played - 2)].icon;
    }
    return {};
}

void ProgressMap::ShowStarHint(int index)
{
    if (m_hintCard) {
        if (!m_hintCard->IsFinished()) {
            if (GF::TSmartIPtr<GF::IDrawable, GF::IID_DRAWABLE> drawable{m_hintCard.Get()})
                drawable->Detach();
        } else {
            m_hintCard->PlayByName("_hide", 1, true);
        }
        m_hintCard.Reset();
    }
    if (m_openRestaurant < 0 || !m_scene)
        return;
    const std::vector<ProgressMapItem>& row = m_rows[static_cast<size_t>(m_openRestaurant)];
    if (index < 0 || index >= static_cast<int>(row.size()))
        return;
    const ProgressMapItem& item = row[static_cast<size_t>(index)];
    m_hintCard = m_scene->CreateAnimationObject("ProgressMap.star_hint");
    if (!m_hintCard)
        return;
    m_hintCard->SetPosition(item.anchorX, item.anchorY + kFans[static_cast<size_t>(m_openRestaurant)].cardDy);
    m_hintCard->SetLayer((item.icon ? item.icon->GetLayer() : 0) + 1002);
    m_hintCard->Update(0.0f);
    const GF::TRect<int> rect = m_hintCard->GetBoundingRect();
    const CPropertiesTransform& at = m_hintCard->GetTransform();
    if (rect.left < 0)
        m_hintCard->SetX(at.x - static_cast<float>(rect.left));
    else if (rect.right > 800)
        m_hintCard->SetX(at.x - static_cast<float>(rect.right - 800));
    const bool replay = GetPlayers()->IsReplay(item.level);
    m_hintCard->SetPartText("_text", TextOf(replay ? kReplayLevelKey : kPlayLevelKey) + u" " +
                                         GF::IntToUtf16(item.level));
    m_hintCard->PlayByName("_show", 0, false);
}

void ProgressMap::SetHovered(int index)
{
    ShowStarHint(index);
    m_hoveredLevel = -1;
    const std::vector<ProgressMapItem>& row = Row(m_openRestaurant);
    auto target = [&](int i) -> GF::TAnimationPtr {
        const GF::TAnimationPtr& icon = row[static_cast<size_t>(i)].icon;
        return icon && !icon->IsVisible() && m_proxy ? m_proxy : icon;
    };
    if (m_hoveredIcon >= 0 && m_hoveredIcon < static_cast<int>(row.size()))
        if (GF::TAnimationPtr icon = target(m_hoveredIcon))
            icon->PlayByName(icon == m_proxy ? "_blink" : "_enter", 0, false);
    m_hoveredIcon = index;
    if (index >= 0 && index < static_cast<int>(row.size())) {
        if (GF::TAnimationPtr icon = target(index))
            icon->PlayByName("_over", 0, false);
        m_hoveredLevel = row[static_cast<size_t>(index)].level;
    } else {
        m_hoveredIcon = -1;
    }
}
