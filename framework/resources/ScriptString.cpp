/*
 * Implements the script's "string" type through the engine's generic calling convention. Each
 * registered operation finds the CScriptStrings object through the engine's user-data slot, reads
 * and writes the object's single heap-string pointer with memcpy, and passes every length change
 * through Grow before it touches any characters. Heap strings come from Make and go back through
 * Free, so m_made holds exactly the strings no script object has released, and the destructor
 * deletes those. Literals come from the nested Factory instead and are not counted. Register sets
 * the user-data slot that every operation reads, so it must run before any script uses a string.
 */
#include "framework/resources/ScriptString.h"

#include <cstdio>
#include <cstring>
#include <type_traits>
#include <utility>

namespace GF::Eng {

using namespace AngelScript;

namespace {

// The engine's user-data slot that leads the operations to their counter.
constexpr asPWORD kUserData = 0x5050'5354;

// A script string object is one pointer to its heap string. The engine may
// place objects at any alignment, so the pointer is copied in and out
// rather than read in place.
std::string* Text(const void* object)
{
    std::string* text = nullptr;
    std::memcpy(&text, object, sizeof text);
    return text;
}

void SetText(void* object, std::string* text)
{
    std::memcpy(object, &text, sizeof text);
}

CScriptStrings* Strings(asIScriptGeneric* generic)
{
    // Null until Register has stored this object on the engine; every operation below dereferences
    // the result.
    return static_cast<CScriptStrings*>(generic->GetEngine()->GetUserData(kUserData));
}

// Makes the string of `object` hold `value`, counted; false when refused.
// A refused object is left without a string: the script stops with the
// exception, and the engine does not take the object as made.
bool Place(asIScriptGeneric* generic, void* object, std::string value)
{
    // Counted as a new string growing from 0 bytes, since the object had none. Example: copying a
    // 10-byte string while m_live is 100 leaves m_live at 110.
    if (!Strings(generic)->Grow(0, value.size())) {
        // Null, so that Destruct and View find an object without a string rather than stray bytes.
        SetText(object, nullptr);
        return false;
    }
    // Make records the pointer in m_made, so it is freed with CScriptStrings even if the engine
    // never destructs the object.
    SetText(object, Strings(generic)->Make(std::move(value)));
    return true;
}

void Construct(asIScriptGeneric* generic)
{
    // Not counted: an empty string adds no bytes.
    SetText(generic->GetObject(), Strings(generic)->Make({}));
}

void CopyConstruct(asIScriptGeneric* generic)
{
    // View gives an empty text for a source whose string was refused, so such a copy makes an
    // empty string.
    Place(generic, generic->GetObject(), std::string(CScriptStrings::View(generic->GetArgAddress(0))));
}

void Destruct(asIScriptGeneric* generic)
{
    // A refused object holds null and was never counted, so it is neither subtracted nor freed.
    std::string* text = Text(generic->GetObject());
    if (text) {
        Strings(generic)->Shrink(text->size());
        Strings(generic)->Free(text);
    }
    // Cleared so the object no longer points at the freed string.
    SetText(generic->GetObject(), nullptr);
}

// The string of the generic's object, made empty when it has none.
std::string* Own(asIScriptGeneric* generic)
{
    // A string left null by a refused construction gets an empty one here, so that assignment and
    // += can still work on the object.
    std::string* text = Text(generic->GetObject());
    if (!text) {
        text = Strings(generic)->Make({});
        SetText(generic->GetObject(), text);
    }
    return text;
}

// this = value, counted.
void Assign(asIScriptGeneric* generic, std::string value)
{
    // Grow counts the change from the old size to the new one. Example: with text at 5 bytes,
    // value at 8 and m_live at 20, m_live becomes 23. On refusal the text keeps its old value and
    // the exception stops the script.
    std::string* text = Own(generic);
    if (Strings(generic)->Grow(text->size(), value.size()))
        *text = std::move(value);
    generic->SetReturnAddress(generic->GetObject());
}

void OpAssign(asIScriptGeneric* generic)
{
    Assign(generic, std::string(CScriptStrings::View(generic->GetArgAddress(0))));
}

std::string Number(long long value)
{
    return std::to_string(value);
}

std::string Number(double value)
{
    // "%g" keeps six significant digits, so 3.14159265 gives "3.14159" and 1e20 gives "1e+20"; 64
    // bytes holds any such result.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

template <class Arg>
std::string ArgText(asIScriptGeneric* generic)
{
    // The int travels as a 32-bit word; casting it back through int restores its sign, so a word
    // holding -1 gives "-1".
    if constexpr (std::is_same_v<Arg, int>)
        return Number(static_cast<long long>(static_cast<int>(generic->GetArgDWord(0))));
    else if constexpr (std::is_same_v<Arg, double>)
        return Number(generic->GetArgDouble(0));
    else
        return std::string(CScriptStrings::View(generic->GetArgAddress(0)));
}

// this += argument; counted before the string grows.
template <class Arg>
void OpAddAssign(asIScriptGeneric* generic)
{
    std::string* text = Own(generic);
    // The tail is copied before the append, so s += s reads the old characters rather than a
    // string that is growing.
    const std::string tail = ArgText<Arg>(generic);
    // Counted from the current size to the sum. Example: 10 + 5 counts 10 to 15, adding 5 bytes to
    // m_live.
    if (Strings(generic)->Grow(text->size(), text->size() + tail.size()))
        *text += tail;
    generic->SetReturnAddress(generic->GetObject());
}

// this + argument (or argument + this for the reversed form), as a new
// string in the return location.
template <class Arg, bool Reversed>
void OpAdd(asIScriptGeneric* generic)
{
    const std::string_view self = CScriptStrings::View(generic->GetObject());
    const std::string other = ArgText<Arg>(generic);
    std::string joined;
    // The sum is checked before anything is reserved, so an oversized result is never allocated.
    // In the reversed form the argument comes first: 5 + "x" gives "5x".
    if (self.size() + other.size() <= CScriptStrings::kMaxLength) {
        joined.reserve(self.size() + other.size());
        if (Reversed) {
            joined += other;
            joined += self;
        } else {
            joined += self;
            joined += other;
        }
    } else {
        // Refused below; only the length is told.
        Strings(generic)->Grow(0, self.size() + other.size());
        // The return location is left null, and the exception that Grow set stops the script.
        SetText(generic->GetAddressOfReturnLocation(), nullptr);
        return;
    }
    // Place counts the joined text as a new string.
    Place(generic, generic->GetAddressOfReturnLocation(), std::move(joined));
}

void OpEquals(asIScriptGeneric* generic)
{
    generic->SetReturnByte(CScriptStrings::View(generic->GetObject()) ==
                           CScriptStrings::View(generic->GetArgAddress(0)));
}

void OpCmp(asIScriptGeneric* generic)
{
    const int order = CScriptStrings::View(generic->GetObject()).compare(CScriptStrings::View(generic->GetArgAddress(0)));
    // compare may return any magnitude, so it is folded to -1, 0 or 1. The cast keeps -1 as all
    // bits set, which the script reads back as the declared int.
    generic->SetReturnDWord(static_cast<asDWORD>(order < 0 ? -1 : order > 0 ? 1 : 0));
}

void Length(asIScriptGeneric* generic)
{
    // Lengths that go through Grow stay at most kMaxLength (4 MiB), well within 32 bits.
    generic->SetReturnDWord(static_cast<asDWORD>(CScriptStrings::View(generic->GetObject()).size()));
}

void IsEmpty(asIScriptGeneric* generic)
{
    generic->SetReturnByte(CScriptStrings::View(generic->GetObject()).empty());
}

}  // namespace

// The script's string literals: one object per literal, made when the
// script is built or its byte code loaded (not counted: the script's own
// size bounds them).
class CScriptStrings::Factory : public asIStringFactory {
public:
    const void* GetStringConstant(const char* data, asUINT length) override
    {
        // Each literal gets its own heap pointer-to-string, the same layout as a script string
        // object, so View reads literals and objects alike. Null data gives an empty string, and
        // the string is not recorded in m_made.
        auto* object = new std::string*(new std::string(data != nullptr ? data : "", data != nullptr ? length : 0));
        return object;
    }

    int ReleaseStringConstant(const void* constant) override
    {
        if (!constant)
            return asERROR;
        auto* object = static_cast<std::string* const*>(constant);
        // Both the string and the box that holds its pointer are deleted.
        delete *object;
        delete object;
        return asSUCCESS;
    }

    int GetRawStringData(const void* constant, char* data, asUINT* length) const override
    {
        if (!constant)
            return asERROR;
        const std::string_view text = View(constant);
        // Either pointer may be null. With only length, the size is reported; with data, the
        // characters are copied without a terminator.
        if (length)
            *length = static_cast<asUINT>(text.size());
        if (data)
            std::memcpy(data, text.data(), text.size());
        return asSUCCESS;
    }

    ~Factory() override = default;
};

CScriptStrings::~CScriptStrings()
{
    // Only strings whose objects were never destructed are left in the set at this point.
    for (std::string* text : m_made)
        delete text;
    delete m_factory;
}

std::string* CScriptStrings::Make(std::string value)
{
    auto* text = new std::string(std::move(value));
    m_made.insert(text);
    return text;
}

void CScriptStrings::Free(std::string* text)
{
    // Only pointers made here are deleted; an unknown or already freed pointer is ignored.
    if (m_made.erase(text) > 0)
        delete text;
}

std::string_view CScriptStrings::View(const void* object)
{
    // A null object and an object without a string both give an empty view.
    const std::string* text = object ? Text(object) : nullptr;
    return text ? std::string_view(*text) : std::string_view();
}

bool CScriptStrings::Grow(size_t from, size_t to)
{
    // The bytes of every other live string. `from` is clamped to m_live so the subtraction cannot
    // wrap.
    const size_t others = m_live - (from < m_live ? from : m_live);
    // Written as kMaxBytes - others so that others + to cannot overflow. Example: m_live 100, from
    // 30, to 50 gives others 70 and m_live 120.
    if (to > kMaxLength || to > kMaxBytes - others) {
        // Outside a running script only false is returned, with no exception set.
        if (asIScriptContext* context = asGetActiveContext())
            context->SetException(to > kMaxLength ? "a string grew past its length limit"
                                                  : "the script's strings grew past their memory limit");
        return false;
    }
    // m_live changes only when the growth is allowed.
    m_live = others + to;
    return true;
}

bool CScriptStrings::Register(asIScriptEngine* engine)
{
    if (!engine)
        return false;
    // The factory is made once and reused if Register runs again.
    if (!m_factory)
        m_factory = new Factory();
    engine->SetUserData(this, kUserData);
    const char* type = "string";
    // One pointer per object. The CDAK flags tell the engine the type has a constructor,
    // destructor, assignment and copy constructor.
    bool ok = engine->RegisterObjectType(type, sizeof(std::string*), asOBJ_VALUE | asOBJ_APP_CLASS_CDAK) >= 0;
    // The call comes before "&& ok", so every registration is still attempted after an earlier one
    // fails.
    ok = engine->RegisterStringFactory(type, m_factory) >= 0 && ok;
    ok = engine->RegisterObjectBehaviour(type, asBEHAVE_CONSTRUCT, "void f()", asFUNCTION(Construct),
                                         asCALL_GENERIC) >= 0 && ok;
    ok = engine->RegisterObjectBehaviour(type, asBEHAVE_CONSTRUCT, "void f(const string &in)",
                                         asFUNCTION(CopyConstruct), asCALL_GENERIC) >= 0 && ok;
    ok = engine->RegisterObjectBehaviour(type, asBEHAVE_DESTRUCT, "void f()", asFUNCTION(Destruct),
                                         asCALL_GENERIC) >= 0 && ok;
    const struct {
        const char* declaration;
        asGENFUNC_t function;
    } methods[] = {
        {"string &opAssign(const string &in)", OpAssign},
        {"string &opAddAssign(const string &in)", OpAddAssign<std::string>},
        {"string &opAddAssign(int)", OpAddAssign<int>},
        {"string &opAddAssign(double)", OpAddAssign<double>},
        {"string opAdd(const string &in) const", OpAdd<std::string, false>},
        {"string opAdd(int) const", OpAdd<int, false>},
        {"string opAdd_r(int) const", OpAdd<int, true>},
        {"string opAdd(double) const", OpAdd<double, false>},
        {"string opAdd_r(double) const", OpAdd<double, true>},
        {"bool opEquals(const string &in) const", OpEquals},
        {"int opCmp(const string &in) const", OpCmp},
        {"uint length() const", Length},
        {"bool isEmpty() const", IsEmpty},
    };
    // Each method in the table is registered under the same generic convention.
    for (const auto& method : methods)
        ok = engine->RegisterObjectMethod(type, method.declaration, asFUNCTION(method.function), asCALL_GENERIC) >= 0 &&
             ok;
    return ok;
}

}  // namespace GF::Eng
