/*
 * SetData draws each entry's wave periods and falling weights once. Update then recomputes every
 * entry's value from the clock before advancing it, and GetValue returns the first entry with a
 * given id. Records and entries are paired by position, up to the shorter of the two lists.
 */
#include "framework/animation/ParamModifier.h"

#include <algorithm>

#include "framework/core/EngineRef.h"
#include "framework/core/MathUtil.h"
#include "platform/Engine.h"

namespace GF::Eng {

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;
// Each wave weighs 1.5 times less than the one before, so the weights run 1, 0.667, 0.444 and so
// on.
constexpr float kWeightFall = 1.5f;

// One wave's share before weighting: between minimum and maximum, starting
// at the middle. A wave of period 0 has no defined phase; it stays at the
// middle instead of turning the sum into NaN.
float WaveValue(const CParamModifierData& record, const CParamModifier::Wave& wave, float time)
{
    const float phase = wave.period != 0.0f ? SinF(kTwoPi * time / wave.period) : 0.0f;
    // For example, with minimum 0 and maximum 10, a phase of 0 gives 5, a phase of 1 gives 10 and
    // a phase of -1 gives 0.
    return record.minimum + (record.maximum - record.minimum) * (0.5f + 0.5f * phase);
}

}  // namespace

void CParamModifier::SetData(const THolder<ParamModifierList>& data)
{
    m_data = data;
    m_time = 0.0f;
    m_state.clear();
    if (!m_data)
        return;
    const CEngineRef engine;
    for (const CParamModifierData& record : m_data->Get()) {
        Entry entry;
        // A zero or negative waveCount stores no waves, so the later division by waveCount never
        // runs for it.
        const int waves = std::min(record.waveCount, kMaxWaves);
        if (waves > 0)
            entry.waves.reserve(static_cast<size_t>(waves));
        float weight = 1.0f;
        for (int i = 0; i < waves; ++i) {
            const float period =
                engine ? engine->Random_Float(record.periodMin, record.periodMax) : record.periodMin;
            entry.waves.push_back({period, weight});
            weight = weight / kWeightFall;
        }
        m_state.push_back(std::move(entry));
    }
}

bool CParamModifier::Update(const float& dt)
{
    // A zero step keeps the entry values as they are.
    if (dt != 0.0f && m_data) {
        const std::vector<CParamModifierData>& records = m_data->Get();
        const size_t count = std::min(records.size(), m_state.size());
        for (size_t i = 0; i < count; ++i) {
            const CParamModifierData& record = records[i];
            Entry& entry = m_state[i];
            float value = 0.0f;
            for (const Wave& wave : entry.waves) {
                const float s = record.kind == kKindSine ? WaveValue(record, wave, m_time) : 0.0f;
                // This divides by the record's waveCount, not by the stored count, which differs
                // once waveCount exceeds kMaxWaves. For example, with waveCount 2, two shares of 5
                // give 2.5 + 2.5 × 0.667 ≈ 4.17.
                value = value + (s / static_cast<float>(record.waveCount)) * wave.weight;
            }
            entry.value = value;
        }
    }
    m_time = m_time + dt;
    return true;
}

float CParamModifier::GetValue(int id)
{
    if (!m_data)
        return 0.0f;
    const std::vector<CParamModifierData>& records = m_data->Get();
    const size_t count = std::min(records.size(), m_state.size());
    for (size_t i = 0; i < count; ++i) {
        if (records[i].id == id)
            return m_state[i].value;
    }
    return 0.0f;
}

}  // namespace GF::Eng

namespace GF {

void CreateParamModifier(THolder<IParamModifier>& out)
{
    // Any modifier the holder had before is replaced.
    out = THolder<IParamModifier>(new Eng::CParamModifier());
}

THolder<IParamModifier> CreateParamModifier()
{
    THolder<IParamModifier> out;
    CreateParamModifier(out);
    return out;
}

}  // namespace GF
