/*
 * Creates a uniquely named empty folder under the system temp directory, or under /tmp when that
 * cannot be found, and removes it with all its contents on destruction. Before removing, the
 * destructor adds owner permissions to every real subfolder, so remove_all can enter folders a
 * test left read-only. WriteFile and ReadFile give tests a byte-exact round trip of a file's
 * contents.
 */
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

TempDir::TempDir()
{
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec)
        base = "/tmp";
    std::string pattern = (base / "ppp-test-XXXXXX").string();
    // mkdtemp replaces the six X characters in the buffer itself and creates the folder, so
    // afterwards pattern holds the created path.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir()
{
    std::error_code ec;
    // Tests may leave read-only folders behind; give them back to the owner
    // so that removal works for users other than root too.
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        // Symlinked folders are skipped so permissions change only on folders inside the tree, not
        // on link targets elsewhere.
        if (it->is_directory(ec) && !it->is_symlink(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    // Every step reports through ec, so the destructor never throws, even when removal fails.
    fs::remove_all(path_, ec);
}

fs::path TempDir::WriteFile(const std::string& name, const std::string& bytes) const
{
    fs::path file = path_ / name;
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(out.good()) << "writing " << file;
    return file;
}

std::string TempDir::ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}
