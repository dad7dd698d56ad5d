// Installs a test engine as the process's engine for the lifetime of the
// object, so that engCreate hands it out; the real engine is restored after.
#pragma once

#include "tests/support/RecordingEngine.h"

#include <gtest/gtest.h>

class ScopedEngine {
public:
    explicit ScopedEngine(IEngine& engine);
    ~ScopedEngine();
    ScopedEngine(const ScopedEngine&) = delete;
    ScopedEngine& operator=(const ScopedEngine&) = delete;
};

// A test fixture with a recording engine already installed.
class RecordingEngineTest : public ::testing::Test {
protected:
    RecordingEngine engine;
    ScopedEngine installed{engine};
};
