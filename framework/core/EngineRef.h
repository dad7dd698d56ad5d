// GF::CEngineRef: the engine reference of one operation, taken on
// construction and given back when it goes out of scope; empty when the
// engine is not there.
#pragma once

#include "platform/Engine.h"

namespace GF {

class CEngineRef {
public:
    CEngineRef() : m_engine(engCreate(ENG_VERSION)) {}
    ~CEngineRef()
    {
        if (m_engine != nullptr)
            m_engine->Release();
    }
    CEngineRef(const CEngineRef&) = delete;
    CEngineRef& operator=(const CEngineRef&) = delete;

    IEngine* operator->() const { return m_engine; }
    IEngine& operator*() const { return *m_engine; }
    explicit operator bool() const { return m_engine != nullptr; }
    IEngine* Get() const { return m_engine; }

private:
    IEngine* m_engine;
};

}  // namespace GF
