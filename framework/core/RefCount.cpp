/*
 * Defines the release that deletes an object when its count reaches zero.
 */
#include "framework/core/RefCount.h"

namespace GF {

int CRefCount::Release()
{
    if (--m_refCount == 0) {
        delete this;
        return 0;
    }
    return m_refCount;
}

}  // namespace GF
