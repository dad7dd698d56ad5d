// GF::Eng::CResourceReader runs the resource-description script: it
// registers itself with the script engine as "CResourceReader" (35 methods),
// obtains the module "animation" from guarded byte code (the byte code
// installed with the game, else the game's own in the per-user cache folder)
// or by compiling the script (saving fresh byte code to the cache only after
// a successful build), and calls
// the script's "void FillResource(CResourceReader@)", whose calls fill the
// registry, the texture list and the object data being described. The same
// class compiles a script file to byte code for the "/cr" tool.
#pragma once

#include <angelscript.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/RefCount.h"
#include "framework/resources/AnimationOutline.h"
#include "framework/resources/ByteCodeFile.h"
#include "framework/resources/ScriptString.h"
#include "platform/AtomicFile.h"

namespace GF::Eng {

class CAnimationData;
class CClippingObjectData;
class CDrawableObjectData;
class CParticleObjectData;
class CResource;
class CSoundObjectData;
class ITextureSink;

class CResourceReader : public CRefCount {
public:
    static constexpr const char* kModuleName = "animation";
    static constexpr const char* kScriptName = "Animation\\effects.as";
    static constexpr const char* kByteCodeName = "Animation\\effects.bs";
    // Script files above this size are refused before they are compiled.
    static constexpr size_t kMaxScriptSize = CAnimationOutlines::kMaxScriptSize;
    // Beside the cached byte code while it is loaded and run: found at a
    // start, it tells that the last start died on that byte code.
    static constexpr const char* kLoadingSuffix = ".loading";
    // Beside the cached byte code while the byte code installed with the
    // game is loaded and run, holding the installed file's hash: found at a
    // start with the same installed file, it tells that the last start died
    // on it, and that file is not loaded again.
    static constexpr const char* kInstalledLoadingSuffix = ".installed.loading";
    // Scripts nested deeper (see ScriptNesting.h), or with more conditionals
    // in one statement, are refused before they are compiled.
    static constexpr size_t kMaxNesting = 256;
    static constexpr size_t kMaxConditionals = 64;
    // One run of the script makes at most this many entries (calls of its
    // methods) and bytes (their strings and a fixed amount per entry); a
    // script past either is stopped with an exception.
    static constexpr size_t kMaxEntries = 1'000'000;
    static constexpr size_t kMaxBytes = 256u << 20;
    // Script calls nest at most this deep, and a context's stack grows to at
    // most this size; past them the script stops with an exception.
    static constexpr uint32_t kMaxCallDepth = 1000;
    static constexpr uint32_t kMaxStackBytes = 4u << 20;
    // Byte-code files above this size are refused.
    static constexpr size_t kMaxByteCodeSize = 256u << 20;

    // registry: the registry to fill, or none (the compile tool).
    explicit CResourceReader(CResource* registry);
    ~CResourceReader() override;

    // Registers the string add-on, the message callback, the type and its
    // 35 methods. False (logged) when the script engine refuses any of it.
    bool RegisterInterface();
    // Registers, then loads the module from byte code whose header, checksum
    // and stamp check out: first the byte code installed with the game
    // (kByteCodeName through the engine) when it is the very file this build
    // installed (its SHA-256 is GetInstalledByteCodeDigest), then the game's
    // own in the cache (GetByteCodePath); else compiles the script and saves
    // its byte code to the cache. The script library's loader trusts its
    // input, so installed byte code that is not this build's (forged, or
    // another build's with its checksum made to match) is never handed to
    // it: the script is compiled instead, and without a script the load
    // fails naming the byte code. False when no module could be had.
    bool Load();
    // Registers, then loads the module from a guarded byte-code file (header,
    // length, checksum, library and interface checked; the script hash is
    // not compared). False for anything that does not check out or load.
    bool LoadByteCodeFile(std::span<const uint8_t> file);
    // The SHA-256 (64 hexadecimal digits) of the byte code this build
    // installs with the game, as the build recorded it (the CMake option
    // PPP_INSTALLED_BYTE_CODE); empty when it installs none, and then no
    // installed byte code is loaded.
    static std::string GetInstalledByteCodeDigest();
    // Replaces the recorded digest (tests; empty: none).
    static void SetInstalledByteCodeDigest(std::string digest);
    // The stamp of byte code made now from a script of hash scriptHash:
    // this library build and the interface registered so far.
    CByteCodeFile::Stamp GetStamp(uint64_t scriptHash) const;
    // Initialises the script's global variables and runs
    // "void FillResource(CResourceReader@)" with this reader, both within one
    // statement budget; then discards the module (a script runs once). False
    // when the function is missing, stops early or throws.
    bool FillResource();
    // Counts one call of `bytes` against the run's budget (kMaxEntries,
    // kMaxBytes); false (logged once) when it is spent.
    bool Charge(size_t bytes);
    // The "/cr" tool: compiles source into guarded byte code at destination.
    // False on any failure, and then no destination file is written.
    static bool Compile(const std::string& source, const std::string& destination);

    // Where Load keeps the byte code it compiled; by default "effects.bs" in
    // the per-user cache folder (empty when there is no usable one).
    void SetByteCodePath(std::filesystem::path path) { m_byteCodePath = std::move(path); }
    std::filesystem::path GetByteCodePath() const;
    // Where "AddTexture" and the sprite groups go (by default the registry's).
    void SetTextureSink(ITextureSink* sink) { m_textures = sink; }
    // How the last Load got its module.
    enum class ESource { None, ByteCode, CachedByteCode, Compiled };
    ESource GetLoadSource() const { return m_loadSource; }
    // Why the last Load or FillResource failed, in a few words for the
    // player (empty when nothing failed).
    const std::string& GetFailure() const { return m_failure; }
    // The data file that failure is about: the script, or the installed
    // byte code when that is what cannot be used.
    const char* GetFailureFile() const { return m_failureFile; }
    // The script engine (tests and tools); null when creation failed.
    AngelScript::asIScriptEngine* GetScriptEngine() const { return m_engine; }

    // ---- The script's methods -------------------------------------------
    void AddFont(const std::string& name);
    void AddEngSpriteInfo(const std::string& name, int texture, float x, float y, float width, float height);
    void AddNamedPart(const std::string& name, int start, int end, int repeat);
    void AddSoundInfo(const std::string& name);
    void AddSubstAnimation(const std::string& module, const std::string& animation);
    void AddTextFile(const std::string& name);
    void AddTextInfo(const std::string& name, int font, int charSpacing, int lineSpacing, int align, int textLine);
    void AddTexture(const std::string& name);
    void CreateAnimationData(const std::string& name);
    void CreateClippingObjectData(const std::string& name);
    void CreateModule(const std::string& name);
    void CreateParticleSystem(const std::string& name);
    void CreateSoundObjectData(const std::string& name);
    void CreateSpriteObjectData(const std::string& name);
    void CreateTextSpriteObjectData(const std::string& name);
    void AddActionSound(int value, int duration);
    void AddColor(int alpha, int red, int green, int blue, int mode, int duration);
    void AddBlendMode(int value, int duration);
    void AddCommandSubstAnimation(const std::string& name, int time);
    void AddFlip(int value, int duration);
    void AddHotspot(int x, int y, int mode, int duration);
    void AddSpriteIDResource(int image, int duration);
    void AddTextSpriteIDResource(int text, int duration);
    void AddSndIDResource(int sound, int duration);
    void AddLayer(int layer, int duration);
    void AddOffset(int x, int y, int mode, int duration);
    void AddOpaque(int opacity, int mode, int duration);
    void AddParamSound(int a, int b, int duration);
    void AddParticleCommand(int command, int duration);
    void AddParticleID(int particle, int duration);
    void AddParticleIDSprite(int sprite, int duration);
    void AddRotate(float degrees, int mode, int duration);
    void AddSkew(int a, int b, int c, int d);
    void AddZoom(int x, int y, int mode, int duration);
    void AddParamModifier(int id, int kind, int waves, float minimum, float maximum, float periodMin,
                          float periodMax);

private:
    void Log(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    void MessageCallback(const AngelScript::asSMessageInfo* message);
    void LineCallback(AngelScript::asIScriptContext* context);
    void ScriptAddRef() { AddRef(); }
    void ScriptRelease() { Release(); }
    // Builds the module from text; false (logged) when the build fails.
    bool BuildModule(std::string_view text);
    // The module's byte code wrapped in our header, or nothing.
    std::optional<std::vector<uint8_t>> SaveModule(uint64_t scriptHash);
    bool LoadModule(std::span<const uint8_t> payload);
    // The cached byte code at `path`, read only when its owner, rights,
    // size and header say it may be the game's own for `expected`.
    FileReadResult ReadCachedByteCode(const std::filesystem::path& path, const CByteCodeFile::Stamp& expected) const;
    // Loads the module from a guarded file; `what` names it in the log.
    bool LoadGuarded(std::span<const uint8_t> file, uint64_t scriptHash, bool checkScript, const char* what);
    void ClearCurrentObjects();
    // The mark that the cached byte code is being loaded: placed (false when
    // it cannot be) and removed once the module has run.
    static bool PlaceMark(const std::filesystem::path& mark, const std::string& content = {});
    // Loads the byte code installed with the game (its bytes in `file`)
    // when it is this build's, guarded by a loading mark in the cache
    // folder. Sets `refused` to the reason, for the player, when the file is
    // not this build's or the last start died on this very file.
    bool LoadInstalled(std::span<const uint8_t> file, uint64_t scriptHash, bool haveScript, const char*& refused);
    void ClearLoadingMark();

    CResource* m_registry;
    // Declared before the engine is made and kept until after it is shut
    // down: the engine's string constants and objects use it.
    CScriptStrings m_strings;
    std::string m_module;
    CAnimationData* m_animation = nullptr;
    CDrawableObjectData* m_drawable = nullptr;
    CSoundObjectData* m_sound = nullptr;
    CParticleObjectData* m_particle = nullptr;
    CClippingObjectData* m_clipping = nullptr;
    AngelScript::asIScriptEngine* m_engine = nullptr;
    ITextureSink* m_textures = nullptr;
    std::filesystem::path m_byteCodePath;
    // The loading mark this reader placed, until it is removed.
    std::filesystem::path m_loadingMark;
    ESource m_loadSource = ESource::None;
    std::string m_failure;
    const char* m_failureFile = kScriptName;
    bool m_registered = false;
    // Hash of every type and function registered (set by RegisterInterface).
    uint64_t m_interfaceHash = 0;
    uint64_t m_lineBudget = 0;
    size_t m_entries = 0;
    size_t m_bytes = 0;
};

}  // namespace GF::Eng
