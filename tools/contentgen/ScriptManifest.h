// The registrations the content builder must produce files for, read from
// the description script: the names given to AddTexture, AddFont and
// AddSoundInfo, in the order they are written (their order is their number).
// Comments are skipped; string escapes are not interpreted.
#pragma once

#include <string>
#include <vector>

struct ScriptManifest {
    std::vector<std::string> textures;
    std::vector<std::string> fonts;
    std::vector<std::string> sounds;

    // False with `error` set when a registration is not a plain string literal.
    static bool parse(const std::string& script, ScriptManifest& out, std::string& error);
};
