// Serves every entry of a resource pack (a zip file) to the recording
// engine, for benchmarks that load the sample content without the real
// engine. Header-only: its users link libzip themselves.
#pragma once

#include <zip.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/RecordingEngine.h"

// False when the pack cannot be opened; entries that cannot be read are
// left out.
inline bool ServePack(RecordingEngine& engine, const std::string& path)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!archive)
        return false;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0)
            continue;
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        if (!file)
            continue;
        std::vector<uint8_t> bytes(static_cast<size_t>(stat.size));
        const zip_int64_t read = zip_fread(file, bytes.data(), bytes.size());
        zip_fclose(file);
        if (read == static_cast<zip_int64_t>(bytes.size()))
            engine.AddFile(stat.name, bytes);
    }
    zip_close(archive);
    return true;
}
