// CParticleManager: the game's fixed-capacity particle system behind its
// ".fgp" effects. At most 1000 particles, emitted from a rectangle, an
// ellipse or line segments, moved by a velocity that a 2 × 3 matrix
// transforms every tenth of a second, steered along guide points, reflected
// by bounce lines and drawn in one batch as point sprites. Nothing is
// allocated after construction.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Engine.h"

class CParticleManager {
public:
    static constexpr int kMaxParticles = 1000;
    static constexpr int kMaxTableEntries = 40;
    static constexpr size_t kHeaderSize = 160;

    // The file's header, a little-endian memory image of forty 4-byte fields.
    struct Header {
        float matrixA = 1.0f, matrixB = 0.0f, matrixC = 0.0f;
        float matrixD = 0.0f, matrixE = 1.0f, matrixF = 0.0f;
        int32_t blend = 2;
        float bounceFactor = 2.0f;
        float velocityX = 0.0f, velocityY = -200.0f;
        float spreadX = 0.0f, spreadY = 100.0f;
        float lifetimeMin = 1.0f, lifetimeMax = 6.0f;
        float halfWidth = 0.0f, halfHeight = 0.0f;
        float sizeHigh = 32.0f, sizeLow = 32.0f, sizeEnd = 0.0f;
        float colourVariation = 0.0f;
        float startColour[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // red, green, blue, alpha (0..255)
        float endColour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        float blinkFrequency = 0.0f;
        float jitterX = 0.0f, jitterY = 0.0f, sizeJitter = 0.0f;
        float emissionRate = 10.0f;
        int32_t textureNumber = 0;
        float emitterRotation = 0.0f;
        int32_t emitterShape = 0;  // 0 rectangle, 1 filled ellipse, 2 ellipse outline, 3 segments
        int32_t segmentCount = 0;
        int32_t bounceLineCount = 0;
        int32_t guidePointCount = 0;
        int32_t spreadKind = 0;  // 0 box, 1 filled ellipse, 2 ellipse outline
    };

    struct Segment {
        float x1, y1, x2, y2, unused1, unused2;
    };
    struct BounceLine {
        float x1, y1, x2, y2, normalX, normalY;
    };
    struct GuidePoint {
        float x, y, duration, velocityX, velocityY;
    };

    // An effect file as read: its header and tables, kept so that an effect
    // placed again and again is read once (see CParticleFiles).
    struct Effect {
        // False for a file shorter than its header: the defaults stay.
        bool read = false;
        Header header;
        int segmentCount = 0;
        int bounceLineCount = 0;
        int guidePointCount = 0;
        Segment segments[kMaxTableEntries];
        BounceLine bounceLines[kMaxTableEntries];
        GuidePoint guidePoints[kMaxTableEntries];
    };

    CParticleManager();
    virtual ~CParticleManager() = default;

    // Reads an effect file through the engine's resources. A missing file
    // returns false and keeps the defaults (logged once a process, see
    // ReportMissing); a damaged one is read as far as it is sound (see the
    // source) and logged.
    bool Load(const std::string& path);
    // Logs that effect file `path` could not be read, the first time the
    // process meets it: an effect named again and again (the cook's every
    // step) must not fill the log. The effect plays with the defaults, which
    // show nothing; no effect is needed to play on.
    static void ReportMissing(const std::string& path);
    // Reads an effect from memory; the same rules as Load. `name` is for the log.
    bool LoadFromMemory(const uint8_t* data, size_t size, const std::string& name);
    // Reads an effect file's bytes into `out` (logging what is damaged, as
    // LoadFromMemory does) without touching any particle system.
    static void ReadEffect(const uint8_t* data, size_t size, const std::string& name, Effect& out);
    // Takes over an effect read before, as LoadFromMemory would from its file.
    void SetEffect(const Effect& effect);

    // One step of t seconds (only while active).
    void UpdateParticles(float t);
    // Draws the live particles in one point batch (only while active).
    void DrawParticles();

    void SetEmitterPosition(float x, float y);
    // Appends a bounce line with its unit normal; ignored when the table is
    // full or the line has no length.
    void AddBounceLine(float x1, float y1, float x2, float y2);

    const Header& GetHeader() const { return m_header; }
    Header& EditHeader() { return m_header; }
    int GetLiveCount() const { return m_liveCount; }
    int GetSegmentCount() const { return m_segmentCount; }
    int GetBounceLineCount() const { return m_bounceLineCount; }
    int GetGuidePointCount() const { return m_guidePointCount; }
    const GuidePoint& GetGuidePoint(int index) const { return m_guidePoints[index]; }
    float GetEmitterY() const { return m_emitterY; }
    // The vertex of the n-th live particle of the last update, in slot order.
    const EnginePointVertex& GetVertex(int index) const { return m_vertices[index]; }
    void SetTexture(EngTexture texture) { m_texture = texture; }
    EngTexture GetTexture() const { return m_texture; }

    bool m_active = true;
    bool m_emitting = true;

protected:
    struct Slot {
        float x, y, size, sizeRate, velocityX, velocityY;
        float colour[4];
        float colourRate[4];
        float lifetime, age;
        bool alive;
    };

    // The engine draws the random numbers; without one each draw is its
    // range's low end and the periodic jitter is left out.
    void Emit(Slot& slot, IEngine* engine);
    void Move(Slot& slot, float t);
    void PeriodicStep(Slot& slot, IEngine* engine);
    void WriteVertex(const Slot& slot, int index);

    Header m_header;
    float m_emitterX = 0.0f;
    float m_emitterY = 0.0f;
    GuidePoint m_guidePoints[kMaxTableEntries];
    BounceLine m_bounceLines[kMaxTableEntries];
    Segment m_segments[kMaxTableEntries];
    int m_guidePointCount = 0;
    int m_bounceLineCount = 0;
    int m_segmentCount = 0;
    EnginePointVertex m_vertices[kMaxParticles];
    int m_liveCount = 0;
    Slot m_slots[kMaxParticles];
    EngTexture m_texture = 0;
    float m_periodicTimer = 0.0f;
    float m_emissionAccumulator = 0.0f;
};

static_assert(sizeof(CParticleManager::Header) == CParticleManager::kHeaderSize, "the file's header image");
static_assert(sizeof(CParticleManager::Segment) == 24 && sizeof(CParticleManager::BounceLine) == 24 &&
                  sizeof(CParticleManager::GuidePoint) == 20,
              "the file's table records");
