// What the fuzz targets over the in-memory test engine share: the engine,
// installed once for the process, a log kept quiet, and a scratch path of
// the process's own under TMPDIR.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/support/RecordingEngine.h"

// The recording engine, made and installed on first use and kept for the
// whole run (a fuzz target never shuts the engine down).
inline RecordingEngine* FuzzEngine()
{
    static RecordingEngine* const engine = [] {
        auto* e = new RecordingEngine();
        engInstall(e);
        return e;
    }();
    return engine;
}

// Sends the log to /dev/null unless PPP_LOG names a place already; for
// LLVMFuzzerInitialize.
inline void QuietFuzzLog()
{
    setenv("PPP_LOG", "/dev/null", 0);
}

// "<TMPDIR or /tmp>/ppp-fuzz-<name>-<process id>", so that runs side by side
// keep apart.
inline std::string FuzzScratchPath(const std::string& name)
{
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/ppp-fuzz-" + name + "-" + std::to_string(getpid());
}
