// GF::ISnd, a sound handed out by the registry: one engine stream, freed
// with the engine's Stream_Free when the last holder lets go. A stream of 0
// stands for a sound that could not be loaded.
#pragma once

#include "framework/core/RefCount.h"
#include "platform/Engine.h"

namespace GF {

class ISnd : public CRefCount {
public:
    virtual EngStream GetStream() = 0;
};

namespace Eng {

class CSnd : public ISnd {
public:
    explicit CSnd(EngStream stream) : m_stream(stream) {}
    ~CSnd() override;
    CSnd(const CSnd&) = delete;
    CSnd& operator=(const CSnd&) = delete;

    EngStream GetStream() override { return m_stream; }

private:
    EngStream m_stream;
};

}  // namespace Eng
}  // namespace GF
