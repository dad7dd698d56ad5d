// Whether the games the end-to-end tests run draw their frames. Under
// AddressSanitizer they draw with Mesa's no-op driver (GALLIUM_NOOP=1): every
// GL call is still made and goes through Mesa's own checks, but nothing is
// rasterised. Rasterising in software is four fifths of a sanitized game's
// frame, and the sanitizer is there to find memory errors in our code, not in
// Mesa's. The optimised build's runs of the same tests draw for real and keep
// their pictures for a look.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kGameRunsDraw = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kGameRunsDraw = false;
#else
inline constexpr bool kGameRunsDraw = true;
#endif
#else
inline constexpr bool kGameRunsDraw = true;
#endif

// The environment that makes a game run draw nothing, for a command line.
inline const char* GameRunDrawingEnv()
{
    return kGameRunsDraw ? "" : " GALLIUM_NOOP=1";
}
