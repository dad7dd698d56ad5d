// Keyboard and mouse-button state by framework key code: one state byte per
// code, set on the first down event and cleared on the up event, and two
// listener lists that hear every down and up event (repeats included).
// Consumers read a byte and usually clear it to take the press.
#pragma once

#include <array>
#include <cstdint>

#include "framework/core/Delegate.h"
#include "framework/core/DelegateList.h"
#include "framework/core/RefCount.h"

namespace GF {

class CKeyset : public CRefCount {
public:
    using ListenerList = TDelegateList<IDelegate1<void, int>>;

    // Framework key codes.
    enum : int {
        KEY_NONE = 0,
        KEY_UP = 1,
        KEY_DOWN = 2,
        KEY_LEFT = 3,
        KEY_RIGHT = 4,
        KEY_0 = 5,  // KEY_0 + n is the digit n
        KEY_ESCAPE = 0x11,
        KEY_LBUTTON = 0x12,
        KEY_RETURN = 0x18,
        KEY_SPACE = 0x29,
        KEY_RBUTTON = 0x2F,
        KEY_COUNT = 256,
    };

    ~CKeyset() override;

    // Codes outside 0..255 read as 0 and are not stored.
    uint8_t GetState(int code) const;
    void SetState(int code, uint8_t value);
    // Reads the byte and clears it: true when the key had been pressed.
    bool TakeState(int code);
    void ClearAll();

    // A down event. `firstDown` is false for the repeats of a key the caller
    // already knows to be held: the byte is set only on the first down, the
    // listeners hear every one.
    void OnKeyDown(int code, bool firstDown);
    // An up event. `wasHeld` tells whether the key was held; the byte is
    // cleared only then, the listeners hear every up event.
    void OnKeyUp(int code, bool wasHeld);

    static void NotifyKeyListeners(const ListenerList& list, int code) { list.Fire(code); }

    ListenerList DownListeners;
    ListenerList UpListeners;

private:
    std::array<uint8_t, KEY_COUNT> m_states{};
};

}  // namespace GF
