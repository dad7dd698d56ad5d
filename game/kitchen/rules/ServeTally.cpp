/*
 * Adds one served order to the counts; e.g. patience 0.6 gives 4 hearts (4.2 cut down).
 */
#include "game/kitchen/rules/ServeTally.h"

void CServeTally::Serve(float patience, bool inTime)
{
    m_quickOrders += patience >= kQuickPatience;
    m_hearts += static_cast<int>(patience * static_cast<float>(kHeartsPerOrder));
    ++m_ordersServed;
    m_ordersInTime += inTime;
}
