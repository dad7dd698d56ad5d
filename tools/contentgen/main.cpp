// contentgen SOURCE_DIR OUTPUT_DIR [FONT_DIR]: builds the sample content pack.
// contentgen --check SOURCE_DIR BUILT_DIR CODE_DIR [KNOWN_MISSING]: checks
// the built content against the names the game's code looks up.
// contentgen --record-speech SOURCE_DIR: records the speech whose words or
// voice changed (content/sound/speech/).
#include "tools/contentgen/ContentBuilder.h"
#include "tools/contentgen/ContentCheck.h"
#include "tools/contentgen/JsonSource.h"
#include "tools/contentgen/NamedSoundBuilder.h"

#include <cstdio>
#include <cstring>

// The first argument picks the mode; exit code 2 means bad usage, 1 a failed run, 0 success.
int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--check") == 0) {
        if (argc < 5 || argc > 6) {
            std::fprintf(stderr, "usage: contentgen --check SOURCE_DIR BUILT_DIR CODE_DIR [KNOWN_MISSING]\n");
            return 2;
        }
        ContentCheck::Options options;
        options.sourceDir = argv[2];
        options.builtDir = argv[3];
        options.codeDir = argv[4];
        if (argc == 6)
            options.knownMissing = argv[5];
        // The names the game builds itself are passed in so the check does not expect them among
        // the built files.
        options.builtNames = ContentCheck::GameBuiltNames();
        std::string report;
        const bool ok = ContentCheck::Run(options, report);
        // The report goes to stderr whether the check passed or failed.
        std::fputs(report.c_str(), stderr);
        return ok ? 0 : 1;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--record-speech") == 0) {
        if (argc != 3) {
            std::fprintf(stderr, "usage: contentgen --record-speech SOURCE_DIR\n");
            return 2;
        }
        JsonSource source;
        std::string report, error;
        // The short-circuit runs recordSpeech only after the sound list loaded; either failure
        // leaves its reason in `error`.
        if (!source.load(std::string(argv[2]) + "/sound/sounds.json", error) ||
            !NamedSoundBuilder::recordSpeech(source, report, error)) {
            std::fprintf(stderr, "contentgen: %s\n", error.c_str());
            return 1;
        }
        // An empty report means no phrase needed recording.
        std::fputs(report.empty() ? "every phrase is recorded\n" : report.c_str(), stdout);
        return 0;
    }
    // Any other first argument, including an unknown flag, is taken as the source directory of a
    // build.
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
