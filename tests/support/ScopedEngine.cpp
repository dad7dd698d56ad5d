#include "tests/support/ScopedEngine.h"

#include "framework/core/DamagedData.h"

ScopedEngine::ScopedEngine(IEngine& engine)
{
    // Each test starts with no damaged game data reported by an earlier one.
    GF::TakeDamagedData();
    engInstall(&engine);
}

ScopedEngine::~ScopedEngine()
{
    engInstall(nullptr);
    GF::TakeDamagedData();
}
