/*
 * Reads PPP_DEV_KEYS on each call; unset or anything else is false.
 */
#include "platform/DevKeys.h"

#include <cstdlib>
#include <cstring>

bool DevKeysEnabled()
{
    const char* value = std::getenv("PPP_DEV_KEYS");
    return value != nullptr && std::strcmp(value, "1") == 0;
}
