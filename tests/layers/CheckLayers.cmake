# The layer check: every #include "..." of a source under platform/,
# imagecodec/, framework/ or game/ must name a header of its own layer or of a
# layer below it. Run as `cmake -DROOT=<repository> -P CheckLayers.cmake`.
#
# Layers, lowest first (platform and imagecodec side by side at the bottom,
# neither including the other; beneath both, base holds header-only code they
# share and includes none of the layers):
#  -1 base
#   0 platform | imagecodec
#   1 framework/core   2 framework/animation   3 framework/resources
#   4 framework/media  5 framework/ui
#   6 game/common      7 game/kitchen          8 game/flow
#   9 game (its entry, game/main.cpp)
#
# allowed_upward.txt beside this script lists the upward includes still
# tolerated, one "including-file -> included-file" a line. It may only
# shrink: an entry that is no longer needed fails the check too, so that it
# is taken out.
cmake_minimum_required(VERSION 3.25)

if(NOT ROOT)
  message(FATAL_ERROR "CheckLayers: pass -DROOT=<repository>")
endif()

# The layer of a path relative to the repository root; NONE when it is none
# of the layered folders. Sets <out> to the rank and <out>_NAME to the folder.
function(layer_of path out)
  set(rank NONE)
  set(name "")
  foreach(entry "base/:-1" "platform/:0" "imagecodec/:0" "framework/core/:1" "framework/animation/:2"
                "framework/resources/:3" "framework/media/:4" "framework/ui/:5"
                "game/common/:6" "game/kitchen/:7" "game/flow/:8" "game/:9")
    string(REPLACE ":" ";" parts "${entry}")
    list(GET parts 0 prefix)
    list(GET parts 1 value)
    string(FIND "${path}" "${prefix}" at)
    if(at EQUAL 0)
      set(rank ${value})
      set(name ${prefix})
      break()
    endif()
  endforeach()
  set(${out} ${rank} PARENT_SCOPE)
  set(${out}_NAME "${name}" PARENT_SCOPE)
endfunction()

set(allow_file ${CMAKE_CURRENT_LIST_DIR}/allowed_upward.txt)
set(allowed "")
if(EXISTS ${allow_file})
  file(STRINGS ${allow_file} allow_lines)
  foreach(line IN LISTS allow_lines)
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    string(REGEX REPLACE "[ \t]*->[ \t]*" "->" line "${line}")
    list(APPEND allowed "${line}")
  endforeach()
endif()

file(GLOB_RECURSE sources RELATIVE ${ROOT}
     ${ROOT}/base/*.h
     ${ROOT}/platform/*.h ${ROOT}/platform/*.cpp ${ROOT}/platform/*.c
     ${ROOT}/imagecodec/*.h ${ROOT}/imagecodec/*.cpp ${ROOT}/imagecodec/*.c
     ${ROOT}/framework/*.h ${ROOT}/framework/*.cpp
     ${ROOT}/game/*.h ${ROOT}/game/*.cpp)
list(SORT sources)

# The kitchen's headless folders (its rules and the level session, the
# library ppp_kitchen_session; the level reader, ppp_kitchen_load) include
# only from these folders, so that they build and run without the engine:
# nothing of framework/media, framework/ui or platform.
set(headless_folders "game/kitchen/rules/" "game/kitchen/session/" "game/kitchen/load/")
# The level reader (game/kitchen/load) reads the pack and the description
# script's outline; those headers and the ones they include need no engine.
set(headless_may_include "base/" "framework/core/" "game/common/files/" ${headless_folders}
    "platform/ResourcePack.h" "platform/ZipReader.h" "framework/resources/AnimationOutline.h")

set(violations "")
set(headless_violations "")
set(used "")
set(checked 0)
foreach(source IN LISTS sources)
  layer_of("${source}" from)
  set(headless FALSE)
  foreach(folder IN LISTS headless_folders)
    string(FIND "${source}" "${folder}" at)
    if(at EQUAL 0)
      set(headless TRUE)
    endif()
  endforeach()
  file(STRINGS ${ROOT}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" header "${line}")
    layer_of("${header}" to)
    if(to STREQUAL "NONE")
      continue()
    endif()
    if(headless)
      set(reachable FALSE)
      foreach(folder IN LISTS headless_may_include)
        string(FIND "${header}" "${folder}" at)
        if(at EQUAL 0)
          set(reachable TRUE)
        endif()
      endforeach()
      if(NOT reachable)
        list(APPEND headless_violations "${source} -> ${header}")
      endif()
    endif()
    math(EXPR checked "${checked} + 1")
    set(upward FALSE)
    if(to GREATER from)
      set(upward TRUE)
    elseif(to EQUAL from AND NOT from_NAME STREQUAL to_NAME)
      set(upward TRUE)  # platform and imagecodec stay apart
    endif()
    if(NOT upward)
      continue()
    endif()
    set(pair "${source}->${header}")
    if(pair IN_LIST allowed)
      list(APPEND used "${pair}")
    else()
      list(APPEND violations "${source} -> ${header}")
    endif()
  endforeach()
endforeach()

set(stale "")
foreach(pair IN LISTS allowed)
  if(NOT pair IN_LIST used)
    string(REPLACE "->" " -> " pair "${pair}")
    list(APPEND stale "${pair}")
  endif()
endforeach()

list(LENGTH sources file_count)
list(LENGTH allowed allowed_count)
if(violations OR stale OR headless_violations)
  set(text "")
  foreach(v IN LISTS headless_violations)
    string(APPEND text "  a headless folder includes what needs the engine: ${v}\n")
  endforeach()
  foreach(v IN LISTS violations)
    string(APPEND text "  include runs up the layers: ${v}\n")
  endforeach()
  foreach(s IN LISTS stale)
    string(APPEND text "  allowed but no longer there (take it out of allowed_upward.txt): ${s}\n")
  endforeach()
  message(FATAL_ERROR "Layer check failed:\n${text}")
endif()
message(STATUS "Layer check: ${file_count} files, ${checked} includes between layered folders, "
               "${allowed_count} upward includes on the allow-list")
