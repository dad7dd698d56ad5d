// Reads one source file of the content (text, JSON, SVG) whole; sources are
// small, and anything over kMaxSourceBytes is taken for a mistake.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

inline constexpr std::uintmax_t kMaxSourceBytes = 4u << 20;

// False with `error` naming the file when it cannot be read or is too large.
bool readSourceFile(const std::filesystem::path& path, std::string& out, std::string& error);
