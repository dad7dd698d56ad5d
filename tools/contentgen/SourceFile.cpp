#include "tools/contentgen/SourceFile.h"

#include <fstream>
#include <iterator>

bool readSourceFile(const std::filesystem::path& path, std::string& out, std::string& error)
{
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxSourceBytes) {
        error = "cannot read " + path.string() + (ec ? ": " + ec.message() : ": too large");
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        error = "cannot read " + path.string();
        return false;
    }
    return true;
}
