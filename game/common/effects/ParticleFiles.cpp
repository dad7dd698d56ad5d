/*
 * Keeps up to kKeptFiles effect files read into CParticleManager::Effect copies, keyed by path;
 * Load and Preload both go through Fetch, which returns a kept copy or reads the file and stores
 * it. A counter bumped on each Fetch stamps the copy returned, and when the store is full the copy
 * with the oldest stamp is read over.
 */
#include "game/common/effects/ParticleFiles.h"

#include <span>

#include "framework/resources/BlobReader.h"
#include "game/common/effects/Particle.h"

// A plain search that leaves the use stamps alone, so asking does not keep a file from being
// replaced.
bool CParticleFiles::Keeps(const std::string& path) const
{
    for (const File& file : m_files) {
        if (file.path == path)
            return true;
    }
    return false;
}

bool CParticleFiles::Load(CParticleManager& effect, const std::string& path)
{
    const CParticleManager::Effect* kept = Fetch(path);
    if (!kept)
        return false;
    effect.SetEffect(*kept);
    return true;
}

bool CParticleFiles::Preload(const std::string& path)
{
    const CParticleManager::Effect* kept = Fetch(path);
    if (!kept)
        return false;
    CParticle::EffectTexture(kept->header.textureNumber);
    return true;
}

const CParticleManager::Effect* CParticleFiles::Fetch(const std::string& path)
{
    ++m_uses;
    for (File& file : m_files) {
        if (file.path == path) {
            file.lastUse = m_uses;
            return file.effect.get();
        }
    }

    GF::THolder<GF::IBlobReader> reader = GF::CreateBlobReader();
    if (!reader->Open(path.c_str())) {
        CParticleManager::ReportMissing(path);
        return nullptr;
    }
    const std::span<const uint8_t> bytes = static_cast<GF::Eng::CBlobReader*>(reader.Get())->Bytes();

    File* slot = nullptr;
    if (m_files.size() < kKeptFiles) {
        // Reserving the full size keeps the vector from reallocating while it grows, so the slot
        // pointer taken next stays valid.
        m_files.reserve(kKeptFiles);
        m_files.push_back({path, std::make_unique<CParticleManager::Effect>(), 0});
        slot = &m_files.back();
    } else {
        // When full, the lowest stamp is read over, reusing its Effect allocation: with stamps 3
        // to 18 kept, the file stamped 3 goes.
        slot = &m_files.front();
        for (File& file : m_files) {
            if (file.lastUse < slot->lastUse)
                slot = &file;
        }
        slot->path = path;
    }
    slot->lastUse = m_uses;
    CParticleManager::ReadEffect(bytes.data(), bytes.size(), path, *slot->effect);
    return slot->effect.get();
}
