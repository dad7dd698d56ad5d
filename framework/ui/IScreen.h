// GF::IScreen: one screen of the game as the game manager drives it: named by
// its registry type, initialised with a layout, activated, updated and drawn
// while on top, closed when it has finished and destroyed at the end.
#pragma once

#include <string>

namespace GF {

class IScene;

class IScreen {
public:
    virtual int AddRef() = 0;
    virtual int Release() = 0;

    // The registry name the game manager created the screen under.
    virtual const std::string& GetTypeName() = 0;
    virtual void SetTypeName(const std::string& name) = 0;

    // Builds the screen from a layout. A null scene makes the screen create its
    // own; a given one is shared (held by the screen). text is a parameter for
    // the screen such as a text key, or null.
    virtual void Init(const std::string& layoutName, IScene* scene, const char* text) = 0;

    // One frame; false when the screen has finished.
    virtual bool Update(float dtMs) = 0;
    virtual void Activate() = 0;
    virtual void Close() = 0;
    virtual void Destroy() = 0;
    virtual void Render() = 0;

    // The player's choice, read once the screen has finished.
    virtual std::string& GetResult() = 0;

    virtual bool GetKeepScene() = 0;
    virtual void SetKeepScene(bool keep) = 0;

protected:
    virtual ~IScreen() = default;
};

}  // namespace GF
