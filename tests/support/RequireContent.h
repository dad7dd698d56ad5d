// PPP_REQUIRE_CONTENT(present): the guard of a test that needs the built
// sample content. A build that compiles in its content folder also builds
// the pack, so there a missing pack fails the test instead of letting the
// suite pass without running it; a run outside such a build skips.
#pragma once

#include <gtest/gtest.h>

#include "tests/support/TestPaths.h"

// True when the build names the content folder it makes.
inline bool ContentIsBuilt()
{
#ifdef PPP_CONTENT_BUILD_DIR
    return true;
#else
    return false;
#endif
}

#define PPP_REQUIRE_CONTENT(present)                                                 \
    do {                                                                             \
        if (!(present)) {                                                            \
            if (ContentIsBuilt())                                                    \
                GTEST_FAIL() << "the build's sample content is missing in " << ContentDir(); \
            else                                                                     \
                GTEST_SKIP() << "no sample content in " << ContentDir();             \
        }                                                                            \
    } while (false)
