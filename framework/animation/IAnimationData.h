// GF::IAnimationData: the immutable description of one animated object: its
// name, its named parts and the object data of its players.
#pragma once

#include "framework/core/Holder.h"
#include "framework/core/RefCount.h"

namespace GF {

class CAnimationObject;
class INamedPart;
class IObjectData;

class IAnimationData : public CRefCount {
public:
    // A new animated object bound to this description.
    virtual THolder<CAnimationObject> CreateAnimationObject() = 0;
    virtual const char* GetName() = 0;
    // The first part of exactly that name, or an empty holder.
    virtual THolder<INamedPart> FindNamedPart(const char* name) = 0;
    virtual THolder<IObjectData> GetObjectData(int index) = 0;
    virtual int GetObjectDataCount() = 0;
};

}  // namespace GF
