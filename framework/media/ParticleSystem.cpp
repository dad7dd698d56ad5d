/*
 * Decodes the little-endian ".psi" record into engParticleSystemInfo and runs the emitter it
 * describes. Update turns frame time into at most one fixed step. Step ages the emitter, moves
 * each live particle and removes the dead by swapping in the last one. Emit then spawns new
 * particles along the path the emitter moved since the previous step. Render draws the live
 * particles with the record's one sprite, and Transpose offsets only that drawing.
 */
#include "framework/media/ParticleSystem.h"

#include <cmath>
#include <cstring>

#include "framework/core/MathUtil.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// Assembles the word byte by byte, so the little-endian file reads the same on any host.
uint32_t ReadU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// Reinterprets the four bytes as a float through memcpy, which does not alias the integer.
float ReadF32(const uint8_t* p)
{
    const uint32_t bits = ReadU32(p);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// The particles one step emits: `needed` rounded to the nearest integer
// (halves to even), the rest carried in `residue`. A count past the pool
// is cut to the pool (the surplus is lost, only the rounding remainder is
// carried), and a needed value that is no finite number emits nothing.
int EmissionCount(float needed, float& residue, int poolSize)
{
    if (!std::isfinite(needed)) {
        residue = 0.0f;
        return 0;
    }
    // For example, needed 0.6 gives 1 particle and residue -0.4, which the next step subtracts;
    // needed 2.5 gives 2 and residue 0.5.
    const float rounded = std::nearbyint(needed);
    residue = needed - rounded;
    if (rounded <= 0.0f)
        return 0;
    return rounded >= static_cast<float>(poolSize) ? poolSize : static_cast<int>(rounded);
}

}  // namespace

bool engParticleSystemInfo::Decode(const uint8_t* bytes, size_t size)
{
    if (bytes == nullptr || size < kFileSize)
        return false;
    // Bytes 0 to 3 and 29 to 31 are never read, and sprite is left as it was.
    nEmission = static_cast<int32_t>(ReadU32(bytes + 4));
    fLifetime = ReadF32(bytes + 8);
    fParticleLifeMin = ReadF32(bytes + 12);
    fParticleLifeMax = ReadF32(bytes + 16);
    fDirection = ReadF32(bytes + 20);
    fSpread = ReadF32(bytes + 24);
    bRelative = bytes[28] != 0;
    fSpeedMin = ReadF32(bytes + 32);
    fSpeedMax = ReadF32(bytes + 36);
    fGravityMin = ReadF32(bytes + 40);
    fGravityMax = ReadF32(bytes + 44);
    fRadialAccelMin = ReadF32(bytes + 48);
    fRadialAccelMax = ReadF32(bytes + 52);
    fTangentialAccelMin = ReadF32(bytes + 56);
    fTangentialAccelMax = ReadF32(bytes + 60);
    fSizeStart = ReadF32(bytes + 64);
    fSizeEnd = ReadF32(bytes + 68);
    fSizeVar = ReadF32(bytes + 72);
    fSpinStart = ReadF32(bytes + 76);
    fSpinEnd = ReadF32(bytes + 80);
    fSpinVar = ReadF32(bytes + 84);
    colColorStart = engColor(ReadF32(bytes + 88), ReadF32(bytes + 92), ReadF32(bytes + 96), ReadF32(bytes + 100));
    colColorEnd = engColor(ReadF32(bytes + 104), ReadF32(bytes + 108), ReadF32(bytes + 112), ReadF32(bytes + 116));
    fColorVar = ReadF32(bytes + 120);
    fAlphaVar = ReadF32(bytes + 124);
    return true;
}

bool engParticleSystemInfo::Load(IEngine* engine, const char* name, engParticleSystemInfo& out)
{
    if (engine == nullptr || name == nullptr)
        return false;
    uint32_t size = 0;
    void* data = engine->Resource_Load(name, &size);
    if (data == nullptr)
        return false;
    // The caller's sprite is carried over the decode, so the loaded record still draws with it.
    engSprite* sprite = out.sprite;
    const bool ok = out.Decode(static_cast<const uint8_t*>(data), size);
    out.sprite = sprite;
    // The engine's buffer is freed on success and failure alike, after Decode has copied what it
    // needs.
    engine->Resource_Free(data);
    return ok;
}

engParticleSystem::engParticleSystem(const char* filename, engSprite* sprite, float fps)
{
    // A failed load falls back to the default record, whose zero emission spawns nothing.
    if (!engParticleSystemInfo::Load(m_engine.Get(), filename, info))
        info = engParticleSystemInfo{};
    info.sprite = sprite;
    // An fps of 0 gives step 0, and then Update steps by each raw frame time.
    m_updateStep = fps != 0.0f ? 1.0f / fps : 0.0f;
}

engParticleSystem::engParticleSystem(const engParticleSystemInfo& description, float fps)
    : info(description)
{
    m_updateStep = fps != 0.0f ? 1.0f / fps : 0.0f;
}

void engParticleSystem::Fire()
{
    // A lifetime of -1 selects the endless age, which Step never advances. Clearing the frame
    // residue makes the first step wait a full step.
    m_age = info.fLifetime == -1.0f ? kEndless : 0.0f;
    m_residue = 0.0f;
}

void engParticleSystem::Stop(bool killParticles)
{
    m_age = kStopped;
    // Without killParticles the live particles run out their lives; only emission ends.
    if (killParticles) {
        m_alive = 0;
        m_boundingBox.Clear();
    }
}

void engParticleSystem::FireAt(float x, float y)
{
    // Stopping first makes MoveTo move the previous location as well, so the new emission does not
    // spread along a path from the old place.
    Stop(false);
    MoveTo(x, y, false);
    Fire();
}

void engParticleSystem::MoveTo(float x, float y, bool moveParticles)
{
    // Shifting the particles and the previous location by the same delta carries the whole effect
    // rigidly with the emitter.
    if (moveParticles) {
        const float dx = x - m_location.x;
        const float dy = y - m_location.y;
        for (int i = 0; i < m_alive; ++i) {
            m_particles[static_cast<size_t>(i)].vecLocation.x += dx;
            m_particles[static_cast<size_t>(i)].vecLocation.y += dy;
        }
        m_prevLocation.x += dx;
        m_prevLocation.y += dy;
    } else if (m_age == kStopped) {
        // A stopped emitter jumps, so its first emission does not streak from
        // the old place.
        m_prevLocation.Set(x, y);
    } else {
        // A running emitter remembers where it was, so the next Emit spreads its particles over
        // the segment just travelled.
        m_prevLocation = m_location;
    }
    m_location.Set(x, y);
}

void engParticleSystem::Update(float dt)
{
    // A frame time that is no number or infinite would make the emitter's
    // and every particle's age NaN for good (nothing would ever die or stop
    // emitting): such a frame is dropped.
    if (!std::isfinite(dt))
        return;
    if (m_updateStep == 0.0f) {
        Step(dt);
        return;
    }
    m_residue += dt;
    // The test is written negated so that a NaN residue also lands here and is cleared.
    if (!(m_residue >= m_updateStep)) {
        if (!std::isfinite(m_residue))
            m_residue = 0.0f;
        return;
    }
    // With a step of 0.02 s and a frame of 0.05 s, one step runs, and the loop below leaves 0.01 s
    // for the next call.
    Step(m_updateStep);
    // One step per call; the time beyond it is dropped. A huge frame time is
    // cut at once instead of by millions of subtractions.
    if (m_residue > 64.0f * m_updateStep)
        m_residue = std::fmod(m_residue, m_updateStep);
    while (m_residue >= m_updateStep)
        m_residue -= m_updateStep;
}

void engParticleSystem::Step(float dt)
{
    // Only a finite-lifetime emission has an age of zero or more; kEndless and kStopped are
    // negative and never change here.
    if (m_age >= 0.0f) {
        m_age += dt;
        if (m_age >= info.fLifetime)
            m_age = kStopped;
    }
    if (m_updateBoundingBox)
        m_boundingBox.Clear();

    int i = 0;
    while (i < m_alive) {
        ParticleRecord& p = m_particles[static_cast<size_t>(i)];
        p.fAge += dt;
        // The last live particle is copied into this slot and i is not advanced, so that particle
        // is still moved in this step; pool order is not kept.
        if (p.fAge >= p.fTerminalAge) {
            --m_alive;
            p = m_particles[static_cast<size_t>(m_alive)];
            continue;
        }
        // Radial acceleration points from the emitter to the particle, and tangential acceleration
        // a quarter turn from that. A particle sitting on the emitter gets neither, since a zero
        // vector is not normalized.
        Vector2 accel = p.vecLocation - m_location;
        if (accel.x != 0.0f || accel.y != 0.0f)
            accel.Normalize();
        const Vector2 tangent(-accel.y, accel.x);
        p.vecVelocity += (accel * p.fRadialAccel + tangent * p.fTangentialAccel) * dt;
        p.vecVelocity.y += p.fGravity * dt;
        // Velocity is in pixels per step and is added without dt, while the accelerations above
        // are scaled by dt.
        p.vecLocation += p.vecVelocity;
        p.fSpin += p.fSpinDelta * dt;
        p.fSize += p.fSizeDelta * dt;
        p.colColor += p.colColorDelta * dt;
        if (m_updateBoundingBox)
            m_boundingBox.Encapsulate(p.vecLocation.x, p.vecLocation.y);
        ++i;
    }

    // Emission runs after the move, so a particle born in this step first moves in the next one.
    if (m_age != kStopped)
        Emit(dt);
    m_prevLocation = m_location;
}

void engParticleSystem::Emit(float dt)
{
    // Example: 30 per second in 0.02 s steps needs 0.6, 0.2, 0.8, 0.4, 1.0 in turn with carried
    // residues. That emits 1, 0, 1, 0, 1, which is 30 per second.
    const float needed = static_cast<float>(info.nEmission) * dt + m_emissionResidue;
    const int count = EmissionCount(needed, m_emissionResidue, kMaxParticles);
    // The residue is updated before this return, so a step without an engine still uses up its
    // share.
    if (!m_engine)
        return;

    // A full pool ends the loop, and the rest of the count is lost.
    for (int n = 0; n < count && m_alive < kMaxParticles; ++n) {
        ParticleRecord& p = m_particles[static_cast<size_t>(m_alive)];
        p.fAge = 0.0f;
        p.fTerminalAge = m_engine->Random_Float(info.fParticleLifeMin, info.fParticleLifeMax);

        // The birth point is a random spot on the segment the emitter crossed in this step,
        // shifted by up to 2 pixels on each axis.
        p.vecLocation = m_prevLocation + (m_location - m_prevLocation) * m_engine->Random_Float(0.0f, 1.0f);
        p.vecLocation.x += m_engine->Random_Float(-2.0f, 2.0f);
        p.vecLocation.y += m_engine->Random_Float(-2.0f, 2.0f);

        // Subtracting a quarter turn makes a direction of 0 point up the screen. The random term
        // minus half the spread centres the cone on fDirection.
        float angle = info.fDirection - kPi / 2.0f + m_engine->Random_Float(0.0f, info.fSpread) - info.fSpread / 2.0f;
        if (info.bRelative)
            angle += (m_prevLocation - m_location).Angle() + kPi / 2.0f;
        const float speed = m_engine->Random_Float(info.fSpeedMin, info.fSpeedMax);
        p.vecVelocity.Set(CosF(angle) * speed, SinF(angle) * speed);

        p.fGravity = m_engine->Random_Float(info.fGravityMin, info.fGravityMax);
        p.fRadialAccel = m_engine->Random_Float(info.fRadialAccelMin, info.fRadialAccelMax);
        p.fTangentialAccel = m_engine->Random_Float(info.fTangentialAccelMin, info.fTangentialAccelMax);

        // Size starts somewhere from fSizeStart to fSizeVar of the way toward fSizeEnd, and its
        // delta reaches fSizeEnd exactly at the terminal age. Start 1, end 3, var 0.5, a drawn
        // start of 1.5 and a life of 2 s give 0.75 per second.
        p.fSize = m_engine->Random_Float(info.fSizeStart,
                                         info.fSizeStart + (info.fSizeEnd - info.fSizeStart) * info.fSizeVar);
        p.fSizeDelta = (info.fSizeEnd - p.fSize) / p.fTerminalAge;

        // Spin and each colour channel follow the same rule, using fColorVar for colour and
        // fAlphaVar for alpha.
        p.fSpin = m_engine->Random_Float(info.fSpinStart,
                                         info.fSpinStart + (info.fSpinEnd - info.fSpinStart) * info.fSpinVar);
        p.fSpinDelta = (info.fSpinEnd - p.fSpin) / p.fTerminalAge;

        const engColor& c0 = info.colColorStart;
        const engColor& c1 = info.colColorEnd;
        p.colColor.r = m_engine->Random_Float(c0.r, c0.r + (c1.r - c0.r) * info.fColorVar);
        p.colColor.g = m_engine->Random_Float(c0.g, c0.g + (c1.g - c0.g) * info.fColorVar);
        p.colColor.b = m_engine->Random_Float(c0.b, c0.b + (c1.b - c0.b) * info.fColorVar);
        p.colColor.a = m_engine->Random_Float(c0.a, c0.a + (c1.a - c0.a) * info.fAlphaVar);
        p.colColorDelta.r = (c1.r - p.colColor.r) / p.fTerminalAge;
        p.colColorDelta.g = (c1.g - p.colColor.g) / p.fTerminalAge;
        p.colColorDelta.b = (c1.b - p.colColor.b) / p.fTerminalAge;
        p.colColorDelta.a = (c1.a - p.colColor.a) / p.fTerminalAge;

        if (m_updateBoundingBox)
            m_boundingBox.Encapsulate(p.vecLocation.x, p.vecLocation.y);
        ++m_alive;
    }
}

void engParticleSystem::Render()
{
    engSprite* sprite = info.sprite;
    if (sprite == nullptr)
        return;
    // The sprite colour at index 0 is restored after the loop, since each particle overwrites it.
    const uint32_t saved = sprite->GetColor(0);
    for (int i = 0; i < m_alive; ++i) {
        const ParticleRecord& p = m_particles[static_cast<size_t>(i)];
        sprite->SetColor(p.colColor.GetHWColor());
        // The transposition offsets only the drawing; the rotation is the spin times the
        // particle's age.
        sprite->RenderEx(p.vecLocation.x + m_tx, p.vecLocation.y + m_ty, p.fSpin * p.fAge, p.fSize);
    }
    sprite->SetColor(saved);
}
