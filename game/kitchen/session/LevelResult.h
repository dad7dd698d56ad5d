// LevelResult: what a level leaves when it is over. The field fills it as
// the level ends; the level screen reads it to decide won or lost, to keep
// the player's record, to write the results' properties and to log them,
// and hands it (through the flow's state) to the statistics screen.
//
// Depends on: nothing.
#pragma once

#include <string>

struct LevelResult {
    // Written by the bonus field (else by the restaurant field).
    bool bonus = false;
    // The global level number of a restaurant level, as the level screen
    // hands the result on (0 on a bonus level).
    int levelNumber = 0;
    // 0 to 4 (4 the seventh restaurant's chef's hat); 0 is a lost level.
    int rank = 0;
    // The level's money.
    int score = 0;

    // A restaurant level: the level's order records, the orders served and
    // those served in time, the quick ones, the customers' hearts, the
    // served orders' ingredients and base amounts (fraction cut off), the
    // hints used.
    int orders = 0;
    int ordersServed = 0;
    int ordersInTime = 0;
    int quickOrders = 0;
    int hearts = 0;
    int ingredients = 0;
    int servedValue = 0;
    int hintsUsed = 0;

    // A bonus level: milliseconds of level time left when it ended, and the
    // share of its count done, in per cent.
    int timeLeftMs = 0;
    int percent = 0;

    // The results as "name=value" pairs by the names the statistics are
    // known by (each after a blank, in name order), as the level's log line
    // and the replays show them.
    std::string Pairs() const;
};
