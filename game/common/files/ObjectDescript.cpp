#include "game/common/files/ObjectDescript.h"

#include "framework/core/DataEncoding.h"

GF::THolder<CObjectDescript> ReadObjectDescript(GF::CInputStream& in)
{
    GF::THolder<CObjectDescript> descript(new CObjectDescript());
    uint8_t kind = 0;
    if (!GF::ReadString(in, descript->name) || !GF::ReadByte(in, kind) ||
        !GF::ReadWString(in, descript->displayName) || !GF::ReadString(in, descript->soundName))
        return {};
    descript->deviceKind = static_cast<int8_t>(kind);
    GF::THolder<CMask> mask(new CMask());
    if (!mask->Read(in))
        return {};
    descript->mask = mask;
    return descript;
}
