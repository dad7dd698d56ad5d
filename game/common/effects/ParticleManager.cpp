/*
 * Reads effect bytes into an Effect, which is a header image plus three tables, each cut to what
 * the file and the 40 slots hold. SetEffect then copies that Effect into the running system.
 * UpdateParticles ages, moves and emits particles in one pass over the fixed slots. It writes each
 * survivor's vertex in slot order, so after an update m_vertices holds exactly m_liveCount entries
 * for DrawParticles to batch. Random draws come from the engine when one is available; a step
 * every tenth of a second applies the header's velocity matrix and jitter.
 */
#include "game/common/effects/ParticleManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_set>

#include "framework/core/EngineLog.h"
#include "framework/core/EngineRef.h"
#include "framework/core/NeverDestroyed.h"
#include "framework/resources/BlobReader.h"
#include "platform/GameRand.h"



namespace {

constexpr float kTwoPi = 6.28318530717958647692f;
// Emission that cannot be placed in free slots waits; the backlog is capped
// so that a huge rate or a long frame cannot pile up an endless debt.
constexpr float kMaxEmissionBacklog = static_cast<float>(CParticleManager::kMaxParticles);

// Replaces every float of the header that is not a finite number by its
// default, so that a damaged file cannot spread NaN through the particles.
void SanitiseHeader(CParticleManager::Header& header, bool& changed)
{
    // The default-constructed Header gives each field's fallback; both arrays must list the same
    // fields in the same order, which the static_assert checks only by count.
    const CParticleManager::Header defaults;
    float* values[] = {&header.matrixA, &header.matrixB, &header.matrixC, &header.matrixD, &header.matrixE,
                       &header.matrixF, &header.bounceFactor, &header.velocityX, &header.velocityY,
                       &header.spreadX, &header.spreadY, &header.lifetimeMin, &header.lifetimeMax,
                       &header.halfWidth, &header.halfHeight, &header.sizeHigh, &header.sizeLow, &header.sizeEnd,
                       &header.colourVariation, &header.startColour[0], &header.startColour[1],
                       &header.startColour[2], &header.startColour[3], &header.endColour[0], &header.endColour[1],
                       &header.endColour[2], &header.endColour[3], &header.blinkFrequency, &header.jitterX,
                       &header.jitterY, &header.sizeJitter, &header.emissionRate, &header.emitterRotation};
    const float* fallbacks[] = {&defaults.matrixA, &defaults.matrixB, &defaults.matrixC, &defaults.matrixD,
                                &defaults.matrixE, &defaults.matrixF, &defaults.bounceFactor, &defaults.velocityX,
                                &defaults.velocityY, &defaults.spreadX, &defaults.spreadY, &defaults.lifetimeMin,
                                &defaults.lifetimeMax, &defaults.halfWidth, &defaults.halfHeight, &defaults.sizeHigh,
                                &defaults.sizeLow, &defaults.sizeEnd, &defaults.colourVariation,
                                &defaults.startColour[0], &defaults.startColour[1], &defaults.startColour[2],
                                &defaults.startColour[3], &defaults.endColour[0], &defaults.endColour[1],
                                &defaults.endColour[2], &defaults.endColour[3], &defaults.blinkFrequency,
                                &defaults.jitterX, &defaults.jitterY, &defaults.sizeJitter, &defaults.emissionRate,
                                &defaults.emitterRotation};
    static_assert(std::size(values) == std::size(fallbacks));
    for (size_t i = 0; i < std::size(values); ++i) {
        // Catches NaN and both infinities; e.g. an emissionRate read as NaN becomes the default
        // 10.
        if (!std::isfinite(*values[i])) {
            *values[i] = *fallbacks[i];
            changed = true;
        }
    }
    // A negative rate is set to 0, so the emission accumulator never counts down.
    if (header.emissionRate < 0.0f) {
        header.emissionRate = 0.0f;
        changed = true;
    }
    // Colour channels run from 0 to 255: a start or end beyond them would
    // make the particles' colour steps overflow to infinity and then NaN.
    for (float* channel : {&header.startColour[0], &header.startColour[1], &header.startColour[2],
                           &header.startColour[3], &header.endColour[0], &header.endColour[1], &header.endColour[2],
                           &header.endColour[3], &header.colourVariation}) {
        const float bounded = std::clamp(*channel, 0.0f, 255.0f);
        if (bounded != *channel) {
            *channel = bounded;
            changed = true;
        }
    }
}

// A table count from the header: negative counts as 0; more than the 40
// slots, or more entries than the bytes left hold, is cut and logged.
int TableCount(int32_t declared, size_t entrySize, size_t bytesLeft, const char* table, const std::string& name)
{
    // Worked case: 50 declared 24-byte entries with 480 bytes left are cut first to 40, then to
    // 20, each cut logged.
    if (declared <= 0)
        return 0;
    int count = declared;
    if (count > CParticleManager::kMaxTableEntries) {
        GF::EngineLog("Particle effect %s: %d %s, only %d are kept", name.c_str(), count, table,
                    CParticleManager::kMaxTableEntries);
        count = CParticleManager::kMaxTableEntries;
    }
    const size_t fits = bytesLeft / entrySize;
    if (static_cast<size_t>(count) > fits) {
        GF::EngineLog("Particle effect %s: the %s table runs past the end of the file, %zu of %d read", name.c_str(),
                    table, fits, count);
        count = static_cast<int>(fits);
    }
    return count;
}

uint32_t Channel(float value)
{
    // Truncated toward zero, within the byte (a channel can overshoot its
    // end value by one frame's change); NaN, which clamping keeps, is 0.
    if (!(value > 0.0f))
        return 0;
    return static_cast<uint32_t>(std::min(value, 255.0f));
}

}  // namespace

CParticleManager::CParticleManager()
{
    // Tables, vertices and slots start zeroed, so every slot starts dead and an effect never
    // loaded has empty tables.
    std::memset(m_guidePoints, 0, sizeof m_guidePoints);
    std::memset(m_bounceLines, 0, sizeof m_bounceLines);
    std::memset(m_segments, 0, sizeof m_segments);
    std::memset(m_vertices, 0, sizeof m_vertices);
    std::memset(m_slots, 0, sizeof m_slots);
    m_guidePoints[0].duration = 0.1f;
}

bool CParticleManager::Load(const std::string& path)
{
    GF::THolder<GF::IBlobReader> reader = GF::CreateBlobReader();
    if (!reader->Open(path.c_str())) {
        ReportMissing(path);
        return false;
    }
    auto* blob = static_cast<GF::Eng::CBlobReader*>(reader.Get());
    const std::span<const uint8_t> bytes = blob->Bytes();
    return LoadFromMemory(bytes.data(), bytes.size(), path);
}

void CParticleManager::ReportMissing(const std::string& path)
{
    // The names told so far; never destroyed, as effects may be made until
    // the process ends.
    struct Told {
        std::mutex mutex;
        std::unordered_set<std::string> names;
    };
    static GF::TNeverDestroyed<Told> told;
    {
        // A path already in the set returns before logging, so each path is logged once per
        // process; the log call runs outside the lock.
        const std::lock_guard<std::mutex> lock(told->mutex);
        if (!told->names.insert(path).second)
            return;
    }
    GF::EngineLog("Particle effect %s: the file cannot be read; the effect shows nothing", path.c_str());
}

bool CParticleManager::LoadFromMemory(const uint8_t* data, size_t size, const std::string& name)
{
    // A file shorter than its header leaves the manager as it was, yet true is still returned;
    // only Load's unreadable-file case gives false.
    Effect effect;
    ReadEffect(data, size, name, effect);
    SetEffect(effect);
    return true;
}

void CParticleManager::ReadEffect(const uint8_t* data, size_t size, const std::string& name, Effect& out)
{
    // Cleared first so that a reused Effect is not taken for a good read when this one fails.
    out.read = false;
    if (data == nullptr || size < kHeaderSize) {
        GF::EngineLog("Particle effect %s: %zu bytes, shorter than its header; the defaults stay", name.c_str(), size);
        return;
    }
    Header header;
    // A raw memory image: field order and sizes must match the file exactly.
    std::memcpy(&header, data, kHeaderSize);
    bool changed = false;
    SanitiseHeader(header, changed);
    if (changed)
        GF::EngineLog("Particle effect %s: values that are not numbers or out of range were set to their defaults or bounds", name.c_str());

    size_t offset = kHeaderSize;
    // The tables follow the header back to back in this order, each counted against the bytes the
    // previous one left, so a short file loses its later tables first.
    const int segments = TableCount(header.segmentCount, sizeof(Segment), size - offset, "segments", name);
    std::memcpy(out.segments, data + offset, segments * sizeof(Segment));
    offset += segments * sizeof(Segment);
    const int lines = TableCount(header.bounceLineCount, sizeof(BounceLine), size - offset, "bounce lines", name);
    std::memcpy(out.bounceLines, data + offset, lines * sizeof(BounceLine));
    offset += lines * sizeof(BounceLine);
    const int points = TableCount(header.guidePointCount, sizeof(GuidePoint), size - offset, "guide points", name);
    std::memcpy(out.guidePoints, data + offset, points * sizeof(GuidePoint));

    // The header's counts are rewritten to what was actually read, so header and table counts
    // agree.
    header.segmentCount = segments;
    header.bounceLineCount = lines;
    header.guidePointCount = points;
    out.header = header;
    out.segmentCount = segments;
    out.bounceLineCount = lines;
    out.guidePointCount = points;
    out.read = true;
}

void CParticleManager::SetEffect(const Effect& effect)
{
    if (!effect.read)
        return;
    // Only the entries the file holds are copied: the rest of each table
    // stays as it was.
    std::memcpy(m_segments, effect.segments, effect.segmentCount * sizeof(Segment));
    std::memcpy(m_bounceLines, effect.bounceLines, effect.bounceLineCount * sizeof(BounceLine));
    std::memcpy(m_guidePoints, effect.guidePoints, effect.guidePointCount * sizeof(GuidePoint));
    m_header = effect.header;
    m_segmentCount = effect.segmentCount;
    m_bounceLineCount = effect.bounceLineCount;
    m_guidePointCount = effect.guidePointCount;
}

void CParticleManager::SetEmitterPosition(float x, float y)
{
    m_emitterX = x;
    m_emitterY = y;
    m_guidePoints[0].x = x;
    m_guidePoints[0].y = y;
}

void CParticleManager::AddBounceLine(float x1, float y1, float x2, float y2)
{
    const float length = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    // A zero, NaN or infinite length gives no unit normal, so such a line is dropped, as is any
    // line past the 40th.
    if (m_bounceLineCount >= kMaxTableEntries || !(length > 0.0f) || !std::isfinite(length))
        return;
    // The normal is the direction turned a quarter turn: for (0,0)→(10,0) it is (0,-1).
    m_bounceLines[m_bounceLineCount++] = {x1, y1, x2, y2, (y2 - y1) / length, (x1 - x2) / length};
    m_header.bounceLineCount = m_bounceLineCount;
}

void CParticleManager::UpdateParticles(float t)
{
    if (!m_active)
        return;
    // A negative or non-finite step counts as 0, so nothing ages, moves or accrues emission.
    if (!std::isfinite(t) || t < 0.0f)
        t = 0.0f;
    int toEmit = 0;
    if (m_emitting) {
        // Fractions carry over: at 10 per second and t = 0.016, the seventh frame reaches 1.12,
        // emits one and keeps 0.12.
        m_emissionAccumulator = std::min(m_emissionAccumulator + m_header.emissionRate * t, kMaxEmissionBacklog);
        if (m_emissionAccumulator >= 1.0f) {
            toEmit = static_cast<int>(m_emissionAccumulator);
            m_emissionAccumulator -= static_cast<float>(toEmit);
        }
    }
    m_periodicTimer += t;
    bool periodic = false;
    // The timer is reset, not reduced, so a long frame still gives just one periodic step.
    if (m_periodicTimer > 0.1f) {
        m_periodicTimer = 0.0f;
        periodic = true;
    }

    // One reference to the engine for the update's random draws.
    GF::CEngineRef engine(nullptr);
    if (toEmit > 0 || periodic)
        engine = GF::CEngineRef();

    const int liveAtStart = m_liveCount;
    int visited = 0;
    int live = m_liveCount;
    int vertex = 0;
    // The pass stops once every particle alive at the start has been seen and nothing is left to
    // emit; emission that finds no free slot is not placed this frame.
    for (int i = 0; i < kMaxParticles && (visited < liveAtStart || toEmit > 0); ++i) {
        Slot& slot = m_slots[i];
        // A free slot takes a new particle, whose vertex is written where it was emitted, unmoved
        // this frame; emitted particles do not count toward visited.
        if (!slot.alive) {
            if (toEmit > 0) {
                Emit(slot, engine.Get());
                --toEmit;
                ++live;
                WriteVertex(slot, vertex++);
            }
            continue;
        }
        ++visited;
        slot.age += t;
        // A particle whose age reaches its lifetime is freed without a vertex, keeping the
        // vertices packed in slot order.
        if (slot.age >= slot.lifetime) {
            slot.alive = false;
            --live;
            continue;
        }
        if (periodic)
            PeriodicStep(slot, engine.Get());
        Move(slot, t);
        WriteVertex(slot, vertex++);
    }
    m_liveCount = live;
}

void CParticleManager::Emit(Slot& slot, IEngine* engine)
{
    // Without an engine every draw returns its low end, e.g. lifetime becomes lifetimeMin.
    auto random = [&](float low, float high) { return engine ? engine->Random_Float(low, high) : low; };
    const Header& h = m_header;

    slot.alive = true;
    slot.lifetime = random(h.lifetimeMin, h.lifetimeMax);
    slot.velocityX = h.velocityX;
    slot.velocityY = h.velocityY;
    // Kind 0 spreads each axis on its own; 1 scales the ellipse radius by a random fraction, 2
    // keeps f = 1 on the outline; other kinds add none.
    if (h.spreadKind == 0) {
        slot.velocityX += random(-h.spreadX, h.spreadX);
        slot.velocityY += random(-h.spreadY, h.spreadY);
    } else if (h.spreadKind == 1 || h.spreadKind == 2) {
        const float angle = random(0.0f, kTwoPi);
        const float f = h.spreadKind == 1 ? random(0.0f, 1.0f) : 1.0f;
        slot.velocityX += std::sin(angle) * h.spreadX * f;
        slot.velocityY += std::cos(angle) * h.spreadY * f;
    }

    slot.size = random(h.sizeLow, h.sizeHigh);
    // A particle without lifetime is freed at its next update; its rates
    // stay 0 rather than infinite.
    const bool timed = slot.lifetime > 0.0f;
    // Size moves linearly to sizeEnd: size 32, sizeEnd 0 and lifetime 4 give -8 per second.
    slot.sizeRate = timed ? (h.sizeEnd - slot.size) / slot.lifetime : 0.0f;

    float ox = 0.0f;
    float oy = 0.0f;
    auto boxJitter = [&] {
        if (h.halfWidth != 0.0f)
            ox += random(-h.halfWidth, h.halfWidth);
        if (h.halfHeight != 0.0f)
            oy += random(-h.halfHeight, h.halfHeight);
    };
    switch (h.emitterShape) {
    case 0:
        boxJitter();
        break;
    case 1:
    case 2: {
        const float angle = random(0.0f, kTwoPi);
        const float f = h.emitterShape == 1 ? random(0.0f, 1.0f) : 1.0f;
        ox = std::sin(angle) * h.halfWidth * f;
        oy = std::cos(angle) * h.halfHeight * f;
        break;
    }
    case 3:
        if (m_segmentCount > 0) {
            // The segment comes from GameRand, so it varies even without an engine; u = 0 places
            // the point at x2, y2.
            const Segment& s = m_segments[GameRand() % m_segmentCount];
            const float u = random(0.0f, 1.0f);
            ox = u * s.x1 + (1.0f - u) * s.x2;
            oy = u * s.y1 + (1.0f - u) * s.y2;
            boxJitter();
        }
        break;
    default:
        break;
    }
    // Rotates the offset about the emitter by emitterRotation radians; a quarter turn maps (1, 0)
    // to (0, 1).
    if (h.emitterRotation != 0.0f) {
        const float c = std::cos(h.emitterRotation);
        const float s = std::sin(h.emitterRotation);
        const float rx = ox * c - oy * s;
        oy = ox * s + oy * c;
        ox = rx;
    }
    slot.x = m_emitterX + ox;
    slot.y = m_emitterY + oy;

    for (int c = 0; c < 4; ++c)
        slot.colour[c] = h.startColour[c];
    // Red, green and blue each take their own draw, clamped to the byte range; alpha keeps its
    // start value.
    if (h.colourVariation != 0.0f) {
        for (int c = 0; c < 3; ++c)
            slot.colour[c] = std::clamp(slot.colour[c] + random(-h.colourVariation, h.colourVariation), 0.0f, 255.0f);
    }
    for (int c = 0; c < 4; ++c)
        slot.colourRate[c] = timed ? (h.endColour[c] - slot.colour[c]) / slot.lifetime : 0.0f;
    slot.age = 0.0f;
}

void CParticleManager::PeriodicStep(Slot& slot, IEngine* engine)
{
    const Header& h = m_header;
    const float vx = slot.velocityX;
    const float vy = slot.velocityY;
    // An affine map: the default A = E = 1 leaves velocity alone, A = E = 0.9 takes off a tenth
    // each step, and C, F add a fixed push.
    slot.velocityX = h.matrixA * vx + h.matrixB * vy + h.matrixC;
    slot.velocityY = h.matrixD * vx + h.matrixE * vy + h.matrixF;
    if (!engine)
        return;
    if (h.jitterX != 0.0f)
        slot.velocityX += engine->Random_Float(-h.jitterX, h.jitterX);
    if (h.jitterY != 0.0f)
        slot.velocityY += engine->Random_Float(-h.jitterY, h.jitterY);
    if (h.sizeJitter != 0.0f)
        slot.size += engine->Random_Float(-h.sizeJitter, h.sizeJitter);
}

void CParticleManager::Move(Slot& slot, float t)
{
    // The age is walked through the durations from the second guide point on; the first point
    // whose running total covers the age gives the target velocity.
    if (m_guidePointCount >= 2) {
        float remaining = slot.age;
        for (int i = 1; i < m_guidePointCount; ++i) {
            const GuidePoint& point = m_guidePoints[i];
            remaining -= point.duration;
            if (remaining <= 0.0f) {
                if (point.duration > 0.0f) {
                    // The blend weight grows with the step against the leg: t = 0.016 over a
                    // 1-second leg gives w ≈ 0.126.
                    const float w = std::sqrt(t / point.duration);
                    slot.velocityX = slot.velocityX * (1.0f - w) + point.velocityX * w;
                    slot.velocityY = slot.velocityY * (1.0f - w) + point.velocityY * w;
                }
                break;
            }
        }
    }

    const float px = slot.x;
    const float py = slot.y;
    const float nx = px + slot.velocityX * t;
    const float ny = py + slot.velocityY * t;
    bool bounced = false;
    for (int i = 0; i < m_bounceLineCount && !bounced; ++i) {
        const BounceLine& line = m_bounceLines[i];
        const float dx = line.x2 - line.x1;
        const float dy = line.y2 - line.y1;
        const float d = dy * (nx - px) - dx * (ny - py);
        if (d == 0.0f)
            continue;
        const float s = (dx * (py - line.y1) - dy * (px - line.x1)) / d;
        const float u = ((py - line.y1) * (nx - px) - (px - line.x1) * (ny - py)) / d;
        // s is where along the step the crossing falls, u where along the line from x1, y1; a
        // crossing exactly at x2, y2 does not count.
        if (s < 0.0f || s > 1.0f || u < 0.0f || u >= 1.0f)
            continue;
        // Only the first line hit in table order reflects: with bounceFactor 2, velocity (3, 4)
        // off normal (0, -1) becomes (3, -4), and the particle stays put this step.
        const float along = slot.velocityX * line.normalX + slot.velocityY * line.normalY;
        slot.velocityX -= m_header.bounceFactor * along * line.normalX;
        slot.velocityY -= m_header.bounceFactor * along * line.normalY;
        bounced = true;
    }
    if (!bounced) {
        slot.x = nx;
        slot.y = ny;
    }

    if (m_header.blinkFrequency == 0.0f) {
        for (int c = 0; c < 4; ++c)
            slot.colour[c] += slot.colourRate[c] * t;
    } else {
        // Blinking replaces the colour fade: alpha swings between 0 and 240, the lifetime term
        // giving each particle its own phase, while red, green and blue stay as emitted.
        slot.colour[3] = (std::sin(slot.lifetime * 10.0f + m_header.blinkFrequency * slot.age) + 1.0f) * 120.0f;
    }
    slot.size += slot.sizeRate * t;
}

void CParticleManager::WriteVertex(const Slot& slot, int index)
{
    EnginePointVertex& v = m_vertices[index];
    v.x = slot.x;
    v.y = slot.y;
    v.size = slot.size;
    // Packed alpha, red, green, blue from high byte to low; alpha 255 with red 128 gives
    // 0xFF800000.
    v.col = Channel(slot.colour[3]) << 24 | Channel(slot.colour[0]) << 16 | Channel(slot.colour[1]) << 8 |
            Channel(slot.colour[2]);
}

void CParticleManager::DrawParticles()
{
    if (!m_active || m_liveCount <= 0 || m_texture == 0)
        return;
    GF::CEngineRef engine;
    if (!engine)
        return;
    int capacity = 0;
    void* memory = engine->Gfx_StartBatch(ENG_PRIM_POINTSPRITES, m_texture, m_header.blend, &capacity);
    if (memory == nullptr)
        return;
    // A batch smaller than the live count draws the first particles in slot order; a negative
    // capacity counts as 0.
    const int count = std::min(m_liveCount, std::max(capacity, 0));
    std::memcpy(memory, m_vertices, static_cast<size_t>(count) * sizeof(EnginePointVertex));
    engine->Gfx_FinishBatch(count);
}
