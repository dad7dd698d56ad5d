// The methods a description script calls on its reader, the script type
// "CResourceReader", as the script engine declares them and in the order
// they are registered. The registry's reader (ResourceReader.cpp) and the
// outline reader (AnimationOutline.cpp) both register this list, so that one
// script builds for both; the order matters to byte code, which refers to a
// method by its place, and it is part of the interface hash that guards the
// cached byte code.
#pragma once

#include <array>

namespace GF::Eng {

inline constexpr const char* kResourceScriptType = "CResourceReader";

inline constexpr std::array<const char*, 35> kResourceScriptMethods = {
    "void AddFont(string&in)",
    "void AddEngSpriteInfo(string&in, int, float, float, float, float)",
    "void AddNamedPart(string&in, int, int, int)",
    "void AddSoundInfo(string&in)",
    "void AddSubstAnimation(string&in, string&in)",
    "void AddTextFile(string&in)",
    "void AddTextInfo(string&in, int, int, int, int, int)",
    "void AddTexture(string&in)",
    "void CreateAnimationData(string&in)",
    "void CreateClippingObjectData(string&in)",
    "void CreateModule(string&in)",
    "void CreateParticleSystem(string&in)",
    "void CreateSoundObjectData(string&in)",
    "void CreateSpriteObjectData(string&in)",
    "void CreateTextSpriteObjectData(string&in)",
    "void AddActionSound(int, int)",
    "void AddColor(int, int, int, int, int, int)",
    "void AddBlendMode(int, int)",
    "void AddCommandSubstAnimation(string&in, int)",
    "void AddFlip(int, int)",
    "void AddHotspot(int, int, int, int)",
    "void AddSpriteIDResource(int, int)",
    "void AddTextSpriteIDResource(int, int)",
    "void AddSndIDResource(int, int)",
    "void AddLayer(int, int)",
    "void AddOffset(int, int, int, int)",
    "void AddOpaque(int, int, int)",
    "void AddParamSound(int, int, int)",
    "void AddParticleCommand(int, int)",
    "void AddParticleID(int, int)",
    "void AddParticleIDSprite(int, int)",
    "void AddRotate(float, int, int)",
    "void AddSkew(int, int, int, int)",
    "void AddZoom(int, int, int, int)",
    "void AddParamModifier(int, int, int, float, float, float fPeriodMin, float fPeriodMax)",
};

}  // namespace GF::Eng
