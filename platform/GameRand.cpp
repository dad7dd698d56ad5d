/*
 * Keeps one process-wide linear congruential state and a count of draws. GameRand steps the state
 * and counts the draw, and GameSrand resets both, so a replay that seeds alike draws alike.
 * SeedFromEnvironment turns PPP_SEED into a seed and falls back on any malformed text.
 */
#include "platform/GameRand.h"

#include "platform/Log.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace {

uint32_t g_state = 1;
uint64_t g_draws = 0;

}  // namespace

int GameRand()
{
    g_state = g_state * 214013u + 2531011u;
    ++g_draws;
    return static_cast<int>((g_state >> 16) & 0x7FFFu);
}

void GameSrand(uint32_t seed)
{
    g_state = seed;
    g_draws = 0;
}

uint64_t GameRandDraws()
{
    return g_draws;
}

uint32_t SeedFromEnvironment(uint32_t fallback)
{
    const char* text = std::getenv("PPP_SEED");
    if (!text || !*text)
        return fallback;
    // strtoll alone would also take leading blanks and a plus sign.
    const bool wellFormed = std::isdigit(static_cast<unsigned char>(text[0])) ||
                            (text[0] == '-' && std::isdigit(static_cast<unsigned char>(text[1])));
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text, &end, 10);
    // Accepts INT32_MIN through UINT32_MAX, so "-1" passes and casts to 4294967295. Overflow in
    // strtoll shows as a nonzero errno, and trailing text leaves end short of the terminator.
    if (!wellFormed || errno != 0 || end == text || *end != '\0' || value < INT32_MIN || value > UINT32_MAX) {
        LogLine("PPP_SEED \"%s\" is not a 32-bit whole number; ignored", text);
        return fallback;
    }
    return static_cast<uint32_t>(value);
}
