// GF::IPropertiesTransform: the placement properties of a drawable, each
// offered as its parameter track (current value and changed flag), or null
// when the drawable has no such property.
#pragma once

#include "framework/animation/ParamNames.h"
#include "framework/animation/ParamTrack.h"

namespace GF {

class IPropertiesTransform {
public:
    virtual const CParamTrack<Param::Offset>* GetPositionParam() const = 0;
    virtual const CParamTrack<Param::Hotspot>* GetHotspotParam() const = 0;
    virtual const CParamTrack<Param::Layer>* GetLayerParam() const = 0;
    virtual const CParamTrack<Param::Opaque>* GetAlphaParam() const = 0;
    virtual const CParamTrack<Param::Rotate>* GetAngleParam() const = 0;
    virtual const CParamTrack<Param::Scale>* GetScaleParam() const = 0;

protected:
    ~IPropertiesTransform() = default;
};

}  // namespace GF
