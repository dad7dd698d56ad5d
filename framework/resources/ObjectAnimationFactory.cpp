/*
 * Keeps one factory slot per kind in a function-local table, made on first use, so installs from
 * other static initializers find it ready. Create looks up the slot and logs the kind's name when
 * it is empty.
 */
#include "framework/resources/ObjectAnimationFactory.h"

#include <array>

#include "framework/animation/IObjectData.h"
#include "framework/animation/ObjectAnimation.h"
#include "framework/core/EngineLog.h"

namespace GF::Eng {

namespace {

// Names in enum order, indexed by kind; the static_assert stops the build when a kind is added
// without a name.
constexpr const char* kKindNames[] = {"clipping", "sprite", "text sprite", "particle system", "sound"};
static_assert(std::size(kKindNames) == static_cast<size_t>(EObjectDataKind::Count));

std::array<CObjectAnimationFactory::Factory, static_cast<size_t>(EObjectDataKind::Count)>& Table()
{
    static std::array<CObjectAnimationFactory::Factory, static_cast<size_t>(EObjectDataKind::Count)> table;
    return table;
}

bool ValidKind(EObjectDataKind kind)
{
    return static_cast<size_t>(kind) < static_cast<size_t>(EObjectDataKind::Count);
}

}  // namespace

void CObjectAnimationFactory::Install(EObjectDataKind kind, Factory factory)
{
    // Out-of-range kinds are ignored here, and IsInstalled and Create also reject them.
    if (ValidKind(kind))
        Table()[static_cast<size_t>(kind)] = std::move(factory);
}

bool CObjectAnimationFactory::IsInstalled(EObjectDataKind kind)
{
    return ValidKind(kind) && static_cast<bool>(Table()[static_cast<size_t>(kind)]);
}

THolder<IObjectAnimation> CObjectAnimationFactory::Create(EObjectDataKind kind, const THolder<IObjectData>& data)
{
    if (!ValidKind(kind))
        return {};
    const Factory& factory = Table()[static_cast<size_t>(kind)];
    if (!factory) {
        // An empty data holder logs an empty name.
        EngineLog("No %s player available for object data \"%s\"", kKindNames[static_cast<size_t>(kind)],
                    data ? data->GetName().c_str() : "");
        return {};
    }
    return factory(data);
}

}  // namespace GF::Eng
