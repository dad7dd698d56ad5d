// The game's program: the framework's entry with the game's application.
#include "framework/ui/Entry.h"
#include "game/flow/Application.h"

#include <iterator>

int main(int argc, char** argv)
{
    EntryState& entry = TheEntry();
    entry.applicationFactory = CreateApplication;
    entry.endProcessAfterGame = true;
    entry.firstScreenTextures.assign(std::begin(CApplication::kSplashTextures),
                                     std::end(CApplication::kSplashTextures));
    return RunProgram(argc, argv);
}
