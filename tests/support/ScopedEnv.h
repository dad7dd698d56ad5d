// Sets (or unsets) an environment variable for the lifetime of the object
// and restores its previous state afterwards.
#pragma once

#include <optional>
#include <string>

class ScopedEnv {
public:
    // value null: the variable is removed.
    ScopedEnv(const char* name, const char* value);
    ScopedEnv(const char* name, const std::string& value) : ScopedEnv(name, value.c_str()) {}
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};
