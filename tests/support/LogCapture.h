// Sends the process log (LogLine) to a private file while the object lives,
// so that a test can read what was logged.
#pragma once

#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <string>
#include <vector>

class LogCapture {
public:
    LogCapture();

    std::vector<std::string> Lines() const;
    bool Contains(const std::string& part) const;
    void Clear() const;

private:
    TempDir dir_;
    std::filesystem::path file_;
    ScopedEnv env_;
};
