/*
 * Runs the custom cursor. One process-wide instance holds an animation made from resource data and
 * hides the system cursor while it has one. Update moves the animation to the mouse and advances
 * it, and Render draws its drawable children.
 */
#include "framework/media/CustomCursor.h"

#include "framework/animation/AnimationObject.h"
#include "framework/animation/Drawable.h"
#include "framework/core/CoreSingletons.h"
#include "framework/core/EngineRef.h"
#include "framework/core/ProcessWide.h"
#include "framework/resources/Resource.h"
#include "platform/Engine.h"

namespace GF::Eng {

namespace {

constinit TProcessWide<CCustomCursor> g_instance;

void HideSystemCursor(bool hide)
{
    if (const CEngineRef engine; engine)
        engine->System_SetStateBool(ENG_STATE_HIDEMOUSE, hide);
}

}  // namespace

THolder<CCustomCursor> CCustomCursor::Instance()
{
    return g_instance.Get();
}

void CCustomCursor::ReleaseInstance()
{
    g_instance.Release();
}

CCustomCursor::~CCustomCursor()
{
    DropAnimation();
}

void CCustomCursor::DropAnimation()
{
    if (!m_animation)
        return;
    // The member is emptied before Dispose runs, so anything called back during it finds no
    // animation.
    const TAnimationPtr animation = std::move(m_animation);
    animation->Dispose();
}

void CCustomCursor::SetCursor(const std::string& name)
{
    DropAnimation();
    THolder<IAnimationData> data = CResource::Instance()->GetAnimationData(name);
    // For an unknown name, the old cursor is already gone and the system cursor shows again.
    if (!data) {
        HideSystemCursor(false);
        return;
    }
    THolder<CAnimationObject> object = CreateAnimationObject(data);
    m_animation = TAnimationPtr(object);
    if (m_animation)
        m_animation->PlayByName("all", 0, false);
    // The system cursor is hidden only if an animation was made.
    HideSystemCursor(static_cast<bool>(m_animation));
}

void CCustomCursor::Remove()
{
    if (!m_animation)
        return;
    DropAnimation();
    HideSystemCursor(false);
}

void CCustomCursor::Update(float dtMs)
{
    if (!m_animation)
        return;
    const TAnimationPtr animation = m_animation;
    animation->SetPosition(GetMouse()->GetFloatPoint());
    animation->Update(dtMs);
}

void CCustomCursor::Render()
{
    if (!m_animation)
        return;
    const TAnimationPtr animation = m_animation;
    if (!animation)
        return;
    const int count = animation->ChildCount();
    for (int i = 0; i < count; ++i) {
        // Children that are not drawable are skipped.
        if (TSmartIPtr<IDrawable, IID_DRAWABLE> drawable = animation->ChildByIndex(i))
            drawable->Draw();
    }
}

}  // namespace GF::Eng
