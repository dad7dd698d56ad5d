// The game's program: the framework's entry with the game's application.
#include "framework/ui/Entry.h"
#include "game/flow/Application.h"

int main(int argc, char** argv)
{
    ApplicationFactory = CreateApplication;
    return RunProgram(argc, argv);
}
