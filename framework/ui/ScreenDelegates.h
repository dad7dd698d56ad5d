// The delegate lists of screens and of the game manager's events: screen
// events (created, activated, closed...), save and load of the settings
// file's game block, plain notices (focus lost and gained) and typed
// characters. A screen's header needs only these, not the game manager.
#pragma once

#include "framework/core/Delegate.h"
#include "framework/core/DelegateList.h"
#include "framework/core/Holder.h"
#include "framework/ui/IScreen.h"

namespace GF {

class IDataInputStream;
class IDataOutputStream;

using ScreenDelegateList = TDelegateList<IDelegate1<void, THolder<IScreen>>>;
using SaveDelegateList = TDelegateList<IDelegate1<void, THolder<IDataOutputStream>>>;
// A load handler reads its part of the game's block and answers whether it
// read it completely; a false makes the save file count as damaged.
using LoadDelegateList = TDelegateList<IDelegate1<bool, THolder<IDataInputStream>>>;
using NotifyDelegateList = TDelegateList<IDelegate0<void>>;
using CharDelegateList = TDelegateList<IDelegate1<void, char16_t>>;

}  // namespace GF
