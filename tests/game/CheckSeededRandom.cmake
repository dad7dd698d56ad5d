# The game draws its random numbers only from its seeded sources (GameRand
# and the engine's Random_* functions), so that PPP_SEED decides a whole
# run: no source under game/ or framework/ calls the C library's rand or
# srand, nor makes a generator of <random>, which nothing seeds.
# Run as `cmake -DROOT=<repository> -P CheckSeededRandom.cmake`; a text
# of its own to check instead of the tree: -DTEXT=<file>.
cmake_minimum_required(VERSION 3.25)

if(NOT ROOT AND NOT TEXT)
  message(FATAL_ERROR "CheckSeededRandom: pass -DROOT=<repository> or -DTEXT=<file>")
endif()

if(TEXT)
  set(sources ${TEXT})
  set(base "")
else()
  file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/game/*.h ${ROOT}/game/*.cpp
       ${ROOT}/framework/*.h ${ROOT}/framework/*.cpp)
  set(base ${ROOT}/)
endif()

# A call of rand(), std::rand(), ::rand(), srand(...), rand_r(...),
# drand48(), a std::random_device or one of <random>'s engines.
set(unseeded "(^|[^A-Za-z0-9_])(s?rand|rand_r|[dejlmn]rand48)[ \t]*\\(|random_device|mt19937|minstd_rand|default_random_engine|ranlux")
set(failures "")
foreach(source IN LISTS sources)
  # Read whole and split by hand: a list of file(STRINGS) would also
  # split each line at its semicolons, and square brackets would join
  # lines of the list.
  file(READ ${base}${source} content)
  string(REPLACE ";" "<semicolon>" content "${content}")
  string(REPLACE "[" "<open>" content "${content}")
  string(REPLACE "]" "<close>" content "${content}")
  string(REPLACE "\n" ";" lines "${content}")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    # What a line comment says is no call.
    string(REGEX REPLACE "//.*$" "" code "${line}")
    if(code MATCHES "${unseeded}")
      string(STRIP "${line}" shown)
      string(REPLACE "<semicolon>" ";" shown "${shown}")
      string(REPLACE "<open>" "[" shown "${shown}")
      string(REPLACE "<close>" "]" shown "${shown}")
      string(APPEND failures "\n  ${source}:${number}: ${shown}")
    endif()
  endforeach()
endforeach()

if(failures)
  message(FATAL_ERROR "Random numbers outside the game's seeded sources (use GameRand() from "
                      "platform/GameRand.h or the engine's Random_Int/Random_Float):${failures}")
endif()
message(STATUS "No unseeded random numbers in the game")
