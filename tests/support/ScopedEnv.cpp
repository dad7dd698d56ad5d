/*
 * Saves a variable's prior value, then sets or unsets it; the destructor puts that value back.
 */
#include "tests/support/ScopedEnv.h"

#include <cstdlib>

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name)
{
    // When the variable was unset, previous_ stays empty, so the destructor removes it instead of
    // setting it.
    if (const char* old = std::getenv(name))
        previous_ = old;
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

ScopedEnv::~ScopedEnv()
{
    if (previous_)
        setenv(name_.c_str(), previous_->c_str(), 1);
    else
        unsetenv(name_.c_str());
}
