// A screen for the game manager's tests: it writes every call it gets to a
// shared log ("<type> <call>"), finishes after a set number of updates, and
// draws one line when rendered.
#pragma once

#include <string>
#include <vector>

#include "framework/core/Holder.h"
#include "framework/core/RefCount.h"
#include "framework/ui/GameManager.h"
#include "framework/ui/IScreen.h"
#include "platform/Engine.h"

class TestScreen : public GF::TRefCounted<GF::IScreen> {
public:
    // Updates that return true before it finishes (-1: never finishes).
    explicit TestScreen(std::vector<std::string>& log, int updatesToFinish = -1)
        : m_log(log), m_left(updatesToFinish)
    {
    }
    ~TestScreen() override { m_log.push_back(m_type + " gone"); }

    const std::string& GetTypeName() override { return m_type; }
    void SetTypeName(const std::string& name) override { m_type = name; }
    void Init(const std::string& layout, GF::IScene* scene, const char* text) override
    {
        m_log.push_back(m_type + " init " + layout + (text != nullptr ? std::string(" ") + text : ""));
    }
    bool Update(float dtMs) override
    {
        updates.push_back(dtMs);
        m_log.push_back(m_type + " update");
        if (m_left < 0)
            return true;
        if (m_left == 0)
            return false;
        --m_left;
        return true;
    }
    void Activate() override { m_log.push_back(m_type + " activate"); }
    void Close() override { m_log.push_back(m_type + " close"); }
    void Destroy() override { m_log.push_back(m_type + " destroy"); }
    void Render() override
    {
        m_log.push_back(m_type + " render");
        if (IEngine* engine = engCreate(ENG_VERSION)) {
            engine->Gfx_RenderLine(0, 0, 1, 1, 0xFFFFFFFF, 0.5f);
            engine->Release();
        }
    }
    std::string& GetResult() override { return m_result; }
    bool GetKeepScene() override { return m_keepScene; }
    void SetKeepScene(bool keep) override { m_keepScene = keep; }

    // Finishes at its next update.
    void Finish() { m_left = 0; }

    std::vector<float> updates;

private:
    std::vector<std::string>& m_log;
    int m_left;
    std::string m_type;
    std::string m_result;
    bool m_keepScene = false;
};
