// Checks a built content folder against the names the game's code looks up:
// every animation ("module.item"), particle effect ("Particle\\x.fgp"), data
// file ("Binary\\x.bin") and sound or music a string literal of the code
// names, and the names the code builds from numbers (the level files, the
// restaurants' music), must be in the pack; so must every kitchen device's
// work sound and every level's background (the level's name). Each missing
// name is reported with the source file and line that asks for it.
//
// The text layouts of the description script's sources name their texts by
// key (TEXT("key")): each key must be in the built text table, once, and the
// built script must give each layout its key's number. A layout naming its
// text by number is reported too: a text added before it would move it.
//
// Names that the content does not hold yet are listed in a text file (one
// name a line, '#' starts a comment); they are not reported. A listed name
// that the pack now holds is noted, so that the list only shrinks.
#pragma once

#include <string>
#include <vector>

class ContentCheck {
public:
    struct Options {
        std::string builtDir;      // the content as built: Animation/effects.as, Sound/, Particle/, Binary/
        std::string sourceDir;     // content/: the kitchen and script sources (may be empty)
        std::string codeDir;       // the game's sources, scanned for literals (may be empty)
        std::string knownMissing;  // the list of names still to come (may be empty)
        // Names the code builds from numbers, each with what asks for it.
        std::vector<std::pair<std::string, std::string>> builtNames;
    };

    // The names the game builds at run time: "Binary/level_1.bin" ..
    // "Binary/level_50.bin" and "Sound/music_1.ogg" .. "Sound/music_6.ogg".
    static std::vector<std::pair<std::string, std::string>> GameBuiltNames();

    // True when nothing is missing; `report` holds one line per finding
    // ("file:line: no animation \"a.b\" in the pack") and the notes.
    static bool Run(const Options& options, std::string& report);
};
