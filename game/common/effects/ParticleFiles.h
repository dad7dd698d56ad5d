// CParticleFiles: the effect files an owner places again and again, kept as
// read: loading a kept file copies it instead of reading and checking the
// file anew. At most kKeptFiles are kept; the one unused longest makes room
// for a new one. A file that cannot be read is not kept, so every attempt
// reads it anew (and fails as before; the log names it once). A kept file is what the file held
// when it was first read: the owner that keeps the files (a game field)
// lives for one level, and the next owner reads them again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/common/effects/ParticleManager.h"

class CParticleFiles {
public:
    static constexpr size_t kKeptFiles = 16;

    // Loads effect file `path` into `effect` as CParticleManager::Load does,
    // from the kept copy when there is one; false when the file cannot be
    // read (the effect keeps what it had).
    bool Load(CParticleManager& effect, const std::string& path);
    // Reads and keeps file `path` now, and loads its texture, for effects
    // made later: the first of them then neither reads nor decodes in its
    // frame (false when the file cannot be read).
    bool Preload(const std::string& path);

    size_t KeptCount() const { return m_files.size(); }
    bool Keeps(const std::string& path) const;
    // Drops every kept file.
    void Clear() { m_files.clear(); }

private:
    struct File {
        std::string path;
        std::unique_ptr<CParticleManager::Effect> effect;
        uint64_t lastUse = 0;
    };

    // The kept copy of `path`, read first when none is kept; null when the
    // file cannot be read.
    const CParticleManager::Effect* Fetch(const std::string& path);

    std::vector<File> m_files;
    uint64_t m_uses = 0;
};
