/*
 * The three TProcessWide holders are constinit, so no static construction order is involved. Each
 * accessor forwards to its holder's Get, in both out-parameter and return form.
 */
#include "framework/core/CoreSingletons.h"

#include "framework/core/ProcessWide.h"

namespace GF {

namespace {

constinit TProcessWide<CGameProperties> g_gameProperties;
constinit TProcessWide<CMouse> g_mouse;
constinit TProcessWide<CKeyset> g_keyset;

}  // namespace

void GetGameProperties(THolder<CGameProperties>& out)
{
    g_gameProperties.Get(out);
}

void GetMouse(THolder<CMouse>& out)
{
    g_mouse.Get(out);
}

void GetKeyset(THolder<CKeyset>& out)
{
    g_keyset.Get(out);
}

THolder<CGameProperties> GetGameProperties()
{
    return g_gameProperties.Get();
}

THolder<CMouse> GetMouse()
{
    return g_mouse.Get();
}

THolder<CKeyset> GetKeyset()
{
    return g_keyset.Get();
}

void ReleaseCoreSingletons()
{
    // Releases in the reverse of their declaration order.
    g_keyset.Release();
    g_mouse.Release();
    g_gameProperties.Release();
}

}  // namespace GF
