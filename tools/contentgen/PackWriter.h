// Collects the generated files under their resource names ('/' separators)
// and writes them as the zip resource pack, atomically (a temporary file
// renamed over the pack), and as loose copies in a folder. Entries keep
// their insertion order and a fixed time stamp, so the pack's bytes are the
// same on every build.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class PackWriter {
public:
    // False when the name is empty, absolute, climbs with "..", or is taken.
    bool add(const std::string& name, std::vector<uint8_t> bytes, std::string& error);

    const std::vector<std::pair<std::string, std::vector<uint8_t>>>& entries() const { return m_entries; }

    bool writePack(const std::string& path, std::string& error) const;
    bool writeLoose(const std::string& folder, std::string& error) const;

private:
    std::vector<std::pair<std::string, std::vector<uint8_t>>> m_entries;
};
