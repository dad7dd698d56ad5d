// The game's screens by name: the ids the screen flow uses, each with its
// registered type name (written here once; the game manager, the flow and
// the screens that look for one another use these) and the layout the flow
// opens it with ("" for screens the flow never opens, or that need none).
// Depends on nothing but the standard library, so that any screen may
// include it.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

enum class ScreenId : unsigned char {
    Splash,
    MainMenu,
    InGameMenu,
    CookChangePlayer,
    HighScore,
    Credits,
    Help,
    Map,
    Dialog,
    Game,
    Statistic,
    NewRecept,
    NewIngridient,
    Lose,
    Trofy,
    NewArtefact,
    CookingBook,
    Hint,
    Final,
};

struct ScreenInfo {
    ScreenId id;
    const char* type;
    const char* layout;
};

// Every screen, in the order of the ids.
inline constexpr std::array<ScreenInfo, 19> kScreenInfos = {{
    {ScreenId::Splash, "SplashScreen", "splash.splash_screen"},
    {ScreenId::MainMenu, "MainMenuScreen", "main_menu.main_menu"},
    {ScreenId::InGameMenu, "InGameMenuScreen", "main_menu.options_screen"},
    {ScreenId::CookChangePlayer, "CookChangePlayerScreen", "main_menu.changeplayer_screen"},
    {ScreenId::HighScore, "HighScoreScreen", "main_menu.hightscore"},
    {ScreenId::Credits, "CreditsScreen", "main_menu.credits_screen"},
    {ScreenId::Help, "HelpScreen", ""},
    {ScreenId::Map, "MapScreen", "ProgressMap.map"},
    {ScreenId::Dialog, "DialogScreen", "dialog.dialog_screen"},
    {ScreenId::Game, "GameScreen", "interfaces.interface"},
    {ScreenId::Statistic, "StatisticScreen", ""},
    {ScreenId::NewRecept, "NewReceptScreen", "main_menu.recept_screen"},
    {ScreenId::NewIngridient, "NewIngridientScreen", ""},
    {ScreenId::Lose, "LoseScreen", ""},
    {ScreenId::Trofy, "TrofyScreen", "trofyroom.trofy"},
    {ScreenId::NewArtefact, "NewArtefactScreen", ""},
    {ScreenId::CookingBook, "CookingBookScreen", "cookingbook.cookingbook"},
    {ScreenId::Hint, "HintScreen", ""},
    {ScreenId::Final, "FinalScreen", "splash.final_screen"},
}};

constexpr const ScreenInfo& InfoOf(ScreenId id)
{
    return kScreenInfos[static_cast<size_t>(id)];
}

// The registered type name of a screen.
constexpr const char* TypeName(ScreenId id)
{
    return InfoOf(id).type;
}

// The layout the flow opens a screen with.
constexpr const char* LayoutOf(ScreenId id)
{
    return InfoOf(id).layout;
}

// The screen registered as `type`; none for a type that is not the game's
// (the framework's own questions and prompts).
constexpr std::optional<ScreenId> ScreenOfType(std::string_view type)
{
    for (const ScreenInfo& info : kScreenInfos)
        if (type == info.type)
            return info.id;
    return std::nullopt;
}

// Every id has its entry, at its own place in the list, which the lookups
// rely on.
static_assert(kScreenInfos.size() == static_cast<size_t>(ScreenId::Final) + 1);
static_assert([] {
    for (size_t i = 0; i < kScreenInfos.size(); ++i)
        if (static_cast<size_t>(kScreenInfos[i].id) != i)
            return false;
    return true;
}());
