/*
 * Turns a level result into its log line of name=value pairs, taking one of two fixed tables by
 * the bonus flag.
 */
#include "game/kitchen/session/LevelResult.h"

#include <utility>

std::string LevelResult::Pairs() const
{
    const std::pair<const char*, int> bonusPairs[] = {
        {"bonus_procent", percent}, {"bonus_time_left", timeLeftMs}, {"rang", rank}, {"score", score}};
    const std::pair<const char*, int> levelPairs[] = {
        {"heart_count", hearts},          {"hint_count", hintsUsed},      {"ingridient_count", ingredients},
        {"int_time_zacaz", ordersInTime}, {"quick_zacaz_count", quickOrders}, {"rang", rank},
        {"score", score},                 {"zacaz_complete_cost", servedValue}, {"zacaz_complete_count", ordersServed},
        {"zacaz_count", orders}};
    std::string line;
    // Each pair becomes a blank, the name, '=' and the value, so rank 3 adds " rang=3".
    auto add = [&line](const auto& pairs) {
        for (const auto& [name, value] : pairs)
            line += std::string(" ") + name + "=" + std::to_string(value);
    };
    // Only the chosen table is written; the other kind's fields are left out.
    if (bonus)
        add(bonusPairs);
    else
        add(levelPairs);
    return line;
}
