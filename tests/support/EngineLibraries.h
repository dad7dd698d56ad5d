// The engine's shared libraries (SDL2 and the GL's) mapped into this
// process: a program that must run without the engine (the kitchen's
// session, its headless level reader) checks that there are none.
#pragma once

#include <fstream>
#include <string>
#include <vector>

// The lines of /proc/self/maps that name one of the engine's libraries;
// `mapsRead` tells whether the map could be read at all (an empty answer
// proves nothing otherwise).
inline std::vector<std::string> EngineLibrariesLoaded(bool& mapsRead)
{
    std::vector<std::string> found;
    std::ifstream maps("/proc/self/maps");
    mapsRead = false;
    std::string line;
    while (std::getline(maps, line)) {
        mapsRead = true;
        for (const char* library : {"libSDL2", "libGL.", "libGLX", "libEGL", "libOpenGL"}) {
            if (line.find(library) != std::string::npos) {
                found.push_back(line);
                break;
            }
        }
    }
    return found;
}
