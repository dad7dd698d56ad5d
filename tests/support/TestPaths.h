// Where the tests find their fixtures and the built sample content: the
// environment first (PPP_TEST_DATA, PPP_CONTENT_DIR), else the folders the
// build compiled in.
#pragma once

#include <cstdlib>
#include <string>

inline std::string TestDataDir()
{
    if (const char* dir = std::getenv("PPP_TEST_DATA"); dir && *dir)
        return dir;
#ifdef PPP_TEST_DATA_DIR
    return PPP_TEST_DATA_DIR;
#else
    return "tests/data";
#endif
}

inline std::string ContentDir()
{
    if (const char* dir = std::getenv("PPP_CONTENT_DIR"); dir && *dir)
        return dir;
#ifdef PPP_CONTENT_BUILD_DIR
    return PPP_CONTENT_BUILD_DIR;
#else
    return "content";
#endif
}
