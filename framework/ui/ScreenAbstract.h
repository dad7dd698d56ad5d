// GF::Eng::CScreenAbstract: the base of every screen. A screen owns a scene,
// a root animated object built from its layout, the controls made on it, its
// key bindings and the list of those told when it closes. It runs through
// three animated phases (showing "_show", idle "_idle", hiding "_hide") and ends
// with a result word that tells the screen flow what the player chose.
#pragma once

#include <string>
#include <vector>

#include "framework/animation/Animation.h"
#include "framework/animation/IScene.h"
#include "framework/core/Delegate.h"
#include "framework/core/DelegateList.h"
#include "framework/core/Holder.h"
#include "framework/ui/IScreen.h"
#include "framework/ui/ScreenDelegates.h"

namespace GF::Eng {

class CBaseControl;
class CButtonControl;
class CCheckBoxControl;
class CEditControl;
class CListBoxControl;
class CRadioGroupControl;
class CSliderControl;

class CScreenAbstract : public TRefCounted<IScreen> {
public:
    // Binding flags.
    enum : unsigned {
        BindShowing = 0x01,
        BindIdle = 0x02,
        BindHiding = 0x04,
        DeferUntilIdle = 0x08,
        ShowOnActivate = 0x10,
        HideOnClose = 0x20,
        // The usual binding of a screen's buttons and keys: acted on while
        // the screen stands idle, the screen hidden as it closes and shown
        // again when it comes back on top.
        BindClosing = BindIdle | ShowOnActivate | HideOnClose,
    };

    struct ScreenEventBinding {
        bool confirm = false;
        unsigned flags = 0;
        int key = 0;
        std::string result;
    };

    // The confirm screen's type and layout, opened for confirmed bindings.
    static constexpr const char* kConfirmScreenType = "confirm_screen";
    static constexpr const char* kConfirmScreenLayout = "main_menu.confirm_screen";

    CScreenAbstract() = default;
    ~CScreenAbstract() override;

    // Control factories: each makes the control, initialises and attaches
    // it, applies its settings and appends it to the screen's controls.
    virtual THolder<CListBoxControl> CreateListBox(const std::string& name, bool withSlider);
    virtual THolder<CEditControl> CreateEdit(const std::string& name, int maxLength);
    virtual THolder<CSliderControl> CreateSlider(const std::string& name, int value, int minimum, int maximum,
                                                 bool horizontal);
    virtual THolder<CRadioGroupControl> CreateRadioGroup(const std::string& name, int selected);
    virtual THolder<CCheckBoxControl> CreateCheckBox(const std::string& name, bool checked);
    virtual THolder<CButtonControl> CreateButton(const std::string& name);
    // The first control of exactly that name, or an empty holder.
    virtual THolder<CBaseControl> FindControl(const std::string& name);
    virtual int GetControlCount();
    virtual THolder<IScene> GetScene();
    // Binds a button to a result word; nothing in this class.
    virtual void AddControlBinding(const std::string& controlName, const std::string& result, bool confirm,
                                   unsigned flags);
    virtual void AddBinding(int key, const std::string& result, bool confirm, unsigned flags);

    void Init(const std::string& layoutName, IScene* scene, const char* text) override;
    void Render() override;
    virtual TAnimationPtr GetRootObject();
    std::string& GetResult() override { return m_result; }
    const std::string& GetTypeName() override { return m_typeName; }
    void SetTypeName(const std::string& name) override { m_typeName = name; }
    ScreenDelegateList& GetCloseDelegates() { return m_closeList; }
    bool Update(float dtMs) override;
    void Activate() override;
    void Close() override;
    void Destroy() override;
    virtual void Suspend();
    virtual void Resume();
    bool GetKeepScene() override { return m_keepScene; }
    void SetKeepScene(bool keep) override { m_keepScene = keep; }

    // The life-cycle hooks of the derived screens; here only OnClose acts:
    // it tells the close list.
    virtual void OnActivate();
    virtual void OnClose();
    virtual void OnInit();
    virtual void OnDestroy();
    virtual void OnSuspend();
    virtual void OnResume();
    // Removes every binding of that key, keeping the others in order.
    virtual void RemoveBindings(int key);
    virtual void Show();
    virtual bool ShowingUpdate(float dtMs);
    virtual void Idle();
    virtual bool IdleUpdate(float dtMs);
    virtual void Hide();
    virtual bool HidingUpdate(float dtMs);

    // Runs the key bindings of a phase (BindShowing, BindIdle or
    // BindHiding); true when one acted.
    bool RunBindings(unsigned phase);
    // Puts the text of a text-table key into the layout's title.
    void SetTitle(const std::string& textKey);
    // The confirm screen opened by a binding has closed.
    void OnConfirmClosed(THolder<IScreen> confirmScreen);

    // Inspection, for the screen flow and tests.
    const std::vector<ScreenEventBinding>& GetBindings() const { return m_bindings; }
    const std::vector<THolder<CBaseControl>>& GetControls() const { return m_controls; }
    const std::string& GetPendingResult() const { return m_pendingResult; }
    bool IsShowing() const { return m_stateHandler == &CScreenAbstract::RunShowing; }
    bool IsIdle() const { return m_stateHandler == &CScreenAbstract::RunIdle; }
    bool IsHiding() const { return m_stateHandler == &CScreenAbstract::RunHiding; }
    bool GetShowOnActivate() const { return m_showOnActivate; }
    bool GetHideOnClose() const { return m_hideOnClose; }

protected:
    using StateHandler = bool (CScreenAbstract::*)(float);

    THolder<CScreenAbstract> Self() { return THolder<CScreenAbstract>(this); }
    // Opens the confirm screen over this screen's scene with the question
    // key "confirm_" + suffix and appends `onClosed` to its close list. False
    // (with a log line) when no confirm screen came up, or when it came up
    // without its layout and so cannot show the question: the caller then
    // does not act.
    bool OpenConfirmScreen(const std::string& suffix, const THolder<IDelegate1<void, THolder<IScreen>>>& onClosed);
    // The confirm screen has answered: it no longer reaches this screen.
    // With `removeHandler` the handler is also taken off its close list (this
    // screen goes while the question is still open).
    void ForgetConfirmScreen(bool removeHandler);
    // Appends a made control (after Init and Attach) to the controls.
    void AddControl(const THolder<CBaseControl>& control);

    std::string m_typeName;
    std::string m_pendingResult;
    THolder<IAnimation> m_rootObject;
    THolder<IScene> m_scene;
    ScreenDelegateList m_closeList;
    std::vector<ScreenEventBinding> m_bindings;
    StateHandler m_stateHandler = &CScreenAbstract::RunShowing;
    bool m_showOnActivate = true;
    std::vector<THolder<CBaseControl>> m_controls;
    // The memory of the copy of the controls that a frame's update walks
    // (a handler may change the list meanwhile), kept between frames so
    // that the copy takes no memory once made.
    std::vector<THolder<CBaseControl>> m_controlWalk;
    std::string m_result;
    int m_deferredKey = -1;
    bool m_hideOnClose = true;
    bool m_keepScene = false;
    // Whether Init made the scene (no scene was given): the screen then
    // empties it as it is destroyed, kept or not, since nothing else does.
    bool m_ownScene = false;
    int m_confirmBinding = -1;
    bool m_closeRequested = false;
    // The open confirm screen and the handler this screen put on its close
    // list. The handler does not own this screen, so it is removed when this
    // screen is destroyed first.
    THolder<IScreen> m_openConfirm;
    THolder<IDelegate1<void, THolder<IScreen>>> m_confirmHandler;

private:
    bool RunShowing(float dtMs) { return ShowingUpdate(dtMs); }
    bool RunIdle(float dtMs) { return IdleUpdate(dtMs); }
    bool RunHiding(float dtMs) { return HidingUpdate(dtMs); }
};

}  // namespace GF::Eng
