/*
 * Keeps one process-wide CFlowState and hands it out through GetFlowState.
 */
#include "game/flow/FlowState.h"

#include "framework/core/ProcessWide.h"

namespace {

constinit GF::TProcessWide<CFlowState> g_flowState;

}  // namespace

GF::THolder<CFlowState> GetFlowState()
{
    return g_flowState.Get();
}
