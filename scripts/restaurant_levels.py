"""The levels per restaurant, as the game counts them: read from the game's
own table, kRestaurantLevelCounts in game/common/files/RestaurantLevels.h, so
that the content scripts and the game never disagree.

  COUNTS        levels of restaurants 1 to 7, in order
  FIRST_LEVELS  the global number of each restaurant's first level
  LEVEL_COUNT   the number of levels in the game
"""
import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
HEADER = os.path.join(ROOT, "game", "common", "files", "RestaurantLevels.h")


def _counts():
    with open(HEADER) as f:
        text = f.read()
    m = re.search(r"kRestaurantLevelCounts\s*=\s*\{([^}]*)\}", text)
    if not m:
        raise SystemExit(f"{HEADER}: no kRestaurantLevelCounts")
    counts = tuple(int(n) for n in m.group(1).split(","))
    if not counts or min(counts) < 1:
        raise SystemExit(f"{HEADER}: kRestaurantLevelCounts is not a list of level counts")
    return counts


COUNTS = _counts()
FIRST_LEVELS = tuple(1 + sum(COUNTS[:i]) for i in range(len(COUNTS)))
LEVEL_COUNT = sum(COUNTS)
