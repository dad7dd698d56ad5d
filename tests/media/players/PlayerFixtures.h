// Shared set-up of the media player tests: a recording engine, an 800 x 600
// virtual screen, the players installed as object-data factories, a clean
// registry, and helpers that build animation descriptions by hand.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "framework/animation/AnimationObject.h"
#include "framework/animation/ParamModifier.h"
#include "framework/core/CoreSingletons.h"
#include "framework/media/CustomCursor.h"
#include "framework/media/GameSound.h"
#include "framework/media/MediaPlayers.h"
#include "framework/media/Music.h"
#include "framework/media/ParticleList.h"
#include "framework/resources/AnimationData.h"
#include "framework/resources/NamedPart.h"
#include "framework/resources/Resource.h"
#include "tests/support/ScopedEngine.h"

namespace players {

// `object` as the player T: a test whose animation has no such player
// there stops with an error instead of reading through a null pointer.
template <class T, class Object>
T* PlayerAs(const Object& object)
{
    T* player = dynamic_cast<T*>(object.Get());
    if (!player)
        throw std::logic_error("the animation has no player of the kind the test looks for");
    return player;
}

using namespace GF;
using namespace GF::Eng;

class PlayerTest : public RecordingEngineTest {
protected:
    PlayerTest()
    {
        THolder<CGameProperties> properties = GetGameProperties();
        properties->virtualWidth = 800;
        properties->virtualHeight = 600;
        InstallMediaPlayers();
        engine.SetDefaultDelta(0.02f);
    }
    ~PlayerTest() override
    {
        // An animation and its players hold each other until disposed.
        for (const TAnimationPtr& animation : played_)
            animation->Dispose();
        played_.clear();
        CParticleList::Instance().Clear();
        CGameSound::ReleaseInstance();
        CMusic::ReleaseInstance();
        CCustomCursor::ReleaseInstance();
        CResource::Instance()->Clear();
        ReleaseCoreSingletons();
    }

    // A description with one part "all" from 0 to `length` ms, playing
    // `repeat` times, holding the given object data.
    static THolder<CAnimationData> Describe(std::vector<THolder<IObjectData>> parts, float length = 1000.0f,
                                            int repeat = 1, const std::string& name = "test")
    {
        THolder<CAnimationData> data(new CAnimationData(name));
        data->AddNamedPart(THolder<INamedPart>(new CNamedPart(0.0f, length, repeat, "all")));
        for (auto& part : parts)
            data->AddObjectData(std::move(part));
        return data;
    }

    // The animated object of the description, playing "all"; disposed when
    // the test ends.
    TAnimationPtr Play(const THolder<CAnimationData>& data)
    {
        THolder<CAnimationObject> object = CreateAnimationObject(THolder<IAnimationData>(data));
        TAnimationPtr animation(object);
        animation->PlayByName("all", 0, false);
        played_.push_back(animation);
        return animation;
    }

    // The first child player of the animation as interface I.
    template <class I, int Id>
    static TSmartIPtr<I, Id> Child(const TAnimationPtr& animation)
    {
        return TSmartIPtr<I, Id>(animation->ChildByIndex(0).Get());
    }

    // Modifier entries that hold one value each (a single wave whose
    // minimum and maximum are equal): parameter 1 turns by 0.5 rad, 2 moves
    // right by 10, 3 moves up by 5.
    static void AddSteadyModifiers(ParamModifierList& list)
    {
        for (const auto& [id, value] : {std::pair{1, 0.5f}, std::pair{2, 10.0f}, std::pair{3, -5.0f}})
            list.Get().push_back({id, CParamModifier::kKindSine, 1, value, value, 1.0f, 1.0f});
    }

    // Registers an image of a texture-less rectangle; returns its id.
    static int AddImage(float width, float height)
    {
        return CResource::Instance()->AddImage(
            THolder<CEngSpriteInfo>(new CEngSpriteInfo("image", 0, 0.0f, 0.0f, width, height)));
    }

private:
    std::vector<TAnimationPtr> played_;
};

}  // namespace players
