/*
 * Runs the description script's FillResource with this recorder handed in as the reader, so
 * nothing reaches the engine. Run registers a CResourceReader type whose methods all come from the
 * game's declaration list and all route to one generic callback, RecordCall. That callback appends
 * the method name and its arguments to m_calls through ScriptRecorderAccess. Build and run
 * messages collect in m_messages via OnMessage. AnimationNames reads the recorded calls after Run.
 */
#include "tools/contentgen/ScriptRecorder.h"

#include <angelscript.h>
#include <angelscript/scriptstdstring.h>

#include "framework/core/UnalignedString.h"
#include "framework/resources/ResourceScriptMethods.h"

using namespace AngelScript;

// Reaches the recorder's lists from the script library's callbacks.
struct ScriptRecorderAccess {
    static void Record(ScriptRecorder& rec, ScriptRecorder::Call call) { rec.m_calls.push_back(std::move(call)); }
    static void Message(ScriptRecorder& rec, const std::string& line) { rec.m_messages += line; }
};

namespace {

// The reader's script interface, registered exactly as the game registers it.
const std::vector<const char*> kDeclarations(GF::Eng::kResourceScriptMethods.begin(),
                                             GF::Eng::kResourceScriptMethods.end());

void RecordCall(asIScriptGeneric* gen)
{
    // The object is the recorder itself, since Run passes `this` as the script's reader handle.
    auto* rec = static_cast<ScriptRecorder*>(gen->GetObject());
    ScriptRecorder::Call call;
    call.method = gen->GetFunction()->GetName();
    // Int and float arguments go to numbers and all others to strings, each in declaration order;
    // how the two lists interleave is not kept.
    for (int i = 0; i < gen->GetArgCount(); ++i) {
        int typeId = 0;
        gen->GetFunction()->GetParam(static_cast<asUINT>(i), &typeId);
        if (typeId == asTYPEID_INT32)
            call.numbers.push_back(static_cast<int>(gen->GetArgDWord(static_cast<asUINT>(i))));
        else if (typeId == asTYPEID_FLOAT)
            call.numbers.push_back(gen->GetArgFloat(static_cast<asUINT>(i)));
        else
            call.strings.push_back(GF::Eng::CopyUnalignedString(gen->GetArgAddress(static_cast<asUINT>(i))));
    }
    ScriptRecorderAccess::Record(*rec, std::move(call));
}

void NoCount(asIScriptGeneric*) {}

void OnMessage(const asSMessageInfo* msg, void* param)
{
    // Each message becomes one "section:row: text" line, appended to what earlier messages left.
    ScriptRecorderAccess::Message(*static_cast<ScriptRecorder*>(param), std::string(msg->section) + ":" +
                                                                          std::to_string(msg->row) + ": " +
                                                                          msg->message + "\n");
}

}  // namespace

const std::vector<const char*>& ScriptRecorder::Declarations()
{
    return kDeclarations;
}

bool ScriptRecorder::Run(const std::string& script)
{
    asIScriptEngine* engine = asCreateScriptEngine(ANGELSCRIPT_VERSION);
    if (!engine)
        return false;
    engine->SetMessageCallback(asFUNCTION(OnMessage), this, asCALL_CDECL);
    RegisterStdString(engine);
    // Held by handle in the script, as the game's reader is; the recorder
    // outlives the script, so the counts need do nothing.
    engine->RegisterObjectType("CResourceReader", 0, asOBJ_REF);
    // Each registration runs only while ok is still true, so the first failure skips everything
    // after it, but the engine is still released.
    bool ok = engine->RegisterObjectBehaviour("CResourceReader", asBEHAVE_ADDREF, "void f()", asFUNCTION(NoCount),
                                              asCALL_GENERIC) >= 0 &&
              engine->RegisterObjectBehaviour("CResourceReader", asBEHAVE_RELEASE, "void f()", asFUNCTION(NoCount),
                                              asCALL_GENERIC) >= 0;
    for (const char* decl : kDeclarations)
        ok = ok && engine->RegisterObjectMethod("CResourceReader", decl, asFUNCTION(RecordCall), asCALL_GENERIC) >= 0;
    asIScriptModule* mod = engine->GetModule("animation", asGM_ALWAYS_CREATE);
    // Build is skipped when any registration failed; entry is then null and Run returns false.
    ok = ok && mod->AddScriptSection("animation", script.data(), script.size()) >= 0 && mod->Build() >= 0;
    asIScriptFunction* entry = ok ? mod->GetFunctionByDecl("void FillResource(CResourceReader@)") : nullptr;
    if (entry) {
        asIScriptContext* ctx = engine->CreateContext();
        ok = ctx->Prepare(entry) >= 0 && ctx->SetArgObject(0, this) >= 0 && ctx->Execute() == asEXECUTION_FINISHED;
        ctx->Release();
    } else {
        ok = false;
    }
    // Releasing the engine frees the module and types, but m_calls keeps everything recorded.
    engine->ShutDownAndRelease();
    return ok;
}

std::vector<std::string> ScriptRecorder::AnimationNames() const
{
    std::vector<std::string> names;
    std::string module;
    for (const Call& c : m_calls) {
        // Each animation takes the most recent CreateModule name: CreateModule("menu") then
        // CreateAnimationData("idle") gives "menu.idle". Before any module the name is ".idle".
        if (c.method == "CreateModule" && !c.strings.empty())
            module = c.strings[0];
        else if (c.method == "CreateAnimationData" && !c.strings.empty())
            names.push_back(module + "." + c.strings[0]);
    }
    return names;
}
