/*
 * Frees the sound's engine stream when the last holder releases it, skipping stream 0 and a
 * missing engine.
 */
#include "framework/resources/Snd.h"

#include "framework/core/EngineRef.h"

namespace GF::Eng {

CSnd::~CSnd()
{
    if (m_stream == 0)
        return;
    if (const CEngineRef engine; engine)
        engine->Stream_Free(m_stream);
}

}  // namespace GF::Eng
