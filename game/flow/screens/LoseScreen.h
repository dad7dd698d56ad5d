// CLoseScreen ("LoseScreen", layout "main_menu.lose_screen"): tells the
// player, over the level screen, that the level was lost: the cook of the
// level's restaurant and one of two texts of the restaurant the player has
// reached ("lose_<restaurant>_1" or "_2", at random). Its buttons end it
// with "replay" (the level again) or "main_menu" (the start menu); escape
// does nothing here.
#pragma once

#include "framework/animation/Animation.h"
#include "framework/ui/IScreen.h"
#include "framework/ui/MenuScreenAbstract.h"

class CLoseScreen : public GF::Eng::CMenuScreenAbstract {
public:
    ~CLoseScreen() override;

    void OnInit() override;

    const GF::TAnimationPtr& GetCook() const { return m_cook; }

private:
    GF::TAnimationPtr m_cook;
};

GF::THolder<GF::IScreen> CreateLoseScreen();
