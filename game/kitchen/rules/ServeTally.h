// CServeTally: what a restaurant level counts of its customers for the
// results: the orders served and those served in time, the quick ones (half
// the patience or more left), the hearts (seven for a full patience, fewer
// as it ran out), the served dishes' base amounts and ingredients, and the
// hints used. It knows nothing of the scene.
//
// Depends on: nothing.
#pragma once

class CServeTally {
public:
    // Hearts a customer gives with full patience.
    static constexpr int kHeartsPerOrder = 7;
    // A customer served with this much patience left counts as quick.
    static constexpr float kQuickPatience = 0.5f;

    // An order was served with `patience` (0 .. 1) left, in the level time
    // or after it.
    void Serve(float patience, bool inTime);
    // A served dish was paid: its base amount and its ingredients.
    void AddDish(float value, int ingredients)
    {
        m_servedValue += value;
        m_servedIngredients += ingredients;
    }
    void HintUsed() { ++m_hintsUsed; }

    int GetOrdersServed() const { return m_ordersServed; }
    int GetOrdersInTime() const { return m_ordersInTime; }
    int GetQuickOrders() const { return m_quickOrders; }
    int GetHearts() const { return m_hearts; }
    float GetServedValue() const { return m_servedValue; }
    // The served amounts as the results give them: the fraction cut off.
    int GetServedValueWhole() const { return static_cast<int>(m_servedValue); }
    int GetServedIngredients() const { return m_servedIngredients; }
    int GetHintsUsed() const { return m_hintsUsed; }

private:
    int m_ordersServed = 0;
    int m_ordersInTime = 0;
    int m_quickOrders = 0;
    int m_hearts = 0;
    float m_servedValue = 0.0f;
    int m_servedIngredients = 0;
    int m_hintsUsed = 0;
};
