// The resource pack over any bytes as the archive: opened as the engine
// opens "resource.dat", then every entry the archive names is read through
// the pack (the names come from the zip reader's listing of the same file,
// with a few name spellings the game uses), and every entry straight through
// the reader by its index. An entry that reads must be no larger than the
// cap it was read with.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ResourcePack.h"
#include "platform/ZipReader.h"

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

    // The first of a real archive's bytes is 'P'; both ways of reading are
    // reached by letting a byte of the input pick the password.
    const char* password = size > 8 && (data[8] & 1) ? "fuzz" : nullptr;
    std::vector<std::string> names = {"Binary\\textdata.txt", "animation/effects.bs", "", "\\"};
    ZipReader reader;
    std::string error;
    if (reader.Open(::open(path.c_str(), O_RDONLY | O_CLOEXEC), error)) {
        std::vector<uint8_t> bytes;
        // A small cap as well as the pack's, so that both sides of it are met.
        const uint64_t cap = size > 9 && (data[9] & 1) ? 64 : ResourcePack::kMaxEntrySize;
        for (size_t i = 0; i < reader.Entries().size() && i < 256; ++i) {
            names.push_back(reader.Entries()[i].name);
            if (reader.Read(i, cap, password ? password : "", bytes, error) && bytes.size() > cap)
                std::abort();
        }
        if (reader.Read(reader.Entries().size(), cap, "", bytes, error))
            std::abort();
    }

    ResourcePack pack;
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
