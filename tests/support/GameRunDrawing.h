// Whether the end-to-end tests run their games as players get them. Built
// with AddressSanitizer, a game a test starts as a program of its own draws
// with Mesa's no-op driver (GALLIUM_NOOP=1): every GL call is still made and
// goes through Mesa's own checks, but nothing is rasterised. Rasterising in
// software is four fifths of a sanitized game's frame, and the sanitizer is
// there to find memory errors in our code, not in Mesa's. The optimised
// build's runs of the same tests draw for real and keep their pictures for a
// look. (Games run inside a test's own process always draw: the no-op driver
// does not stand many engine starts in one process.)
#pragma once

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitized = true;
#else
inline constexpr bool kAddressSanitized = false;
#endif
#else
inline constexpr bool kAddressSanitized = false;
#endif

// Whether a game a test starts as a program of its own draws its frames.
inline constexpr bool kGameRunsDraw = !kAddressSanitized;

// The environment that makes such a game draw nothing, for a command line.
inline const char* GameRunDrawingEnv()
{
    return kGameRunsDraw ? "" : " GALLIUM_NOOP=1";
}
