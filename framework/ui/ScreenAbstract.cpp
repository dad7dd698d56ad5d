/*
 * Implements the base screen's life cycle. Init adopts or creates a scene, builds the layout's
 * root animation centred on the virtual screen, and calls OnInit. Each Update calls the current
 * state handler (showing, idle or hiding), and the screen ends when that handler returns false.
 * Key bindings turn key presses into result words, some only after a confirm screen answers "yes";
 * the handler put on that screen's close list is tracked so it can be removed if this screen goes
 * first. The control factories init, attach and register controls in m_controls, which the idle
 * phase walks as a copy.
 */
#include "framework/ui/ScreenAbstract.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "framework/animation/AnimationObject.h"
#include "framework/animation/Drawable.h"
#include "framework/animation/IAnimationData.h"
#include "framework/animation/SubstitutedContainer.h"
#include "framework/animation/TextSprite.h"
#include "framework/core/CoreSingletons.h"
#include "framework/core/EngineLog.h"
#include "framework/core/EngineRef.h"
#include "framework/media/Scene.h"
#include "framework/resources/Resource.h"
#include "framework/resources/TextTable.h"
#include "framework/ui/Button.h"
#include "framework/ui/CheckBox.h"
#include "framework/ui/EditControl.h"
#include "framework/ui/GameManager.h"
#include "framework/ui/ListBox.h"
#include "framework/ui/RadioGroup.h"
#include "framework/ui/Slider.h"
#include "platform/Engine.h"

namespace GF::Eng {

CScreenAbstract::~CScreenAbstract()
{
    // Takes this screen's handler off a still-open confirm screen before the lists are dropped, so
    // that screen cannot call back into this one.
    ForgetConfirmScreen(true);
    m_closeList.Clear();
    m_bindings.clear();
    m_controls.clear();
}

void CScreenAbstract::AddControl(const THolder<CBaseControl>& control)
{
    m_controls.push_back(control);
}

THolder<CListBoxControl> CScreenAbstract::CreateListBox(const std::string& name, bool withSlider)
{
    // Every factory follows the same order: construct, Init with the screen, Attach with a holder
    // to itself, apply its settings, and register it last.
    THolder<CListBoxControl> control(new CListBoxControl());
    const THolder<CScreenAbstract> self = Self();
    control->Init(name, self);
    control->Attach(THolder<CBaseControl>(control), self);
    control->SetHasSlider(withSlider, self);
    AddControl(THolder<CBaseControl>(control));
    return control;
}

THolder<CEditControl> CScreenAbstract::CreateEdit(const std::string& name, int maxLength)
{
    THolder<CEditControl> control(new CEditControl());
    const THolder<CScreenAbstract> self = Self();
    control->Init(name, self);
    control->Attach(THolder<CBaseControl>(control), self);
    control->SetMaxLength(maxLength);
    AddControl(THolder<CBaseControl>(control));
    return control;
}

THolder<CSliderControl> CScreenAbstract::CreateSlider(const std::string& name, int value, int minimum, int maximum,
                                                      bool horizontal)
{
    THolder<CSliderControl> control(new CSliderControl());
    const THolder<CScreenAbstract> self = Self();
    control->Init(name, self);
    control->Attach(THolder<CBaseControl>(control), self);
    // Reversed bounds are swapped first: (10, 0) becomes (0, 10).
    if (minimum > maximum)
        std::swap(minimum, maximum);
    // Worked cases: (5, 5) becomes (5, 6), and (INT_MAX, INT_MAX) becomes (INT_MAX - 1, INT_MAX).
    if (minimum == maximum) {
        // The range must not be empty; at the top of the int range it
        // widens downwards instead of overflowing.
        if (maximum == std::numeric_limits<int>::max())
            --minimum;
        else
            maximum = minimum + 1;
    }
    control->SetBounds(minimum, maximum);
    control->SetHorizontal(horizontal);
    control->SetValue(value, false);
    AddControl(THolder<CBaseControl>(control));
    return control;
}

THolder<CRadioGroupControl> CScreenAbstract::CreateRadioGroup(const std::string& name, int selected)
{
    THolder<CRadioGroupControl> control(new CRadioGroupControl());
    const THolder<CScreenAbstract> self = Self();
    control->Init(name, self);
    control->Attach(THolder<CBaseControl>(control), self);
    // Init leaves the group with no selection, so this applies the wanted index; an index out of
    // range leaves it at -1.
    control->SetSelected(selected);
    AddControl(THolder<CBaseControl>(control));
    return control;
}

THolder<CCheckBoxControl> CScreenAbstract::CreateCheckBox(const std::string& name, bool checked)
{
    THolder<CCheckBoxControl> control(new CCheckBoxControl());
    const THolder<CScreenAbstract> self = Self();
    control->Init(name, self);
    control->Attach(THolder<CBaseControl>(control), self);
    // Only a change from the box's initial state refreshes its look and fires its check-changed
    // handlers.
    if (control->IsChecked() != checked) {
        control->SetChecked(checked);
        control->UpdateLook();
        control->OnCheckChanged(THolder<CBaseControl>(control));
    }
    AddControl(THolder<CBaseControl>(control));
    return control;
}

THolder<CButtonControl> CScreenAbstract::CreateButton(const std::string& name)
{
    THolder<CButtonControl> control(new CButtonControl());
    const THolder<CScreenAbstract> self = Self();
    control->Init(name, self);
    control->Attach(THolder<CBaseControl>(control), self);
    AddControl(THolder<CBaseControl>(control));
    return control;
}

THolder<CBaseControl> CScreenAbstract::FindControl(const std::string& name)
{
    for (const THolder<CBaseControl>& control : m_controls) {
        if (control->GetName() == name)
            return control;
    }
    return {};
}

int CScreenAbstract::GetControlCount()
{
    return static_cast<int>(m_controls.size());
}

THolder<IScene> CScreenAbstract::GetScene()
{
    return m_scene;
}

void CScreenAbstract::AddControlBinding(const std::string&, const std::string&, bool, unsigned) {}

void CScreenAbstract::AddBinding(int key, const std::string& result, bool confirm, unsigned flags)
{
    // Bindings are kept in the order they are added; RunBindings scans them in that order, and the
    // first pressed key of the phase wins.
    m_bindings.push_back(ScreenEventBinding{confirm, flags, key, result});
}

void CScreenAbstract::Init(const std::string& layoutName, IScene* scene, const char*)
{
    // The holder takes the caller's raw scene pointer; without one a new CScene is made and the
    // screen owns it.
    m_ownScene = scene == nullptr;
    if (scene != nullptr)
        m_scene = THolder<IScene>(scene);
    else
        m_scene = THolder<IScene>(new CScene());

    // A screen opened without a layout name (the help, which builds its
    // pages itself) has no root object: that is not a missing layout.
    THolder<IAnimationData> data;
    if (!layoutName.empty())
        data = CResource::Instance()->GetAnimationData(layoutName);
    if (data) {
        if (THolder<CAnimationObject> root = data->CreateAnimationObject()) {
            m_rootObject = THolder<IAnimation>(root);
            m_rootObject->SetScene(m_scene);
            m_rootObject->SetDrawablesScene(m_scene);
            const THolder<CGameProperties> properties = GetGameProperties();
            // The root is placed at the centre of the virtual screen: a virtual size of 1024 by
            // 768 puts it at (512, 384).
            m_rootObject->SetX(static_cast<float>(properties->virtualWidth) * 0.5f);
            m_rootObject->SetY(static_cast<float>(properties->virtualHeight) * 0.5f);
            m_rootObject->UpdateTransform();
        }
    }
    // OnInit runs whether or not a root object was built, so derived hooks may find GetRootObject
    // empty.
    OnInit();
}

void CScreenAbstract::Render()
{
    if (m_scene)
        m_scene->Render();
}

TAnimationPtr CScreenAbstract::GetRootObject()
{
    // Wraps the raw pointer; it is empty when no layout was loaded.
    return TAnimationPtr(m_rootObject.Get());
}

bool CScreenAbstract::Update(float dtMs)
{
    // A handler may drop the last outside reference to this screen.
    const THolder<CScreenAbstract> self = Self();
    // A handler that returns false ends the screen: Update returns false and the scene is not
    // updated for that frame.
    if (m_stateHandler != nullptr && !(this->*m_stateHandler)(dtMs))
        return false;
    if (m_scene)
        m_scene->Update(dtMs);
    return true;
}

void CScreenAbstract::Activate()
{
    OnActivate();
    // m_showOnActivate comes from the binding that closed the screen; when it is set, the screen
    // plays "_show" again once it is back on top, and a key held back from an earlier show is
    // dropped.
    if (m_showOnActivate) {
        Show();
        m_deferredKey = -1;
    }
}

void CScreenAbstract::Close()
{
    OnClose();
}

void CScreenAbstract::Destroy()
{
    // Keeps this screen alive while OnDestroy and the detach handlers run.
    const THolder<CScreenAbstract> self = Self();
    OnDestroy();
    // A question still open must not call back into a destroyed screen.
    ForgetConfirmScreen(true);
    // A detach handler may touch the list: walk a copy.
    const std::vector<THolder<CBaseControl>> controls = m_controls;
    for (const THolder<CBaseControl>& control : controls)
        control->Detach();
    // A shared scene stays for the screens that share it; a scene of the
    // screen's own is emptied, as its animations hold it and it holds them.
    const bool shared = m_keepScene && !m_ownScene;
    if (m_rootObject) {
        if (shared) {
            m_rootObject->Dispose();
        } else {
            m_rootObject->ReleaseLinks();
            if (m_scene)
                m_scene->Reset();
        }
    } else if (!shared && m_scene) {
        m_scene->Reset();
    }
    // Both references are dropped in every case, so the screen holds no scene and no root after
    // Destroy.
    m_scene.Reset();
    m_rootObject.Reset();
}

void CScreenAbstract::Suspend()
{
    OnSuspend();
}

void CScreenAbstract::Resume()
{
    // A screen coming back to the top skips the game manager's transition effect.
    GetGameManager()->SetNoTransitionEffect();
    OnResume();
}

void CScreenAbstract::OnActivate() {}

void CScreenAbstract::OnClose()
{
    // Passes itself so that listeners such as OnConfirmClosed can read its result.
    m_closeList.Fire(Self());
}

void CScreenAbstract::OnInit() {}
void CScreenAbstract::OnDestroy() {}
void CScreenAbstract::OnSuspend() {}
void CScreenAbstract::OnResume() {}

void CScreenAbstract::RemoveBindings(int key)
{
    std::erase_if(m_bindings, [key](const ScreenEventBinding& b) { return b.key == key; });
}

void CScreenAbstract::Show()
{
    // Clears the previous run's result words so the flow cannot read an old choice during this
    // run.
    m_result.clear();
    m_pendingResult.clear();
    m_stateHandler = &CScreenAbstract::RunShowing;
    if (m_rootObject)
        m_rootObject->PlayByName("_show", 1, false);
}

bool CScreenAbstract::ShowingUpdate(float)
{
    // While "_show" is still running, showing-phase bindings may act, and one that does ends the
    // screen at once by making this return false.
    if (m_rootObject && !m_rootObject->IsFinished())
        return !RunBindings(BindShowing);
    // Without a root, or once the show animation has finished, the screen goes idle straight away.
    Idle();
    return true;
}

void CScreenAbstract::Idle()
{
    m_stateHandler = &CScreenAbstract::RunIdle;
    if (m_rootObject)
        m_rootObject->PlayByName("_idle", 0, false);
    // A key held back by a DeferUntilIdle binding during showing is pressed again here, so the
    // idle bindings see it on the next update.
    if (m_deferredKey != -1) {
        GetKeyset()->SetState(m_deferredKey, 1);
        m_deferredKey = -1;
    }
    // The controls are walked as a copy, as in IdleUpdate.
    const std::vector<THolder<CBaseControl>> controls = m_controls;
    for (const THolder<CBaseControl>& control : controls)
        control->UpdateRect();
}

bool CScreenAbstract::IdleUpdate(float dtMs)
{
    // Controls made by a handler during this loop are updated next frame.
    // The copy takes the kept memory; an update that reaches this one again
    // finds none and makes its own.
    std::vector<THolder<CBaseControl>> controls;
    controls.swap(m_controlWalk);
    controls.assign(m_controls.begin(), m_controls.end());
    for (const THolder<CBaseControl>& control : controls)
        control->Update(dtMs);
    // The controls that left the list meanwhile go now, as they did with a
    // copy of their own.
    controls.clear();
    // The larger buffer is kept for the next frame; if a nested update stored its own buffer in
    // the meantime, the smaller one is freed with this vector.
    if (controls.capacity() > m_controlWalk.capacity())
        controls.swap(m_controlWalk);
    // The screen carries on unless a "yes" from a confirm screen asked it to close or an idle
    // binding acted; in that case it either hides or, without HideOnClose, ends at once.
    if (!m_closeRequested && !RunBindings(BindIdle))
        return true;
    if (m_hideOnClose) {
        Hide();
        return true;
    }
    return false;
}

void CScreenAbstract::Hide()
{
    m_stateHandler = &CScreenAbstract::RunHiding;
    if (m_rootObject)
        m_rootObject->PlayByName("_hide", 1, false);
}

bool CScreenAbstract::HidingUpdate(float)
{
    // Hiding-phase bindings can still act; one that does ends the screen early, with m_result set
    // by that binding instead of the pending result.
    if (m_rootObject && !m_rootObject->IsFinished())
        return !RunBindings(BindHiding);
    // Once "_hide" ends, or at once when there is no root, the pending result becomes the final
    // result and the screen ends.
    m_result = m_pendingResult;
    return false;
}

bool CScreenAbstract::RunBindings(unsigned phase)
{
    const THolder<CKeyset> keyset = GetKeyset();
    for (size_t i = 0; i < m_bindings.size(); ++i) {
        const ScreenEventBinding binding = m_bindings[i];
        if ((binding.flags & phase) == 0)
            continue;
        const bool pressed = keyset->GetState(binding.key) != 0;
        // Every examined key of this phase is cleared whether it was pressed or not, so a press is
        // seen at most once; bindings after the one that acts keep their key state.
        keyset->SetState(binding.key, 0);
        if (!pressed)
            continue;
        // During showing, a binding flagged both DeferUntilIdle and BindShowing hands its key over
        // to Idle instead of acting.
        if (phase == BindShowing && (binding.flags & DeferUntilIdle) != 0 && (binding.flags & BindShowing) != 0) {
            m_deferredKey = binding.key;
            return false;
        }
        if (!binding.confirm) {
            m_showOnActivate = (binding.flags & ShowOnActivate) != 0;
            // An idle result goes into both words and sets HideOnClose for the hide; a showing or
            // hiding binding ends the screen at once, so only m_result is set.
            if (phase == BindIdle) {
                m_pendingResult = binding.result;
                m_result = binding.result;
                m_hideOnClose = (binding.flags & HideOnClose) != 0;
            } else {
                m_result = binding.result;
            }
            return true;
        }
        // A confirmed binding only asks the question and reports false, so the screen keeps
        // running; its index is remembered so that OnConfirmClosed can apply its result on "yes".
        if (OpenConfirmScreen(binding.result,
                              CreateDelegate(this, &CScreenAbstract::OnConfirmClosed)))
            m_confirmBinding = static_cast<int>(i);
        return false;
    }
    return false;
}

bool CScreenAbstract::OpenConfirmScreen(const std::string& suffix,
                                        const THolder<IDelegate1<void, THolder<IScreen>>>& onClosed)
{
    const THolder<CGameManager> manager = GetGameManager();
    // For example, the result "quit" asks the question key "confirm_quit".
    const std::string key = "confirm_" + suffix;
    manager->ShowScreen(kConfirmScreenType, kConfirmScreenLayout, m_scene.Get(), key.c_str());
    // Only a confirm screen that really came up on top gets the handler: an
    // unregistered type leaves another screen (maybe this one) on top.
    const THolder<IScreen> top = manager->GetTopScreen();
    auto* confirm = dynamic_cast<CScreenAbstract*>(top.Get());
    if (confirm == nullptr || confirm == this || top->GetTypeName() != kConfirmScreenType) {
        EngineLog("No confirm screen: \"%s\" is not asked", key.c_str());
        return false;
    }
    // Without its layout the confirm screen shows no question and would
    // answer by itself; an action that needs the player's consent is not
    // taken unasked.
    if (!confirm->GetRootObject()) {
        EngineLog("Confirm screen without layout: \"%s\" is not asked", key.c_str());
        // The confirm screen that came up without a layout is removed again through the game
        // manager.
        manager->DestroyScreen(kConfirmScreenType);
        return false;
    }
    // Any earlier question's handler is removed before the new one is added, so at most one
    // confirm screen is tracked at a time.
    ForgetConfirmScreen(true);
    confirm->GetCloseDelegates().Add(onClosed);
    m_openConfirm = top;
    m_confirmHandler = onClosed;
    return true;
}

void CScreenAbstract::ForgetConfirmScreen(bool removeHandler)
{
    if (removeHandler && m_confirmHandler) {
        // Only a CScreenAbstract has a close list to remove the handler from.
        if (auto* confirm = dynamic_cast<CScreenAbstract*>(m_openConfirm.Get()))
            RemoveDelegate(confirm->GetCloseDelegates(), m_confirmHandler);
    }
    m_openConfirm.Reset();
    m_confirmHandler.Reset();
}

void CScreenAbstract::OnConfirmClosed(THolder<IScreen> confirmScreen)
{
    // Any answer other than "yes", or no screen at all, changes nothing except forgetting the
    // binding.
    const bool yes = confirmScreen && confirmScreen->GetResult() == "yes";
    if (yes && m_confirmBinding >= 0 && static_cast<size_t>(m_confirmBinding) < m_bindings.size()) {
        const ScreenEventBinding& binding = m_bindings[static_cast<size_t>(m_confirmBinding)];
        m_showOnActivate = (binding.flags & ShowOnActivate) != 0;
        m_pendingResult = binding.result;
        m_result = binding.result;
        m_hideOnClose = (binding.flags & HideOnClose) != 0;
        // The close itself is carried out by the next IdleUpdate, which hides or ends the screen
        // as the binding's flags say.
        m_closeRequested = true;
    }
    m_confirmBinding = -1;
    // This runs from the confirm screen's close list as it fires, so that list is left untouched
    // here.
    ForgetConfirmScreen(false);
    GetGameManager()->DestroyScreen(kConfirmScreenType);
}

void CScreenAbstract::SetTitle(const std::string& textKey)
{
    if (!m_rootObject)
        return;
    const std::u16string text = ::GetText(textKey);
    // The title sits in the element substituted into the root's first child: root, then frame,
    // then element, then "_title". Each missing step returns quietly.
    TSmartIPtr<ISubstitutedContainer, IID_SUBSTITUTED_CONTAINER> frame(m_rootObject->ChildByIndex(0).Get());
    if (!frame)
        return;
    const THolder<IAnimation> element = frame->GetSubstAnimation(0);
    if (!element)
        return;
    // The text is set through the element's part text and also directly on the text sprite held by
    // "_title", when there is one.
    element->SetPartText("_title", text);
    TSmartIPtr<ISubstitutedContainer, IID_SUBSTITUTED_CONTAINER> title(element->FindChildByName("_title").Get());
    if (!title)
        return;
    TSmartIPtr<ITextSprite, IID_TEXT_SPRITE> sprite(title->GetSubstAnimation(0));
    if (sprite)
        sprite->SetText(text);
}

}  // namespace GF::Eng
