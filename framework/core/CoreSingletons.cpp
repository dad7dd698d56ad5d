#include "framework/core/CoreSingletons.h"

namespace GF {

namespace {

// Constant-initialised: no static construction order to depend on.
THolder<CGameProperties> g_gameProperties;
THolder<CMouse> g_mouse;
THolder<CKeyset> g_keyset;

template <class T>
void Provide(THolder<T>& global, THolder<T>& out)
{
    if (!global)
        global = new T();
    out = global;
}

}  // namespace

void GetGameProperties(THolder<CGameProperties>& out)
{
    Provide(g_gameProperties, out);
}

void GetMouse(THolder<CMouse>& out)
{
    Provide(g_mouse, out);
}

void GetKeyset(THolder<CKeyset>& out)
{
    Provide(g_keyset, out);
}

THolder<CGameProperties> GetGameProperties()
{
    THolder<CGameProperties> h;
    GetGameProperties(h);
    return h;
}

THolder<CMouse> GetMouse()
{
    THolder<CMouse> h;
    GetMouse(h);
    return h;
}

THolder<CKeyset> GetKeyset()
{
    THolder<CKeyset> h;
    GetKeyset(h);
    return h;
}

void ReleaseCoreSingletons()
{
    g_keyset.Reset();
    g_mouse.Reset();
    g_gameProperties.Reset();
}

}  // namespace GF
