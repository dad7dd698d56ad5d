/*
 * Holds named byte buffers in insertion order and writes them either as one zip or as separate
 * files. add rejects bad or repeated names before anything is written. writePack builds the zip in
 * a ".tmp" file with libzip and renames it over the target only after zip_close succeeds.
 * writeLoose writes each entry through its own temporary file.
 */
#include "tools/contentgen/PackWriter.h"

#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// 2001-01-01 00:00:00 UTC: any fixed time keeps the pack reproducible.
constexpr time_t kFixedTime = 978307200;

// Names with these four-character extensions, or under "Sound/", are stored rather than deflated.
// For example, "a/b.png" is stored and "a/b.txt" is deflated.
bool alreadyCompressed(const std::string& name)
{
    for (const char* ext : {".png", ".ogg", ".jp2", ".gif"})
        if (name.size() >= 4 && name.compare(name.size() - 4, 4, ext) == 0)
            return true;
    return name.rfind("Sound/", 0) == 0;  // numbered sounds carry no extension
}

}  // namespace

// Any name containing "..", even "a..b.png", is refused. Finding a duplicate is a linear scan of
// the entries added so far.
bool PackWriter::add(const std::string& name, std::vector<uint8_t> bytes, std::string& error)
{
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos ||
        name.find("..") != std::string::npos) {
        error = "bad resource name \"" + name + "\"";
        return false;
    }
    for (const auto& entry : m_entries)
        if (entry.first == name) {
            error = "resource \"" + name + "\" generated twice";
            return false;
        }
    m_entries.emplace_back(name, std::move(bytes));
    return true;
}

bool PackWriter::writePack(const std::string& path, std::string& error) const
{
    // A leftover ".tmp" from an earlier run is removed first, and ZIP_TRUNCATE starts the archive
    // empty.
    const std::string tmp = path + ".tmp";
    std::error_code ec;
    fs::remove(tmp, ec);
    int zipError = 0;
    zip_t* zip = zip_open(tmp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &zipError);
    if (!zip) {
        error = "cannot create " + tmp;
        return false;
    }
    // Every failure after zip_open goes through this lambda. It reads libzip's message before
    // zip_discard frees the archive, then deletes the partial temporary file.
    auto fail = [&](const std::string& what) {
        error = what + ": " + zip_strerror(zip);
        zip_discard(zip);
        fs::remove(tmp, ec);
        return false;
    };
    for (const auto& [name, bytes] : m_entries) {
        // The buffers outlive zip_close, so libzip may read them in place.
        zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
        if (!source)
            return fail("cannot add " + name);
        const zip_int64_t index = zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // zip_file_add did not take the source, so it is freed here. Once added, the source is
            // owned by the archive.
            zip_source_free(source);
            return fail("cannot add " + name);
        }
        // Level 9 applies only to deflate. The fixed mtime keeps the bytes the same from build to
        // build.
        const zip_int32_t method = alreadyCompressed(name) ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
        if (zip_set_file_compression(zip, index, method, 9) < 0 || zip_file_set_mtime(zip, index, kFixedTime, 0) < 0)
            return fail("cannot set up " + name);
    }
    if (zip_close(zip) < 0)
        return fail("cannot write " + tmp);
    // The pack at `path` is replaced only here, after the archive is complete.
    fs::rename(tmp, path, ec);
    if (ec) {
        error = "cannot rename " + tmp + " to " + path + ": " + ec.message();
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

bool PackWriter::writeLoose(const std::string& folder, std::string& error) const
{
    std::error_code ec;
    for (const auto& [name, bytes] : m_entries) {
        const fs::path target = fs::path(folder) / name;
        fs::create_directories(target.parent_path(), ec);
        if (ec) {
            error = "cannot create " + target.parent_path().string() + ": " + ec.message();
            return false;
        }
        // Writing to "<name>.tmp" and renaming means a target never holds a half-written file. A
        // failure can leave earlier entries already written.
        const fs::path tmp = target.string() + ".tmp";
        {
            std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            if (!out) {
                error = "cannot write " + tmp.string();
                return false;
            }
        }
        fs::rename(tmp, target, ec);
        if (ec) {
            error = "cannot rename " + tmp.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}
