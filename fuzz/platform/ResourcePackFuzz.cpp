// The resource pack over any bytes as the archive: opened as the engine
// opens "resource.dat", then every entry the archive names is read through
// the pack (the names come from libzip's own listing of the same file, with
// a few name spellings the game uses). An entry that reads must be no larger
// than the pack's cap.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>
#include <zip.h>

#include "platform/ResourcePack.h"

namespace {

// One file per process, rewritten for every input.
const std::string& PackPath()
{
    static const std::string path = [] {
        const char* tmp = std::getenv("TMPDIR");
        return std::string(tmp && *tmp ? tmp : "/tmp") + "/ppp-fuzz-pack-" + std::to_string(getpid()) + ".zip";
    }();
    return path;
}

}  // namespace

// Log lines (one per refused input) would slow the run down.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("PPP_LOG", "/dev/null", 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = PackPath();
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        const bool written = std::fwrite(data, 1, size, f) == size;
        std::fclose(f);
        if (!written)
            return 0;
    } else {
        return 0;
    }

    std::vector<std::string> names = {"Binary\\textdata.txt", "animation/effects.bs", "", "\\"};
    int error = 0;
    if (zip_t* listing = zip_open(path.c_str(), ZIP_RDONLY, &error)) {
        const zip_int64_t count = zip_get_num_entries(listing, 0);
        for (zip_int64_t i = 0; i < count && i < 256; ++i)
            if (const char* name = zip_get_name(listing, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS))
                names.emplace_back(name);
        zip_discard(listing);
    }

    ResourcePack pack;
    // The first byte of a real archive is 'P'; both ways of opening are
    // reached by letting a byte of the input pick the password.
    const char* password = size > 8 && (data[8] & 1) ? "fuzz" : nullptr;
    if (!pack.Open(path, password))
        return 0;
    std::vector<uint8_t> bytes;
    for (const std::string& name : names) {
        if (pack.Read(name, bytes) && bytes.size() > ResourcePack::kMaxEntrySize)
            std::abort();
        if (!pack.Contains(name) && pack.Read(name, bytes))
            std::abort();
    }
    pack.Close();
    return 0;
}
