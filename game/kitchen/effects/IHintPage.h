// IHintPage: how the kitchen opens a hint's page and learns whether one is
// open. The kitchen owns this interface and never names the screen that
// shows the page; the flow implements it with its hint screen and installs
// it with InstallHintPage when the application starts (and removes it, with
// null, when the application goes), as the players table installs its view
// of the current player for the hint table. While none is installed no page
// opens: a hint with a page is used up all the same.
#pragma once

#include <string>

#include "framework/animation/IScene.h"

class IHintPage {
public:
    virtual ~IHintPage() = default;

    // Whether a hint page is open now.
    virtual bool IsOpen() const = 0;
    // Opens the page of layout `layout` over the current screen, drawn in
    // `scene`; null: in the scene of the screen it covers (only the top
    // screen is drawn, and a page in a scene of its own would hide the
    // screen it is about).
    virtual void Open(const std::string& layout, GF::IScene* scene) = 0;
};

// Installs the flow's hint page; null removes it.
void InstallHintPage(IHintPage* page);
// The installed hint page; null while none is installed.
IHintPage* InstalledHintPage();
