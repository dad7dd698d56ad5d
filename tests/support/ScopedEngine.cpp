#include "tests/support/ScopedEngine.h"

ScopedEngine::ScopedEngine(IEngine& engine)
{
    engInstall(&engine);
}

ScopedEngine::~ScopedEngine()
{
    engInstall(nullptr);
}
