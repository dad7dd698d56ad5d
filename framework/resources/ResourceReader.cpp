#include "framework/resources/ResourceReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <mutex>
#include <new>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "framework/animation/ParamTrack.h"
#include "framework/core/EngineLog.h"
#include "framework/core/NeverDestroyed.h"
#include "framework/core/Sha256.h"
#include "framework/resources/AnimationData.h"
#include "framework/resources/BinaryStreamCompilerHelp.h"
#include "framework/resources/BinaryStreamHelp.h"
#include "framework/resources/BlobReader.h"
#include "framework/resources/ByteCodeFile.h"
#include "framework/resources/ClippingObjectData.h"
#include "framework/resources/NamedPart.h"
#include "framework/resources/ParticleObjectData.h"
#include "framework/resources/Resource.h"
#include "framework/resources/ResourceScriptMethods.h"
#include "framework/resources/ScriptNesting.h"
#include "framework/resources/ScriptString.h"
#include "framework/resources/SoundObjectData.h"
#include "framework/resources/SpriteObjectData.h"
#include "framework/resources/TextSpriteObjectData.h"
#include "framework/resources/TextureSink.h"
#include "platform/AtomicFile.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SaveFolder.h"

namespace GF::Eng {

using namespace AngelScript;

namespace {

// A script statement budget: a description script runs a few hundred
// thousand statements; one that runs far longer is taken as stuck.
constexpr uint64_t kLineBudget = 200'000'000;

template <class Name, class Key>
void CompactAndAppend(TKeyList<Key>& list, Key key)
{
    CParamTrack<Name>::CompactBeforeAppend(list.Get(), key);
    list->push_back(key);
}

float Duration(int duration)
{
    return static_cast<float>(duration);
}

// A string argument as the script engine hands it over (see ScriptString.h).
std::string CopyScriptString(const void* raw)
{
    return std::string(CScriptStrings::View(raw));
}

template <class T>
using ArgumentValue = std::conditional_t<std::is_same_v<T, const std::string&>, std::string, T>;

// Reads argument I of a generic call as the C++ parameter type T.
template <class T>
ArgumentValue<T> Argument(asIScriptGeneric* generic, asUINT index)
{
    if constexpr (std::is_same_v<T, const std::string&>)
        return CopyScriptString(generic->GetArgAddress(index));
    else if constexpr (std::is_same_v<T, int>)
        return static_cast<int>(generic->GetArgDWord(index));
    else
        return generic->GetArgFloat(index);
}

// One generic-convention entry per script method: the arguments are read
// through the generic interface (see CopyScriptString) and the reader's
// method is called with them.
// What one call adds to the run's budget besides its strings: a key or a
// list entry, or a whole object (animation data, object data, module).
constexpr size_t kEntryBytes = 64;
constexpr size_t kObjectBytes = 2048;

template <class T>
size_t SizeOf(const T& value)
{
    if constexpr (std::is_same_v<T, std::string>)
        return value.size();
    else
        return 0;
}

// Every call is first charged to the run's budget; once it is spent the
// script stops with an exception instead of growing the registry further.
template <auto Method, size_t Weight = kEntryBytes>
struct Thunk;

template <class... Args, void (CResourceReader::*Method)(Args...), size_t Weight>
struct Thunk<Method, Weight> {
    static void Call(asIScriptGeneric* generic)
    {
        auto* reader = static_cast<CResourceReader*>(generic->GetObject());
        Invoke(reader, generic, std::index_sequence_for<Args...>());
    }

    template <size_t... I>
    static void Invoke(CResourceReader* reader, asIScriptGeneric* generic, std::index_sequence<I...>)
    {
        std::tuple<ArgumentValue<Args>...> values{Argument<Args>(generic, static_cast<asUINT>(I))...};
        const size_t bytes = (Weight + ... + SizeOf(std::get<I>(values)));
        if (!reader->Charge(bytes)) {
            if (asIScriptContext* context = asGetActiveContext())
                context->SetException("the description script's resource budget is spent");
            return;
        }
        (reader->*Method)(std::get<I>(values)...);
    }
};

// Texts joined with a separator that cannot occur in them, hashed.
class TextHash {
public:
    void Add(std::string_view text)
    {
        m_text.append(text);
        m_text.push_back('\0');
    }
    void Add(long long value) { Add(std::to_string(value)); }
    void Add(const asIScriptFunction* function)
    {
        Add(function ? function->GetDeclaration(true, true, true) : "");
    }
    uint64_t Value() const { return CByteCodeFile::HashScript(m_text); }

private:
    std::string m_text;
};

// The script library as built: byte code of another version, or of the
// same version built with other options, is not read.
uint64_t LibraryHash()
{
    TextHash hash;
    hash.Add(ANGELSCRIPT_VERSION);
    hash.Add(asGetLibraryVersion());
    hash.Add(asGetLibraryOptions());
    hash.Add(static_cast<long long>(sizeof(void*)));
    return hash.Value();
}

// Everything the application registered with the engine: byte code refers
// to registered types and functions by their place, so byte code made
// against another registration would call the wrong ones.
uint64_t InterfaceHash(const asIScriptEngine* engine)
{
    TextHash hash;
    for (asUINT t = 0; t < engine->GetObjectTypeCount(); ++t) {
        const asITypeInfo* type = engine->GetObjectTypeByIndex(t);
        hash.Add(type->GetNamespace());
        hash.Add(type->GetName());
        hash.Add(static_cast<long long>(type->GetFlags()));
        hash.Add(static_cast<long long>(type->GetSize()));
        for (asUINT i = 0; i < type->GetBehaviourCount(); ++i) {
            asEBehaviours kind{};
            const asIScriptFunction* function = type->GetBehaviourByIndex(i, &kind);
            hash.Add(static_cast<long long>(kind));
            hash.Add(function);
        }
        for (asUINT i = 0; i < type->GetFactoryCount(); ++i)
            hash.Add(type->GetFactoryByIndex(i));
        for (asUINT i = 0; i < type->GetMethodCount(); ++i)
            hash.Add(type->GetMethodByIndex(i));
        for (asUINT i = 0; i < type->GetPropertyCount(); ++i)
            hash.Add(type->GetPropertyDeclaration(i, true));
    }
    for (asUINT i = 0; i < engine->GetGlobalFunctionCount(); ++i)
        hash.Add(engine->GetGlobalFunctionByIndex(i));
    for (asUINT i = 0; i < engine->GetGlobalPropertyCount(); ++i) {
        const char* name = nullptr;
        const char* nameSpace = nullptr;
        int typeId = 0;
        engine->GetGlobalPropertyByIndex(i, &name, &nameSpace, &typeId);
        hash.Add(nameSpace ? nameSpace : "");
        hash.Add(name ? name : "");
        hash.Add(engine->GetTypeDeclaration(typeId, true));
    }
    for (asUINT e = 0; e < engine->GetEnumCount(); ++e) {
        const asITypeInfo* type = engine->GetEnumByIndex(e);
        hash.Add(type->GetName());
        for (asUINT i = 0; i < type->GetEnumValueCount(); ++i) {
            int value = 0;
            hash.Add(type->GetEnumValueByIndex(i, &value));
            hash.Add(value);
        }
    }
    for (asUINT i = 0; i < engine->GetFuncdefCount(); ++i)
        hash.Add(engine->GetFuncdefByIndex(i)->GetFuncdefSignature());
    return hash.Value();
}

}  // namespace

CResourceReader::CResourceReader(CResource* registry) : m_registry(registry)
{
    m_engine = asCreateScriptEngine(ANGELSCRIPT_VERSION);
    if (!m_engine) {
        Log("CResourceReader: the script engine could not be created");
    } else {
        // Global variables are initialised by FillResource, under the same
        // statement budget as the script's run: an initialiser that never
        // ends would otherwise hang the build or the byte-code load.
        m_engine->SetEngineProperty(asEP_INIT_GLOBAL_VARS_AFTER_BUILD, false);
        // Recursion ends with a stack-overflow exception instead of growing
        // the context's stack without bound (each call runs few statements,
        // so the statement budget alone trips far too late).
        m_engine->SetEngineProperty(asEP_MAX_CALL_STACK_SIZE, kMaxCallDepth);
        m_engine->SetEngineProperty(asEP_MAX_STACK_SIZE, kMaxStackBytes);
    }
    if (m_registry)
        m_textures = m_registry->GetTextureSink();
}

CResourceReader::~CResourceReader()
{
    ClearLoadingMark();
    if (m_engine)
        m_engine->ShutDownAndRelease();
}

void CResourceReader::Log(const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    // The compile tool runs without an engine: no engine is made for it.
    if (m_registry)
        EngineLogV(format, args);
    else
        LogLineV(format, args);
    va_end(args);
}

void CResourceReader::MessageCallback(const asSMessageInfo* message)
{
    const char* kind = message->type == asMSGTYPE_ERROR ? "ERR " : message->type == asMSGTYPE_WARNING ? "WARN" : "INFO";
    Log("%s (%d, %d) : %s : %s", message->section ? message->section : "", message->row, message->col, kind,
        message->message ? message->message : "");
}

void CResourceReader::LineCallback(asIScriptContext* context)
{
    if (++m_lineBudget > kLineBudget)
        context->Abort();
}

bool CResourceReader::RegisterInterface()
{
    if (!m_engine)
        return false;
    if (m_registered)
        return true;
    // The script's strings are counted against their limits as they grow.
    if (!m_strings.Register(m_engine)) {
        Log("CResourceReader: the string type cannot be registered");
        return false;
    }
    m_engine->SetMessageCallback(asMETHOD(CResourceReader, MessageCallback), this, asCALL_THISCALL);

    using R = CResourceReader;
    // The functions of kResourceScriptMethods, in its order.
    const asSFuncPtr functions[] = {
        asFUNCTION(Thunk<&R::AddFont>::Call),
        asFUNCTION(Thunk<&R::AddEngSpriteInfo>::Call),
        asFUNCTION(Thunk<&R::AddNamedPart>::Call),
        asFUNCTION(Thunk<&R::AddSoundInfo>::Call),
        asFUNCTION(Thunk<&R::AddSubstAnimation>::Call),
        asFUNCTION(Thunk<&R::AddTextFile>::Call),
        asFUNCTION(Thunk<&R::AddTextInfo>::Call),
        asFUNCTION((Thunk<&R::AddTexture, kObjectBytes>::Call)),
        asFUNCTION((Thunk<&R::CreateAnimationData, kObjectBytes>::Call)),
        asFUNCTION((Thunk<&R::CreateClippingObjectData, kObjectBytes>::Call)),
        asFUNCTION((Thunk<&R::CreateModule, kObjectBytes>::Call)),
        asFUNCTION((Thunk<&R::CreateParticleSystem, kObjectBytes>::Call)),
        asFUNCTION((Thunk<&R::CreateSoundObjectData, kObjectBytes>::Call)),
        asFUNCTION((Thunk<&R::CreateSpriteObjectData, kObjectBytes>::Call)),
        asFUNCTION((Thunk<&R::CreateTextSpriteObjectData, kObjectBytes>::Call)),
        asFUNCTION(Thunk<&R::AddActionSound>::Call),
        asFUNCTION(Thunk<&R::AddColor>::Call),
        asFUNCTION(Thunk<&R::AddBlendMode>::Call),
        asFUNCTION(Thunk<&R::AddCommandSubstAnimation>::Call),
        asFUNCTION(Thunk<&R::AddFlip>::Call),
        asFUNCTION(Thunk<&R::AddHotspot>::Call),
        asFUNCTION(Thunk<&R::AddSpriteIDResource>::Call),
        asFUNCTION(Thunk<&R::AddTextSpriteIDResource>::Call),
        asFUNCTION(Thunk<&R::AddSndIDResource>::Call),
        asFUNCTION(Thunk<&R::AddLayer>::Call),
        asFUNCTION(Thunk<&R::AddOffset>::Call),
        asFUNCTION(Thunk<&R::AddOpaque>::Call),
        asFUNCTION(Thunk<&R::AddParamSound>::Call),
        asFUNCTION(Thunk<&R::AddParticleCommand>::Call),
        asFUNCTION(Thunk<&R::AddParticleID>::Call),
        asFUNCTION(Thunk<&R::AddParticleIDSprite>::Call),
        asFUNCTION(Thunk<&R::AddRotate>::Call),
        asFUNCTION(Thunk<&R::AddSkew>::Call),
        asFUNCTION(Thunk<&R::AddZoom>::Call),
        asFUNCTION(Thunk<&R::AddParamModifier>::Call),
    };
    static_assert(std::size(functions) == kResourceScriptMethods.size());

    bool ok = m_engine->RegisterObjectType(kResourceScriptType, 0, asOBJ_REF) >= 0;
    ok = m_engine->RegisterObjectBehaviour(kResourceScriptType, asBEHAVE_ADDREF, "void f()", asMETHOD(R, ScriptAddRef),
                                           asCALL_THISCALL) >= 0 && ok;
    ok = m_engine->RegisterObjectBehaviour(kResourceScriptType, asBEHAVE_RELEASE, "void f()",
                                           asMETHOD(R, ScriptRelease), asCALL_THISCALL) >= 0 && ok;
    for (size_t i = 0; i < kResourceScriptMethods.size(); ++i) {
        if (m_engine->RegisterObjectMethod(kResourceScriptType, kResourceScriptMethods[i], functions[i],
                                           asCALL_GENERIC) < 0) {
            Log("CResourceReader: cannot register %s", kResourceScriptMethods[i]);
            ok = false;
        }
    }
    m_registered = ok;
    if (ok)
        m_interfaceHash = InterfaceHash(m_engine);
    return ok;
}

bool CResourceReader::PlaceMark(const std::filesystem::path& mark, const std::string& content)
{
    // A small file in the private cache folder; what matters is only that
    // it exists should the process die, so it needs no flush to the disk.
    const int fd = ::open(mark.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written =
        content.empty() || ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
    ::close(fd);
    return written;
}

namespace {

// The digest the build recorded, or the one a test set; never destroyed, as
// readers may load until the process ends.
struct InstalledDigest {
    std::mutex mutex;
#ifdef PPP_INSTALLED_BYTE_CODE_SHA256
    std::string digest = PPP_INSTALLED_BYTE_CODE_SHA256;
#else
    std::string digest;
#endif
};

InstalledDigest& TheInstalledDigest()
{
    static TNeverDestroyed<InstalledDigest> installed;
    return *installed;
}

}  // namespace

std::string CResourceReader::GetInstalledByteCodeDigest()
{
    InstalledDigest& installed = TheInstalledDigest();
    const std::lock_guard<std::mutex> lock(installed.mutex);
    return installed.digest;
}

void CResourceReader::SetInstalledByteCodeDigest(std::string digest)
{
    InstalledDigest& installed = TheInstalledDigest();
    const std::lock_guard<std::mutex> lock(installed.mutex);
    installed.digest = std::move(digest);
}

bool CResourceReader::LoadInstalled(std::span<const uint8_t> file, uint64_t scriptHash, bool haveScript,
                                    const char*& refused)
{
    refused = nullptr;
    // Only the very file this build installed reaches the script library:
    // its loader trusts its input, and a file whose header was made to
    // match (another build's, or a forgery) could stop the process inside
    // it.
    const std::string expected = GetInstalledByteCodeDigest();
    if (expected.empty() || Sha256Hex(Sha256(file)) != expected) {
        Log("CResourceReader: %s is not the byte code this game was built with; it is not loaded", kByteCodeName);
        refused = "it is not the byte code this game was installed with, and there is no script to use instead";
        return false;
    }

    // The script library's loader trusts its input, and the installed byte
    // code passes the header's checks whenever whoever wrote it made them
    // match: a forged or damaged file could abort the process inside the
    // library at every start. So it is loaded under a mark in the user's
    // cache folder that names the file by its hash, removed once its module
    // has run; a start that finds the mark for the same file knows the last
    // one died on it and does not load it again.
    const std::filesystem::path cached = GetByteCodePath();
    const std::string hash = std::to_string(CByteCodeFile::HashScript(
        std::string_view(reinterpret_cast<const char*>(file.data()), file.size())));
    std::filesystem::path mark;
    if (!cached.empty()) {
        mark = SiblingWithSuffix(cached, kInstalledLoadingSuffix);
        std::error_code error;
        const std::filesystem::file_status status = std::filesystem::symlink_status(mark, error);
        if (std::filesystem::is_regular_file(status)) {
            std::string held;
            if (std::ifstream in(mark, std::ios::binary); in)
                std::getline(in, held);
            if (held == hash) {
                Log("CResourceReader: the last start stopped while it loaded the installed byte code %s; it is not "
                    "loaded again",
                    kByteCodeName);
                refused = "it stopped the game's last start, and there is no script to use instead";
                return false;
            }
            std::filesystem::remove(mark, error);
        } else if (std::filesystem::exists(status)) {
            // Not a mark this game makes: it goes.
            std::filesystem::remove_all(mark, error);
        }
        if (!PlaceMark(mark, hash)) {
            std::filesystem::remove(mark, error);
            mark.clear();
        }
    }
    if (mark.empty() && haveScript) {
        // Without the mark a file that kills the library could not be told
        // after the crash: the script is compiled instead.
        Log("CResourceReader: %s cannot be marked as being loaded; the script is compiled", kByteCodeName);
        return false;
    }
    if (!LoadGuarded(file, scriptHash, haveScript, kByteCodeName)) {
        if (!mark.empty()) {
            std::error_code error;
            std::filesystem::remove(mark, error);
        }
        return false;
    }
    m_loadingMark = mark;
    return true;
}

void CResourceReader::ClearLoadingMark()
{
    // The cached byte code loaded and ran (or the reader ends without a
    // crash): it is not what stops a start.
    if (m_loadingMark.empty())
        return;
    std::error_code error;
    std::filesystem::remove(m_loadingMark, error);
    m_loadingMark.clear();
}

bool CResourceReader::Charge(size_t bytes)
{
    if (m_entries >= kMaxEntries || bytes > kMaxBytes - m_bytes) {
        if (m_entries != SIZE_MAX)
            Log("CResourceReader: the description script made more than %zu entries or %zu bytes; it is stopped",
                kMaxEntries, kMaxBytes);
        m_entries = SIZE_MAX;  // spent: logged once
        return false;
    }
    ++m_entries;
    m_bytes += bytes;
    return true;
}

CByteCodeFile::Stamp CResourceReader::GetStamp(uint64_t scriptHash) const
{
    CByteCodeFile::Stamp stamp;
    stamp.script = scriptHash;
    stamp.library = LibraryHash();
    stamp.interface = m_interfaceHash;
    return stamp;
}

std::filesystem::path CResourceReader::GetByteCodePath() const
{
    if (!m_byteCodePath.empty())
        return m_byteCodePath;
    const std::optional<std::filesystem::path> cache = OpenCacheFolder();
    return cache ? *cache / "effects.bs" : std::filesystem::path();
}

bool CResourceReader::BuildModule(std::string_view text)
{
    // The library's compiler recurses with the script's nesting: a script
    // nested deeper than any description needs is refused before it can
    // exhaust the stack.
    const ScriptNesting nesting = MeasureScriptNesting(text);
    if (nesting.depth > kMaxNesting || nesting.conditionals > kMaxConditionals) {
        Log("CResourceReader: the description script nests too deeply (%zu levels, %zu conditionals in one "
            "statement; at most %zu and %zu)",
            nesting.depth, nesting.conditionals, kMaxNesting, kMaxConditionals);
        m_failure = "the script nests too deeply";
        return false;
    }
    asIScriptModule* module = m_engine->GetModule(kModuleName, asGM_ALWAYS_CREATE);
    if (!module)
        return false;
    // The library reads a section of length 0 up to a terminating zero: an
    // empty script is handed over as an empty string, never as its block.
    const char* code = text.empty() ? "" : text.data();
    if (module->AddScriptSection(kModuleName, code, text.size(), 0) < 0 || module->Build() < 0) {
        Log("CResourceReader: the description script does not build");
        m_failure = "the script does not compile";
        m_engine->DiscardModule(kModuleName);
        return false;
    }
    return true;
}

std::optional<std::vector<uint8_t>> CResourceReader::SaveModule(uint64_t scriptHash)
{
    asIScriptModule* module = m_engine->GetModule(kModuleName, asGM_ONLY_IF_EXISTS);
    if (!module)
        return std::nullopt;
    CBinaryStreamCompilerHelp out;
    if (module->SaveByteCode(&out) < 0 || out.Output().empty()) {
        Log("CResourceReader: the byte code could not be saved");
        return std::nullopt;
    }
    return CByteCodeFile::Wrap(out.Output(), GetStamp(scriptHash));
}

bool CResourceReader::LoadModule(std::span<const uint8_t> payload)
{
    asIScriptModule* module = m_engine->GetModule(kModuleName, asGM_ALWAYS_CREATE);
    if (!module)
        return false;
    CBinaryStreamHelp in(payload);
    if (module->LoadByteCode(&in) < 0) {
        m_engine->DiscardModule(kModuleName);
        return false;
    }
    return true;
}

bool CResourceReader::LoadGuarded(std::span<const uint8_t> file, uint64_t scriptHash, bool checkScript,
                                  const char* what)
{
    const CByteCodeFile::Result unwrapped = CByteCodeFile::Unwrap(file, GetStamp(scriptHash), checkScript);
    if (!unwrapped) {
        Log("CResourceReader: %s refused (%s)", what, unwrapped.error);
        return false;
    }
    if (!LoadModule(unwrapped.payload)) {
        Log("CResourceReader: %s does not load", what);
        return false;
    }
    return true;
}

bool CResourceReader::LoadByteCodeFile(std::span<const uint8_t> file)
{
    if (!RegisterInterface())
        return false;
    const CByteCodeFile::Result unwrapped = CByteCodeFile::Unwrap(file, GetStamp(0), false);
    return unwrapped && LoadModule(unwrapped.payload);
}

FileReadResult CResourceReader::ReadCachedByteCode(const std::filesystem::path& path,
                                                   const CByteCodeFile::Stamp& expected) const
{
    // Opened once, without following a link and without blocking (a FIFO
    // in its place), and read only when it may be the game's own: a
    // regular file of this user that no one else may write, of a size the
    // cap allows, whose header matches this script, library and
    // interface. Only then is the rest read and its checksum checked.
    FileReadResult result;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        result.status = errno == ENOENT ? FileReadStatus::Missing : FileReadStatus::Failed;
        return result;
    }
    const auto refuse = [&](const char* why) {
        Log("CResourceReader: %s refused (%s)", path.c_str(), why);
        ::close(fd);
        result.status = FileReadStatus::Failed;
        return std::move(result);
    };
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return refuse("not a regular file");
    if (st.st_uid != ::geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return refuse("another user owns it or may write it");
    const auto size = static_cast<uint64_t>(st.st_size);
    if (size < CByteCodeFile::kHeaderSize || size > kMaxByteCodeSize)
        return refuse("its size is not that of byte code the game makes");
    // The header first; the whole file's memory only once it checks out.
    std::vector<uint8_t> bytes(CByteCodeFile::kHeaderSize);
    size_t done = 0;
    auto readUpTo = [&](size_t end) {
        while (done < end) {
            const ssize_t got = ::read(fd, bytes.data() + done, end - done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            done += static_cast<size_t>(got);
        }
        return true;
    };
    if (!readUpTo(CByteCodeFile::kHeaderSize))
        return refuse("its header cannot be read");
    if (const char* why = CByteCodeFile::CheckHeader(std::span(bytes).first(CByteCodeFile::kHeaderSize), size,
                                                     expected, true))
        return refuse(why);
    bytes.resize(static_cast<size_t>(size));
    if (!readUpTo(bytes.size()))
        return refuse("it cannot be read whole");
    ::close(fd);
    result.status = FileReadStatus::Ok;
    result.bytes = std::move(bytes);
    return result;
}

bool CResourceReader::Load()
{
    m_loadSource = ESource::None;
    m_failure.clear();
    m_failureFile = kScriptName;
    if (!RegisterInterface()) {
        m_failure = "the script engine cannot be set up";
        return false;
    }

    CBlobReader script;
    // The script may hold any byte; one beyond the cap is refused while the
    // engine reads it, before more than the cap is held. It is hashed and,
    // when needed, built straight from the loaded block.
    bool scriptTooLarge = false;
    const bool haveScript = script.OpenAtMost(kScriptName, kMaxScriptSize, &scriptTooLarge);
    const bool scriptLoaded = haveScript || scriptTooLarge;
    if (scriptTooLarge)
        Log("CResourceReader: %s is more than the %zu bytes a description needs; it is not compiled", kScriptName,
            kMaxScriptSize);
    const std::string_view text =
        haveScript ? std::string_view(reinterpret_cast<const char*>(script.Bytes().data()), script.Bytes().size())
                   : std::string_view();
    const uint64_t hash = CByteCodeFile::HashScript(text);

    // Byte code installed with the game is part of the install, as the
    // script is; without a script it is all there is.
    const char* installedRefused = nullptr;
    {
        CBlobReader byteCode;
        if (byteCode.Open(kByteCodeName) && LoadInstalled(byteCode.Bytes(), hash, haveScript, installedRefused)) {
            m_loadSource = ESource::ByteCode;
            return true;
        }
    }
    if (!haveScript && installedRefused) {
        m_failure = installedRefused;
        m_failureFile = kByteCodeName;
        return false;
    }
    if (!haveScript) {
        Log("CResourceReader: no usable %s", kScriptName);
        m_failure = scriptLoaded ? "the script is too large" : "the script is missing";
        return false;
    }

    // The game's own byte code of this very script, from the user's cache.
    // The script library's loader trusts its input: byte code whose header
    // checks out but whose payload is bad can abort the process inside the
    // library, at every start. So the cache is marked as being loaded until
    // its module has run; a start that finds the mark left over knows that
    // the last one died on it, throws the cache away and compiles.
    const std::filesystem::path cached = GetByteCodePath();
    if (!cached.empty()) {
        const std::filesystem::path mark = SiblingWithSuffix(cached, kLoadingSuffix);
        std::error_code error;
        const std::filesystem::file_status markStatus = std::filesystem::symlink_status(mark, error);
        if (std::filesystem::exists(markStatus) && !std::filesystem::is_regular_file(markStatus)) {
            // Not a mark this game makes (a folder, say): it would stand for
            // ever and make every start compile. It goes, with the cache.
            Log("CResourceReader: %s is not a file; it is removed and the script compiled", mark.c_str());
            std::filesystem::remove(cached, error);
            std::filesystem::remove_all(mark, error);
        } else if (std::filesystem::exists(markStatus)) {
            Log("CResourceReader: the last start stopped while it loaded the cached byte code %s; it is thrown "
                "away and the script compiled",
                cached.c_str());
            std::filesystem::remove(cached, error);
            std::filesystem::remove(mark, error);
        } else if (FileReadResult file = ReadCachedByteCode(cached, GetStamp(hash)); file) {
            if (!PlaceMark(mark)) {
                // Without the mark a bad cache could not be told apart from
                // a good one after a crash: the script is compiled instead.
                Log("CResourceReader: %s cannot be marked as being loaded; the script is compiled", cached.c_str());
            } else if (LoadGuarded(file.bytes, hash, true, cached.c_str())) {
                m_loadSource = ESource::CachedByteCode;
                m_loadingMark = mark;
                return true;
            } else {
                std::filesystem::remove(mark, error);
            }
        }
    }

    if (!BuildModule(text))
        return false;
    m_loadSource = ESource::Compiled;

    // Only byte code of a successful build is written, and atomically.
    if (cached.empty())
        return true;
    if (auto bytes = SaveModule(hash)) {
        if (!AtomicReplaceFile(cached, *bytes))
            Log("CResourceReader: byte code not written to %s", cached.c_str());
    }
    return true;
}

bool CResourceReader::FillResource()
{
    if (!m_engine)
        return false;
    asIScriptModule* module = m_engine->GetModule(kModuleName, asGM_ONLY_IF_EXISTS);
    asIScriptFunction* function = module ? module->GetFunctionByDecl("void FillResource(CResourceReader@)") : nullptr;
    m_failure.clear();
    if (!function) {
        Log("CResourceReader: the script has no FillResource");
        m_failure = "the script has no FillResource";
        return false;
    }
    asIScriptContext* context = m_engine->CreateContext();
    if (!context) {
        m_failure = "the script cannot be run";
        return false;
    }
    m_lineBudget = 0;
    m_entries = 0;
    m_bytes = 0;
    context->SetLineCallback(asMETHOD(CResourceReader, LineCallback), this, asCALL_THISCALL);
    bool ok = module->ResetGlobalVars(context) >= 0;
    if (!ok) {
        Log("CResourceReader: the script's global variables could not be initialised");
        m_failure = "the script's global variables cannot be set";
    }
    ok = ok && context->Prepare(function) >= 0 && context->SetArgObject(0, this) >= 0;
    if (ok) {
        const int result = context->Execute();
        ok = result == asEXECUTION_FINISHED;
        if (result == asEXECUTION_EXCEPTION) {
            const char* exception = context->GetExceptionString();
            Log("CResourceReader: script exception: %s", exception ? exception : "");
            m_failure = std::string("the script stopped: ") + (exception ? exception : "an exception");
        } else if (!ok) {
            Log("CResourceReader: FillResource did not finish");
            m_failure = "the script did not finish";
        }
    } else if (m_failure.empty()) {
        m_failure = "the script cannot be run";
    }
    context->Release();
    ClearCurrentObjects();
    // The script has done its one run. Discarding the module frees its
    // global variables, so a handle to this reader kept in one of them
    // cannot keep the reader (and its script engine) alive for ever.
    m_engine->DiscardModule(kModuleName);
    ClearLoadingMark();
    return ok;
}

bool CResourceReader::Compile(const std::string& source, const std::string& destination)
{
    // A regular file only, read without blocking (a FIFO named as the
    // source would wait for ever) and within the size cap. The file's own
    // bytes identify the script: the game hashes the file as it loads it,
    // so byte code made here carries the hash of the same bytes whatever
    // the file's line ends.
    FileReadResult read = ReadWholeFile(source, kMaxScriptSize);
    if (read.status == FileReadStatus::TooLarge) {
        std::cout << "ERROR source file " << source << " is too large " << std::endl;
        return false;
    }
    if (!read) {
        std::cout << "ERROR can't open source file " << source << " for read " << std::endl;
        return false;
    }
    // Writing over the source would replace the script with its byte code.
    std::error_code error;
    if (std::filesystem::equivalent(source, destination, error)) {
        std::cout << "ERROR destination file " << destination << " is the source file " << std::endl;
        return false;
    }
    const std::string file(read.bytes.begin(), read.bytes.end());
    // The script is built from the file's lines, each ended with "\n" (a
    // carriage return before a line end is dropped, as a text read would).
    std::string text;
    text.reserve(file.size() + 1);
    size_t start = 0;
    while (start < file.size()) {
        size_t end = file.find('\n', start);
        if (end == std::string::npos)
            end = file.size();
        size_t lineEnd = end;
        if (lineEnd > start && end < file.size() && file[lineEnd - 1] == '\r')
            --lineEnd;
        text.append(file, start, lineEnd - start);
        text += '\n';
        start = end + 1;
    }

    THolder<CResourceReader> reader(new CResourceReader(nullptr));
    if (!reader->RegisterInterface() || !reader->BuildModule(text)) {
        std::cout << "ERROR " << source << " does not compile " << std::endl;
        return false;
    }
    auto bytes = reader->SaveModule(CByteCodeFile::HashScript(file));
    if (!bytes) {
        std::cout << "ERROR " << source << " gives no byte code " << std::endl;
        return false;
    }
    // A file the user makes with a tool: its rights follow the umask, as
    // any other tool's output does.
    if (!AtomicReplaceFile(destination, *bytes, nullptr, nullptr, 0666)) {
        std::cout << "ERROR can't open destination file " << destination << " for write " << std::endl;
        return false;
    }
    return true;
}

void CResourceReader::ClearCurrentObjects()
{
    m_drawable = nullptr;
    m_sound = nullptr;
    m_particle = nullptr;
    m_clipping = nullptr;
}

// ---- Registry entries ------------------------------------------------------

void CResourceReader::AddFont(const std::string& name)
{
    if (m_registry)
        m_registry->AddFont(name);
}

void CResourceReader::AddEngSpriteInfo(const std::string& name, int texture, float x, float y, float width,
                                       float height)
{
    if (m_registry)
        m_registry->AddImage(THolder<CEngSpriteInfo>(new CEngSpriteInfo(name, texture, x, y, width, height)));
}

void CResourceReader::AddSoundInfo(const std::string& name)
{
    if (m_registry)
        m_registry->AddSoundName(name);
}

void CResourceReader::AddTextFile(const std::string&) {}

void CResourceReader::AddTextInfo(const std::string& name, int font, int charSpacing, int lineSpacing, int align,
                                  int textLine)
{
    if (m_registry)
        m_registry->AddTextDescription(
            THolder<ITextDescrition>(new CTextDescription(font, charSpacing, lineSpacing, align, name, textLine)));
}

void CResourceReader::AddTexture(const std::string& name)
{
    if (!m_textures)
        return;
    m_textures->AddTexture(name, "Texture\\" + std::to_string(m_textures->GetTextureCount()));
}

// ---- Modules, animation data, object data --------------------------------

void CResourceReader::CreateModule(const std::string& name)
{
    // The keys that follow belong to the new module: none may reach an
    // object of the module described before.
    ClearCurrentObjects();
    m_module = name;
    if (m_registry)
        m_registry->CreateModule(name);
    m_animation = nullptr;
}

void CResourceReader::CreateAnimationData(const std::string& name)
{
    ClearCurrentObjects();
    m_animation = nullptr;
    CAnimationDataMap* module = m_registry ? m_registry->FindModule(m_module) : nullptr;
    if (!module) {
        Log("CResourceReader: animation data \"%s\" outside a module", name.c_str());
        return;
    }
    auto* data = new CAnimationData(name);
    module->Set(name, THolder<IAnimationData>(data));
    m_animation = data;
}

void CResourceReader::AddNamedPart(const std::string& name, int start, int end, int repeat)
{
    if (m_animation)
        m_animation->AddNamedPart(
            THolder<INamedPart>(new CNamedPart(static_cast<float>(start), static_cast<float>(end), repeat, name)));
}

void CResourceReader::CreateClippingObjectData(const std::string&)
{
    ClearCurrentObjects();
    if (!m_animation)
        return;
    auto* data = new CClippingObjectData();
    m_animation->AddObjectData(THolder<IObjectData>(data));
    m_clipping = data;
}

void CResourceReader::CreateParticleSystem(const std::string&)
{
    ClearCurrentObjects();
    if (!m_animation)
        return;
    auto* data = new CParticleObjectData();
    m_animation->AddObjectData(THolder<IObjectData>(data));
    m_particle = data;
}

void CResourceReader::CreateSoundObjectData(const std::string& name)
{
    ClearCurrentObjects();
    if (!m_animation)
        return;
    auto* data = new CSoundObjectData(name);
    m_animation->AddObjectData(THolder<IObjectData>(data));
    m_sound = data;
}

void CResourceReader::CreateSpriteObjectData(const std::string& name)
{
    ClearCurrentObjects();
    if (!m_animation)
        return;
    auto* data = new CSpriteObjectData(name);
    m_animation->AddObjectData(THolder<IObjectData>(data));
    m_drawable = data;
}

void CResourceReader::CreateTextSpriteObjectData(const std::string& name)
{
    ClearCurrentObjects();
    if (!m_animation)
        return;
    auto* data = new CTextSpriteObjectData(name);
    m_animation->AddObjectData(THolder<IObjectData>(data));
    m_drawable = data;
}

void CResourceReader::AddSubstAnimation(const std::string& module, const std::string& animation)
{
    if (m_drawable)
        m_drawable->m_substitutions.emplace_back(new CSubstAnimationDescription(module, animation));
}

void CResourceReader::AddCommandSubstAnimation(const std::string& name, int time)
{
    if (m_drawable)
        m_drawable->m_commandSubst->Get().push_back({static_cast<float>(time), name});
}

// ---- Keys --------------------------------------------------------------------

void CResourceReader::AddActionSound(int value, int duration)
{
    if (m_sound)
        m_sound->m_actionSound->Get().push_back({value, 0, Duration(duration)});
}

void CResourceReader::AddColor(int alpha, int red, int green, int blue, int mode, int duration)
{
    if (!m_drawable)
        return;
    // Packed as the script's integers give it; unsigned so that values out of
    // 0..255 wrap instead of overflowing.
    const uint32_t argb = static_cast<uint32_t>(alpha) * 0x1000000u + static_cast<uint32_t>(red) * 0x10000u +
                          static_cast<uint32_t>(green) * 0x100u + static_cast<uint32_t>(blue);
    CompactAndAppend<Param::Color>(*m_drawable->m_color, ColorKey{engColor(argb), mode, Duration(duration)});
}

void CResourceReader::AddBlendMode(int value, int duration)
{
    const BlendKey key{value, 0, Duration(duration)};
    if (m_drawable)
        CompactAndAppend<Param::Blend>(*m_drawable->m_blend, key);
    else if (m_particle)
        CompactAndAppend<Param::Blend>(*m_particle->m_blend, key);
}

void CResourceReader::AddFlip(int value, int duration)
{
    if (m_drawable)
        m_drawable->m_flip->Get().push_back({value, 0, Duration(duration)});
}

void CResourceReader::AddHotspot(int x, int y, int mode, int duration)
{
    const HotspotKey key{{static_cast<float>(x), static_cast<float>(y)}, mode, Duration(duration)};
    if (m_drawable)
        m_drawable->m_hotspot->Get().push_back(key);
    else if (m_clipping)
        m_clipping->m_hotspot->Get().push_back(key);
}

void CResourceReader::AddSpriteIDResource(int image, int duration)
{
    if (!m_drawable)
        return;
    m_drawable->m_idResource->Get().push_back({image, 0, Duration(duration)});
    if (image < 0 || !m_registry || !m_textures)
        return;
    const auto& images = m_registry->Images();
    if (static_cast<size_t>(image) < images.size())
        m_textures->AddToGroup(m_module, images[static_cast<size_t>(image)]->textureIndex);
}

void CResourceReader::AddTextSpriteIDResource(int text, int duration)
{
    if (m_drawable)
        m_drawable->m_idResource->Get().push_back({text, 0, Duration(duration)});
}

void CResourceReader::AddSndIDResource(int sound, int duration)
{
    if (m_sound)
        m_sound->m_idResource->Get().push_back({sound, 0, Duration(duration)});
}

void CResourceReader::AddLayer(int layer, int duration)
{
    const LayerKey key{layer, 0, Duration(duration)};
    if (m_drawable)
        m_drawable->m_layer->Get().push_back(key);
    else if (m_particle)
        m_particle->m_layer->Get().push_back(key);
    else if (m_clipping)
        m_clipping->m_layer->Get().push_back(key);
}

void CResourceReader::AddOffset(int x, int y, int mode, int duration)
{
    const OffsetKey key{{static_cast<float>(x), static_cast<float>(y)}, mode, Duration(duration)};
    if (m_drawable)
        CompactAndAppend<Param::Offset>(*m_drawable->m_offset, key);
    else if (m_particle)
        CompactAndAppend<Param::Offset>(*m_particle->m_offset, key);
    else if (m_clipping)
        CompactAndAppend<Param::Offset>(*m_clipping->m_offset, key);
}

void CResourceReader::AddOpaque(int opacity, int mode, int duration)
{
    const OpaqueKey key{static_cast<float>(opacity / 255.0), mode, Duration(duration)};
    if (m_drawable)
        CompactAndAppend<Param::Opaque>(*m_drawable->m_opaque, key);
    else if (m_particle)
        CompactAndAppend<Param::Opaque>(*m_particle->m_opaque, key);
    else
        Log("Warning: CResourceReader::AddOpaque");
}

void CResourceReader::AddParamSound(int a, int b, int duration)
{
    if (m_sound)
        m_sound->m_paramSound->Get().push_back({{a, b}, 0, Duration(duration)});
}

void CResourceReader::AddParticleCommand(int command, int duration)
{
    if (m_particle)
        m_particle->m_command->Get().push_back({command, 0, Duration(duration)});
}

void CResourceReader::AddParticleID(int particle, int duration)
{
    if (m_particle)
        m_particle->m_idResource->Get().push_back({particle, 0, Duration(duration)});
}

void CResourceReader::AddParticleIDSprite(int sprite, int duration)
{
    if (m_particle)
        m_particle->m_sprite->Get().push_back({sprite, 0, Duration(duration)});
}

void CResourceReader::AddRotate(float degrees, int mode, int duration)
{
    if (!m_drawable)
        return;
    const float radians = static_cast<float>(static_cast<double>(degrees) / 180.0 * 3.1415927410125732);
    CompactAndAppend<Param::Rotate>(*m_drawable->m_rotate, RotateKey{radians, mode, Duration(duration)});
}

void CResourceReader::AddSkew(int, int, int, int) {}

void CResourceReader::AddZoom(int x, int y, int mode, int duration)
{
    const ScaleKey key{{static_cast<float>(x / 100.0), static_cast<float>(y / 100.0)}, mode, Duration(duration)};
    if (m_drawable)
        CompactAndAppend<Param::Scale>(*m_drawable->m_scale, key);
    else if (m_clipping)
        CompactAndAppend<Param::Scale>(*m_clipping->m_scale, key);
}

void CResourceReader::AddParamModifier(int id, int kind, int waves, float minimum, float maximum, float periodMin,
                                       float periodMax)
{
    if (id == 0)
        return;
    double low = minimum;
    double high = maximum;
    if (id == 1) {
        low /= 57.2957763671875;
        high /= 57.2957763671875;
    }
    const CParamModifierData modifier{id, kind, waves, static_cast<float>(low), static_cast<float>(high),
                                      static_cast<float>(static_cast<double>(periodMin) / 1000.0),
                                      static_cast<float>(static_cast<double>(periodMax) / 1000.0)};
    if (m_drawable)
        m_drawable->m_modifiers->Get().push_back(modifier);
    else if (m_particle)
        m_particle->m_modifiers->Get().push_back(modifier);
    else if (m_clipping)
        m_clipping->m_modifiers->Get().push_back(modifier);
}

}  // namespace GF::Eng
