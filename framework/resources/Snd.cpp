#include "framework/resources/Snd.h"

namespace GF::Eng {

CSnd::~CSnd()
{
    if (m_stream == 0)
        return;
    if (IEngine* engine = engCreate(ENG_VERSION)) {
        engine->Stream_Free(m_stream);
        engine->Release();
    }
}

}  // namespace GF::Eng
