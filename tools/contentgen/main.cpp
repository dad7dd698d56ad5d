// contentgen SOURCE_DIR OUTPUT_DIR [FONT_DIR]: builds the sample content pack.
#include "tools/contentgen/ContentBuilder.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: contentgen SOURCE_DIR OUTPUT_DIR [FONT_DIR]\n");
        return 2;
    }
    ContentBuilder::Options options;
    options.sourceDir = argv[1];
    options.outputDir = argv[2];
    if (argc == 4)
        options.fontDir = argv[3];
    std::string error;
    if (!ContentBuilder::build(options, error)) {
        std::fprintf(stderr, "contentgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
