/*
 * Builds and runs an animation description script with AngelScript and keeps only its outline.
 * Read checks the text's size and nesting, then registers the string type and the reader type.
 * Every reader method goes through RecorderCall to Recorder::Call, which charges the call against
 * a budget and then records by method name. A line callback aborts runs that take too many
 * statements. The Recorder's cursors require the script's calls in order: a module, then animation
 * data, then parts or a sprite followed by its substitutions. Any failure logs, empties the
 * outline and keeps the reason.
 */
#include "framework/resources/AnimationOutline.h"

#include <angelscript.h>

#include <cstdint>
#include <cstring>

#include "framework/core/EngineLog.h"
#include "framework/resources/ResourceReader.h"
#include "framework/resources/ResourceScriptMethods.h"
#include "framework/resources/ScriptNesting.h"
#include "framework/resources/ScriptString.h"

namespace GF::Eng {

using namespace AngelScript;

namespace {

constexpr const char* kModuleName = "outline";
// The registry's reader's statement budget: a description runs a few
// hundred thousand statements; one that runs far longer is taken as stuck.
constexpr uint64_t kLineBudget = 200'000'000;
// What one call adds to the run's budget besides its strings (as the
// registry's reader counts it): a key or a whole object.
constexpr size_t kEntryBytes = 64;
constexpr size_t kObjectBytes = 2048;
// Marks a cursor that is not set; no vector in use can reach this position.
constexpr size_t kNone = SIZE_MAX;

// Information messages are dropped; errors and warnings are logged with their row and column.
void MessageCallback(const asSMessageInfo* message, void*)
{
    if (message->type == asMSGTYPE_INFORMATION)
        return;
    EngineLog("Animation outline: (%d, %d) : %s : %s", message->row, message->col,
              message->type == asMSGTYPE_ERROR ? "ERR " : "WARN", message->message ? message->message : "");
}

}  // namespace

struct CAnimationOutlines::Recorder {
    explicit Recorder(CAnimationOutlines& into) : outlines(into) {}

    CAnimationOutlines& outlines;
    // These cursors are indices rather than pointers because later push_backs may move the
    // vectors' elements. The module, animation and child cursors hold, in turn, a position in
    // m_modules, in that module's animations and in that animation's children.
    size_t module = kNone;
    size_t animation = kNone;
    size_t child = kNone;
    uint64_t lines = 0;
    size_t entries = 0;
    size_t bytes = 0;
    bool spent = false;

    AnimationOutline* Animation()
    {
        if (module == kNone || animation == kNone)
            return nullptr;
        return &outlines.m_modules[module].animations[animation];
    }

    static std::string_view Text(asIScriptGeneric* generic, asUINT index)
    {
        return CScriptStrings::View(generic->GetArgAddress(index));
    }
    static int Int(asIScriptGeneric* generic, asUINT index) { return static_cast<int>(generic->GetArgDWord(index)); }

    // Counts one call against the run's budget; false once it is spent.
    bool Charge(size_t weight)
    {
        if (spent)
            return false;
        // Subtracting from kMaxBytes avoids overflowing bytes + weight. Since each accepted call
        // stays within the limit, bytes never exceeds kMaxBytes.
        if (entries >= CResourceReader::kMaxEntries || weight > CResourceReader::kMaxBytes - bytes) {
            EngineLog("Animation outline: the description script made more than %zu entries or %zu bytes; it is "
                      "stopped",
                      CResourceReader::kMaxEntries, CResourceReader::kMaxBytes);
            // The flag latches, so later calls are refused at once without being logged again.
            spent = true;
            return false;
        }
        ++entries;
        bytes += weight;
        return true;
    }

    void Call(asIScriptGeneric* generic)
    {
        const asIScriptFunction* function = generic->GetFunction();
        const std::string_view method = function && function->GetName() ? function->GetName() : "";
        // For example, CreateSpriteObjectData("body") weighs 2048 + 4 = 2052 and
        // AddNamedPart("walk", ...) weighs 64 + 4 = 68. Every object-typed parameter is taken as a
        // script string and its length is added.
        const bool object = method.starts_with("Create") || method == "AddTexture";
        size_t weight = object ? kObjectBytes : kEntryBytes;
        const asUINT count = function ? function->GetParamCount() : 0;
        for (asUINT i = 0; i < count; ++i) {
            int typeId = 0;
            function->GetParam(i, &typeId);
            if ((typeId & asTYPEID_MASK_OBJECT) != 0)
                weight += Text(generic, i).size();
        }
        if (!Charge(weight)) {
            // The exception makes Execute return asEXECUTION_EXCEPTION, so Read fails with this
            // message.
            if (asIScriptContext* context = asGetActiveContext())
                context->SetException("the description script's resource budget is spent");
            return;
        }
        // Methods not named here are still charged but record nothing.
        if (method == "CreateModule")
            CreateModule(std::string(Text(generic, 0)));
        else if (method == "CreateAnimationData")
            CreateAnimation(std::string(Text(generic, 0)));
        else if (method == "AddNamedPart")
            AddPart(generic);
        else if (method == "CreateSpriteObjectData" || method == "CreateTextSpriteObjectData")
            CreateChild(std::string(Text(generic, 0)));
        else if (method == "CreateClippingObjectData" || method == "CreateParticleSystem" ||
                 method == "CreateSoundObjectData")
            child = kNone;
        else if (method == "AddSubstAnimation")
            AddSubstitution(std::string(Text(generic, 0)), std::string(Text(generic, 1)));
    }

    void CreateModule(std::string name)
    {
        std::vector<Module>& modules = outlines.m_modules;
        module = kNone;
        // A module named again becomes the current one again, so names stay unique in m_modules.
        for (size_t i = 0; i < modules.size() && module == kNone; ++i)
            if (modules[i].name == name)
                module = i;
        if (module == kNone) {
            module = modules.size();
            modules.push_back({std::move(name), {}});
        }
        // Parts given after CreateModule but before any CreateAnimationData are dropped, because
        // Animation() returns null.
        animation = kNone;
        child = kNone;
    }

    void CreateAnimation(std::string name)
    {
        child = kNone;
        animation = kNone;
        // The animation cursor stays unset, so the parts and children that follow are ignored.
        if (module == kNone) {
            EngineLog("Animation outline: animation data \"%s\" outside a module", name.c_str());
            return;
        }
        Module& into = outlines.m_modules[module];
        // The fresh outline has no parts or children, so a replacement keeps nothing from the
        // earlier description.
        AnimationOutline fresh;
        fresh.module = into.name;
        fresh.name = name;
        for (size_t i = 0; i < into.animations.size(); ++i) {
            if (into.animations[i].name == name) {
                // Described again: the later description replaces it.
                into.animations[i] = std::move(fresh);
                animation = i;
                return;
            }
        }
        animation = into.animations.size();
        into.animations.push_back(std::move(fresh));
    }

    void AddPart(asIScriptGeneric* generic)
    {
        if (AnimationOutline* outline = Animation())
            outline->parts.push_back({std::string(Text(generic, 0)), static_cast<float>(Int(generic, 1)),
                                      static_cast<float>(Int(generic, 2)), Int(generic, 3)});
    }

    void CreateChild(std::string name)
    {
        // If there is no current animation, the cursor stays unset and its substitutions are
        // ignored.
        child = kNone;
        if (AnimationOutline* outline = Animation()) {
            child = outline->children.size();
            outline->children.push_back({std::move(name), {}});
        }
    }

    void AddSubstitution(std::string moduleName, std::string animationName)
    {
        AnimationOutline* outline = Animation();
        if (outline && child != kNone)
            outline->children[child].substitutions.emplace_back(std::move(moduleName), std::move(animationName));
    }
};

namespace {

// The object is the Recorder handed to FillResource as its argument. Every registered reader
// method lands here and Call dispatches on its name.
void RecorderCall(asIScriptGeneric* generic)
{
    static_cast<CAnimationOutlines::Recorder*>(generic->GetObject())->Call(generic);
}

void LineCallback(asIScriptContext* context, CAnimationOutlines::Recorder* recorder)
{
    // Past 200 million statements Execute returns asEXECUTION_ABORTED, which Read reports as "did
    // not finish".
    if (++recorder->lines > kLineBudget)
        context->Abort();
}

}  // namespace

const OutlinePart* AnimationOutline::FindPart(std::string_view part) const
{
    // A linear scan, so the first candidate of a repeated name is the one found.
    for (const OutlinePart& candidate : parts)
        if (candidate.name == part)
            return &candidate;
    return nullptr;
}

const OutlineChild* AnimationOutline::FindChild(std::string_view child) const
{
    for (const OutlineChild& candidate : children)
        if (candidate.name == child)
            return &candidate;
    return nullptr;
}

CAnimationOutlines::CAnimationOutlines() = default;
CAnimationOutlines::~CAnimationOutlines() = default;

bool CAnimationOutlines::Fail(std::string why)
{
    EngineLog("Animation outline: %s", why.c_str());
    // Clearing the modules keeps a half-recorded outline from outliving a failure.
    m_modules.clear();
    m_failure = std::move(why);
    return false;
}

bool CAnimationOutlines::Read(std::string_view text)
{
    // The outline is emptied first so that every early refusal leaves it empty.
    m_modules.clear();
    m_failure.clear();
    if (text.size() > CResourceReader::kMaxScriptSize)
        return Fail("the description script is " + std::to_string(text.size()) + " bytes, more than " +
                    std::to_string(CResourceReader::kMaxScriptSize));
    // Nesting is measured on the raw text before the compiler ever sees it.
    const ScriptNesting nesting = MeasureScriptNesting(text);
    if (nesting.depth > CResourceReader::kMaxNesting || nesting.conditionals > CResourceReader::kMaxConditionals)
        return Fail("the description script nests too deeply");

    // The strings outlive the engine, whose objects use them.
    CScriptStrings strings;
    asIScriptEngine* engine = asCreateScriptEngine(ANGELSCRIPT_VERSION);
    if (!engine)
        return Fail("the script engine cannot be made");
    Recorder recorder(*this);
    std::string why;
    // A lambda lets each early return still reach ShutDownAndRelease.
    const auto run = [&]() -> bool {
        // Global variables are initialised later through ResetGlobalVars with the context that
        // carries the line callback, so their statements count against the budget too.
        engine->SetEngineProperty(asEP_INIT_GLOBAL_VARS_AFTER_BUILD, false);
        engine->SetEngineProperty(asEP_MAX_CALL_STACK_SIZE, CResourceReader::kMaxCallDepth);
        engine->SetEngineProperty(asEP_MAX_STACK_SIZE, CResourceReader::kMaxStackBytes);
        engine->SetMessageCallback(asFUNCTION(MessageCallback), nullptr, asCALL_CDECL);
        bool ok = strings.Register(engine) &&
                  engine->RegisterObjectType(kResourceScriptType, 0, asOBJ_REF | asOBJ_NOCOUNT) >= 0;
        // Every declaration maps to the same generic function. The short-circuit stops registering
        // after the first failure.
        for (const char* declaration : kResourceScriptMethods)
            ok = ok && engine->RegisterObjectMethod(kResourceScriptType, declaration, asFUNCTION(RecorderCall),
                                                    asCALL_GENERIC) >= 0;
        if (!ok) {
            why = "the script's interface cannot be registered";
            return false;
        }
        asIScriptModule* module = engine->GetModule(kModuleName, asGM_ALWAYS_CREATE);
        // An empty script is handed over as an empty string, never as its
        // block (the library reads a section of length 0 up to a zero).
        const char* code = text.empty() ? "" : text.data();
        if (!module || module->AddScriptSection(kModuleName, code, text.size(), 0) < 0 || module->Build() < 0) {
            why = "the description script does not build";
            return false;
        }
        // Only this exact declaration is accepted, and a differently typed FillResource is treated
        // as missing.
        asIScriptFunction* function = module->GetFunctionByDecl("void FillResource(CResourceReader@)");
        if (!function) {
            why = "the description script has no FillResource";
            return false;
        }
        asIScriptContext* context = engine->CreateContext();
        if (!context) {
            why = "the description script cannot be run";
            return false;
        }
        // The callback is set before ResetGlobalVars so that global initialisers are also limited.
        context->SetLineCallback(asFUNCTION(LineCallback), &recorder, asCALL_CDECL);
        ok = module->ResetGlobalVars(context) >= 0 && context->Prepare(function) >= 0 &&
             context->SetArgObject(0, &recorder) >= 0;
        // Starting from an error means that a failed ResetGlobalVars, Prepare or SetArgObject
        // reports "did not finish".
        int result = asEXECUTION_ERROR;
        if (ok)
            result = context->Execute();
        if (result == asEXECUTION_EXCEPTION) {
            const char* exception = context->GetExceptionString();
            why = std::string("the description script stopped: ") + (exception ? exception : "an exception");
        } else if (result != asEXECUTION_FINISHED) {
            why = "the description script did not finish";
        }
        // The context is released before the engine is shut down.
        context->Release();
        return result == asEXECUTION_FINISHED;
    };
    const bool ok = run();
    engine->ShutDownAndRelease();
    return ok ? true : Fail(why);
}

const AnimationOutline* CAnimationOutlines::Find(std::string_view module, std::string_view name) const
{
    for (const Module& candidate : m_modules) {
        // With no module given, every module is searched in creation order.
        if (!module.empty() && candidate.name != module)
            continue;
        for (const AnimationOutline& animation : candidate.animations)
            if (animation.name == name)
                return &animation;
        // Module names are unique, so once the named module is searched there is nothing left to
        // find.
        if (!module.empty())
            return nullptr;
    }
    return nullptr;
}

const AnimationOutline* CAnimationOutlines::Find(std::string_view resourceName) const
{
    // The split is at the first point: "a.b.c" gives module "a" and name "b.c".
    const size_t point = resourceName.find('.');
    if (point == std::string_view::npos)
        return Find(std::string_view(), resourceName);
    return Find(resourceName.substr(0, point), resourceName.substr(point + 1));
}

const AnimationOutline* CAnimationOutlines::Content(const AnimationOutline& parent, std::string_view child) const
{
    const OutlineChild* part = parent.FindChild(child);
    if (!part)
        return nullptr;
    // Substitutions are tried in order, and the first that is described in any module is the one
    // returned.
    for (const auto& [module, animation] : part->substitutions)
        if (const AnimationOutline* found = Find(module, animation))
            return found;
    return nullptr;
}

size_t CAnimationOutlines::AnimationCount() const
{
    size_t count = 0;
    // Replaced animations occupy a single slot, so each name is counted once per module.
    for (const Module& module : m_modules)
        count += module.animations.size();
    return count;
}

}  // namespace GF::Eng
