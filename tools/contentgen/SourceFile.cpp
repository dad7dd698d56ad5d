#include "tools/contentgen/SourceFile.h"

#include <fstream>
#include <ios>

bool readSourceFile(const std::filesystem::path& path, std::string& out, std::string& error)
{
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxSourceBytes) {
        error = "cannot read " + path.string() + (ec ? ": " + ec.message() : ": too large");
        return false;
    }
    // The size just asked for, read in one go (a file that shrank since
    // reads short; one that grew is read up to that size).
    std::ifstream in(path, std::ios::binary);
    out.assign(static_cast<size_t>(size), '\0');
    in.read(out.data(), static_cast<std::streamsize>(size));
    if (in.bad() || !in.is_open()) {
        error = "cannot read " + path.string();
        return false;
    }
    out.resize(static_cast<size_t>(in.gcount()));
    return true;
}
