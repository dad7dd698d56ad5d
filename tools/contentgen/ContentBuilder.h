// Builds the sample content from the source folder (content/): joins the
// description script from its fragments (content/Animation/*.as) and reads
// its registrations, generates every texture, font, sound,
// particle system and the text table, and writes the resource pack
// "resource.dat" plus loose copies into the output folder.
#pragma once

#include "tools/contentgen/PackWriter.h"

#include <string>

class ContentBuilder {
public:
    struct Options {
        std::string sourceDir;  // content/
        std::string outputDir;  // receives resource.dat and the loose files
        std::string fontDir = "/usr/share/fonts/truetype/dejavu";
    };

    // Generates everything into `pack` without writing files.
    static bool generate(const Options& options, PackWriter& pack, std::string& error);
    // generate, then the pack and the loose copies.
    static bool build(const Options& options, std::string& error);
};
