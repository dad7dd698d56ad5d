/*
 * Compiles each named effect of a JSON source into the byte image the game loads: a
 * CParticleManager::Header followed by its segment, bounce-line and guide-point records. build
 * walks the "effects" object and passes each effect, with the optional shared "defaults", to
 * BuildOne. BuildOne reads every field through an EffectReader, which prefers the effect's own
 * value over the default and keeps only the first fault. One bad field therefore stops the whole
 * build with a single message naming the source position and field.
 */
#include "tools/contentgen/EffectBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "game/common/effects/ParticleManager.h"

namespace {

using nlohmann::json;
using Header = CParticleManager::Header;

// Reads the fields of one effect (its own, over the shared defaults).
class EffectReader {
public:
    EffectReader(const JsonSource& source, std::string name, const json& defaults, const json& own)
        : m_source(source), m_name(std::move(name)), m_defaults(defaults), m_own(own)
    {
    }

    // Looks in the effect first, then in the defaults; a defaults value that is not an object is
    // ignored, and nullptr means the field is absent from both.
    const json* find(const char* field) const
    {
        if (m_own.contains(field))
            return &m_own[field];
        if (m_defaults.is_object() && m_defaults.contains(field))
            return &m_defaults[field];
        return nullptr;
    }
    // Keeps only the first fault, so the report names the earliest bad field; it always returns
    // false so a reader can return its result directly.
    bool fail(const std::string& field, const std::string& reason)
    {
        if (m_error.empty())
            m_error = m_source.fault("effects." + m_name + "." + field, reason);
        return false;
    }
    // A finite number.
    bool number(const char* field, float& out)
    {
        // An absent field returns true and leaves `out` as it was, so a caller cannot tell absent
        // from present by the result alone.
        const json* value = find(field);
        if (!value)
            return true;
        if (!value->is_number() || !std::isfinite(value->get<double>()))
            return fail(field, "must be a number");
        out = value->get<float>();
        return true;
    }
    // An array of exactly `count` finite numbers.
    bool numbers(const char* field, float* out, size_t count)
    {
        const json* value = find(field);
        if (!value)
            return true;
        return numbersOf(*value, field, out, count);
    }
    // On failure `out` may already hold the leading elements; callers copy from it only after a
    // true result with the field present.
    bool numbersOf(const json& value, const std::string& field, float* out, size_t count)
    {
        if (!value.is_array() || value.size() != count)
            return fail(field, "must be a list of " + std::to_string(count) + " numbers");
        for (size_t i = 0; i < count; ++i) {
            if (!value[i].is_number() || !std::isfinite(value[i].get<double>()))
                return fail(field, "must be a list of " + std::to_string(count) + " numbers");
            out[i] = value[i].get<float>();
        }
        return true;
    }
    // Only a string that is a key of `names` is accepted: for blend, "alpha" gives 2. A wrong
    // value lists the names in the map's sorted order, such as "additive, alpha".
    bool choice(const char* field, const std::map<std::string, int32_t>& names, int32_t& out)
    {
        const json* value = find(field);
        if (!value)
            return true;
        const auto it = value->is_string() ? names.find(value->get<std::string>()) : names.end();
        if (it == names.end()) {
            std::string known;
            for (const auto& [name, number] : names)
                known += (known.empty() ? "" : ", ") + name;
            return fail(field, "must be one of " + known);
        }
        out = it->second;
        return true;
    }
    // A list of records of `width` numbers, at most the 40 slots.
    bool table(const char* field, size_t width, std::vector<float>& out)
    {
        const json* value = find(field);
        if (!value)
            return true;
        if (!value->is_array())
            return fail(field, "must be a list");
        if (value->size() > static_cast<size_t>(CParticleManager::kMaxTableEntries))
            return fail(field, "has more than 40 entries");
        out.resize(value->size() * width);
        for (size_t i = 0; i < value->size(); ++i)
            if (!numbersOf((*value)[i], std::string(field) + "." + std::to_string(i), &out[i * width], width))
                return false;
        return true;
    }
    const std::string& error() const { return m_error; }

private:
    // The reader holds references to the source, the defaults and the effect, so it must not
    // outlive them; BuildOne keeps it local.
    const JsonSource& m_source;
    std::string m_name;
    const json& m_defaults;
    const json& m_own;
    std::string m_error;
};

// Copies the raw memory of a value, so the file carries the struct layout and byte order of the
// machine that runs the builder.
void Append(std::vector<uint8_t>& bytes, const void* data, size_t size)
{
    const auto* p = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + size);
}

// Builds one effect into `bytes`, or returns false with the first fault in `error`. Unknown field
// names are checked first, then fields are read in a fixed order, which decides which fault is
// reported when several are wrong.
bool BuildOne(const JsonSource& source, const std::string& name, const json& defaults, const json& own,
              const std::vector<std::string>& textures, std::vector<uint8_t>& bytes, std::string& error)
{
    EffectReader r(source, name, defaults, own);
    static const char* const kFields[] = {"texture", "blend", "rate", "lifetime", "velocity", "spread",
                                          "spread_kind", "size", "end_size", "colour", "end_colour",
                                          "colour_variation", "blink", "jitter", "size_jitter", "matrix", "bounce",
                                          "emitter", "half_size", "rotation", "segments", "bounce_lines", "guide"};
    // Every key of the defaults and of the effect must be a known field; a misspelled default
    // therefore fails the first effect built.
    for (const json* fields : {&defaults, &own})
        for (const auto& entry : fields->items()) {
            const std::string& field = entry.key();
            if (std::find_if(std::begin(kFields), std::end(kFields), [&](const char* f) { return field == f; }) ==
                std::end(kFields))
                r.fail(field, "is not a field of an effect");
        }
    Header h;
    float pair[2];
    float colour[4];
    float matrix[6];

    // The texture is required: absent, not a string, or not among `textures` is a fault. The
    // stored number is the index plus 8, so the third texture (index 2) becomes 10.
    const json* texture = r.find("texture");
    const auto it = texture && texture->is_string()
                        ? std::find(textures.begin(), textures.end(), texture->get<std::string>())
                        : textures.end();
    if (it == textures.end())
        r.fail("texture", "must name a texture of the pack");
    else
        h.textureNumber = static_cast<int32_t>(it - textures.begin()) + 8;

    r.choice("blend", {{"additive", 0}, {"alpha", 2}}, h.blend);
    r.number("rate", h.emissionRate);
    // numbers also returns true when the field is absent, so the find check keeps the shared
    // `pair` from being copied with stale or unset values. A lifetime needs 0 < min <= max: [0.5,
    // 2] passes, [0, 1] fails.
    if (r.numbers("lifetime", pair, 2) && r.find("lifetime")) {
        h.lifetimeMin = pair[0];
        h.lifetimeMax = pair[1];
        if (!(pair[0] > 0.0f) || pair[1] < pair[0])
            r.fail("lifetime", "must be [min, max] with 0 < min <= max");
    }
    if (r.numbers("velocity", pair, 2) && r.find("velocity")) {
        h.velocityX = pair[0];
        h.velocityY = pair[1];
    }
    if (r.numbers("spread", pair, 2) && r.find("spread")) {
        h.spreadX = pair[0];
        h.spreadY = pair[1];
    }
    r.choice("spread_kind", {{"box", 0}, {"ellipse", 1}, {"ring", 2}}, h.spreadKind);
    if (r.numbers("size", pair, 2) && r.find("size")) {
        h.sizeLow = pair[0];
        h.sizeHigh = pair[1];
    }
    r.number("end_size", h.sizeEnd);
    if (r.numbers("colour", colour, 4) && r.find("colour"))
        std::copy(colour, colour + 4, h.startColour);
    if (r.numbers("end_colour", colour, 4) && r.find("end_colour"))
        std::copy(colour, colour + 4, h.endColour);
    r.number("colour_variation", h.colourVariation);
    r.number("blink", h.blinkFrequency);
    if (r.numbers("jitter", pair, 2) && r.find("jitter")) {
        h.jitterX = pair[0];
        h.jitterY = pair[1];
    }
    r.number("size_jitter", h.sizeJitter);
    if (r.numbers("matrix", matrix, 6) && r.find("matrix")) {
        h.matrixA = matrix[0];
        h.matrixB = matrix[1];
        h.matrixC = matrix[2];
        h.matrixD = matrix[3];
        h.matrixE = matrix[4];
        h.matrixF = matrix[5];
    }
    r.number("bounce", h.bounceFactor);
    r.choice("emitter", {{"rect", 0}, {"ellipse", 1}, {"ring", 2}, {"segments", 3}}, h.emitterShape);
    if (r.numbers("half_size", pair, 2) && r.find("half_size")) {
        h.halfWidth = pair[0];
        h.halfHeight = pair[1];
    }
    r.number("rotation", h.emitterRotation);

    std::vector<float> segments, lines, guide;
    r.table("segments", 4, segments);
    r.table("bounce_lines", 4, lines);
    r.table("guide", 5, guide);
    // Emitter shape 3 is "segments" in the choice above; that shape needs at least one segment
    // row.
    if (h.emitterShape == 3 && segments.empty())
        r.fail("segments", "the segments emitter needs at least one segment");
    // Faults from every field are gathered first; only the first is returned.
    if (!r.error().empty()) {
        error = r.error();
        return false;
    }

    // Counts come from the flat tables: 12 segment floats / 4 = 3 segments. The records follow the
    // header in this order: segments, bounce lines, guide points.
    h.segmentCount = static_cast<int32_t>(segments.size() / 4);
    h.bounceLineCount = static_cast<int32_t>(lines.size() / 4);
    h.guidePointCount = static_cast<int32_t>(guide.size() / 5);
    bytes.clear();
    Append(bytes, &h, sizeof h);
    for (size_t i = 0; i < segments.size(); i += 4) {
        // The last two members of each segment are written as zero.
        const CParticleManager::Segment s{segments[i], segments[i + 1], segments[i + 2], segments[i + 3], 0.0f, 0.0f};
        Append(bytes, &s, sizeof s);
    }
    for (size_t i = 0; i < lines.size(); i += 4) {
        const float x1 = lines[i], y1 = lines[i + 1], x2 = lines[i + 2], y2 = lines[i + 3];
        const float length = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
        // A zero-length line would divide by zero below. This check runs after the header is
        // appended, so `bytes` holds a partial image when false is returned.
        if (!(length > 0.0f)) {
            error = source.fault("effects." + name + ".bounce_lines", "a bounce line has no length");
            return false;
        }
        // The last two values are the line's unit normal, (y2 - y1, x1 - x2) / length: for
        // (0,0)-(10,0), length 10 gives (0, -1).
        const CParticleManager::BounceLine line{x1, y1, x2, y2, (y2 - y1) / length, (x1 - x2) / length};
        Append(bytes, &line, sizeof line);
    }
    for (size_t i = 0; i < guide.size(); i += 5) {
        const CParticleManager::GuidePoint point{guide[i], guide[i + 1], guide[i + 2], guide[i + 3], guide[i + 4]};
        Append(bytes, &point, sizeof point);
    }
    return true;
}

}  // namespace

bool EffectBuilder::build(const JsonSource& source, const std::vector<std::string>& textures, std::vector<Effect>& out,
                          std::string& error)
{
    const json& root = source.root();
    // The root must be an object whose "effects" member is an object of named effects.
    if (!root.is_object() || !root.contains("effects") || !root["effects"].is_object()) {
        error = source.fault("effects", "the source needs an \"effects\" object of named effects");
        return false;
    }
    // Without "defaults" an empty object is used, so every field then comes from the effect alone.
    const json defaults = root.contains("defaults") ? root["defaults"] : json::object();
    out.clear();
    // nlohmann::json keeps object keys sorted, so effects are built in name order; on a fault
    // `out` keeps only the effects built before it.
    for (const auto& [name, own] : root["effects"].items()) {
        if (!own.is_object()) {
            error = source.fault("effects." + name, "must be an object of fields");
            return false;
        }
        // The effect name becomes the output's name; BuildOne fills the bytes.
        Effect effect{name, {}};
        if (!BuildOne(source, name, defaults, own, textures, effect.bytes, error))
            return false;
        out.push_back(std::move(effect));
    }
    return true;
}
