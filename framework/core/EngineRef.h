// GF::CEngineRef: a reference to the process's engine, taken on
// construction and given back when the handle goes; empty when the engine is
// not there. Handles copy (each copy holds its own reference) and move, so a
// class that keeps one as a member needs no copy members of its own.
#pragma once

#include <utility>

#include "platform/Engine.h"

namespace GF {

class CEngineRef {
public:
    CEngineRef() : m_engine(engCreate(ENG_VERSION)) {}
    // Another reference to an engine the caller already holds.
    explicit CEngineRef(IEngine* engine) : m_engine(engine)
    {
        if (m_engine != nullptr)
            m_engine->AddRef();
    }
    CEngineRef(const CEngineRef& other) : CEngineRef(other.m_engine) {}
    CEngineRef(CEngineRef&& other) noexcept : m_engine(std::exchange(other.m_engine, nullptr)) {}
    CEngineRef& operator=(CEngineRef other) noexcept
    {
        std::swap(m_engine, other.m_engine);
        return *this;
    }
    ~CEngineRef() { Reset(); }

    // Gives the reference back now; the handle is empty from then on.
    void Reset()
    {
        if (IEngine* engine = std::exchange(m_engine, nullptr))
            engine->Release();
    }

    IEngine* operator->() const { return m_engine; }
    IEngine& operator*() const { return *m_engine; }
    explicit operator bool() const { return m_engine != nullptr; }
    IEngine* Get() const { return m_engine; }

private:
    IEngine* m_engine;
};

}  // namespace GF
