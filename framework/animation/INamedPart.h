// GF::INamedPart: a named time range of an animation description with its
// default repeat count; animations play their parts by name.
#pragma once

#include "framework/core/RefCount.h"

namespace GF {

class INamedPart : public CRefCount {
public:
    virtual float GetStartTime() = 0;
    virtual float GetEndTime() = 0;
    virtual int GetRepeatCount() = 0;
    virtual const char* GetName() = 0;
};

}  // namespace GF
