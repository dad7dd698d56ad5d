/*
 * Points PPP_LOG at log.txt in a temporary directory while the object lives. Lines rereads the
 * whole file on each call, and Clear deletes it, ignoring any error.
 */
#include "tests/support/LogCapture.h"

#include <filesystem>
#include <fstream>

// This relies on declaration order: dir_ exists before file_, and file_ exists before env_.
LogCapture::LogCapture() : file_(dir_ / "log.txt"), env_("PPP_LOG", file_.string()) {}

std::vector<std::string> LogCapture::Lines() const
{
    std::vector<std::string> lines;
    std::ifstream in(file_);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool LogCapture::Contains(const std::string& part) const
{
    for (const std::string& line : Lines()) {
        if (line.find(part) != std::string::npos)
            return true;
    }
    return false;
}

void LogCapture::Clear() const
{
    std::error_code ec;
    std::filesystem::remove(file_, ec);
}
