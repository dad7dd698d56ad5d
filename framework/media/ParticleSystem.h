// engParticleSystem: the engine's particle emitter. A fixed pool of 500
// particles described by the 128-byte record of a ".psi" file: emission,
// per-particle motion (velocity, gravity, radial and tangential
// acceleration), size, spin and colour over life, fixed-rate stepping, and
// drawing with one engine sprite.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "framework/core/EngColor.h"
#include "framework/core/EngRect.h"
#include "framework/core/EngineRef.h"
#include "framework/core/Vector2.h"
#include "framework/media/EngSprite.h"
#include "platform/Engine.h"

// The description record: the first 128 bytes of a ".psi" file.
struct engParticleSystemInfo {
    engSprite* sprite = nullptr;  // not owned; the file's word is replaced by the loader's sprite
    int32_t nEmission = 0;        // particles per second
    float fLifetime = 0.0f;       // seconds of emission after Fire; -1 for ever
    float fParticleLifeMin = 0.0f;
    float fParticleLifeMax = 0.0f;
    float fDirection = 0.0f;  // radians, 0 points up the screen
    float fSpread = 0.0f;
    bool bRelative = false;
    float fSpeedMin = 0.0f;  // pixels per step
    float fSpeedMax = 0.0f;
    float fGravityMin = 0.0f;
    float fGravityMax = 0.0f;
    float fRadialAccelMin = 0.0f;
    float fRadialAccelMax = 0.0f;
    float fTangentialAccelMin = 0.0f;
    float fTangentialAccelMax = 0.0f;
    float fSizeStart = 0.0f;
    float fSizeEnd = 0.0f;
    float fSizeVar = 0.0f;
    float fSpinStart = 0.0f;
    float fSpinEnd = 0.0f;
    float fSpinVar = 0.0f;
    engColor colColorStart;
    engColor colColorEnd;
    float fColorVar = 0.0f;
    float fAlphaVar = 0.0f;

    static constexpr size_t kFileSize = 128;

    // Decodes the little-endian record; false (and the record untouched)
    // when fewer than 128 bytes are given. Bytes beyond 128 are ignored.
    bool Decode(const uint8_t* bytes, size_t size);
    // Reads "name" through the engine; false when the file is missing or
    // shorter than the record.
    static bool Load(IEngine* engine, const char* name, engParticleSystemInfo& out);
};

// One particle of the pool.
struct ParticleRecord {
    Vector2 vecLocation;
    Vector2 vecVelocity;
    float fGravity = 0.0f;
    float fRadialAccel = 0.0f;
    float fTangentialAccel = 0.0f;
    float fSpin = 0.0f;
    float fSpinDelta = 0.0f;
    float fSize = 0.0f;
    float fSizeDelta = 0.0f;
    engColor colColor;
    engColor colColorDelta;
    float fAge = 0.0f;
    float fTerminalAge = 0.0f;
};

class engParticleSystem {
public:
    static constexpr int kMaxParticles = 500;
    // Age values of the emitter.
    static constexpr float kStopped = -2.0f;
    static constexpr float kEndless = -1.0f;

    // Loads the description from a file through the engine; a missing or
    // short file leaves an empty description that emits nothing (callers
    // check the file first).
    engParticleSystem(const char* filename, engSprite* sprite, float fps = 0.0f);
    engParticleSystem(const engParticleSystemInfo& info, float fps = 0.0f);

    void Render();
    void FireAt(float x, float y);
    void Fire();
    void Stop(bool killParticles = false);
    // dt in seconds; at most one fixed step per call.
    void Update(float dt);
    void MoveTo(float x, float y, bool moveParticles = false);
    void Transpose(float x, float y)
    {
        m_tx = x;
        m_ty = y;
    }
    void TrackBoundingBox(bool track) { m_updateBoundingBox = track; }

    int GetParticlesAlive() const { return m_alive; }
    float GetAge() const { return m_age; }
    float GetResidue() const { return m_residue; }
    float GetEmissionResidue() const { return m_emissionResidue; }
    float GetUpdateStep() const { return m_updateStep; }
    void GetPosition(float* x, float* y) const
    {
        *x = m_location.x;
        *y = m_location.y;
    }
    void GetTransposition(float* x, float* y) const
    {
        *x = m_tx;
        *y = m_ty;
    }
    // The box round the live particles while tracking is on; clean otherwise.
    const engRect& GetBoundingBox() const { return m_boundingBox; }
    const ParticleRecord& GetParticle(int index) const { return m_particles[static_cast<size_t>(index)]; }

    engParticleSystemInfo info;

private:
    void Step(float dt);
    void Emit(float dt);

    GF::CEngineRef m_engine;
    float m_updateStep = 0.0f;
    float m_residue = 0.0f;
    float m_age = kStopped;
    float m_emissionResidue = 0.0f;
    Vector2 m_prevLocation;
    Vector2 m_location;
    float m_tx = 0.0f;
    float m_ty = 0.0f;
    int m_alive = 0;
    engRect m_boundingBox;
    bool m_updateBoundingBox = false;
    std::array<ParticleRecord, kMaxParticles> m_particles{};
};
