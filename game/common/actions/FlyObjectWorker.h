// CFlyObjectWorker: updates the flying objects of the game field once a frame
// in the order they were added, and drops each one on the frame after its
// flight ended.
#pragma once

#include <list>

#include "game/common/actions/FlyObject.h"

class CFlyObjectWorker {
public:
    // Appends without starting or resetting the flight.
    void AddFlyObject(const GF::THolder<CFlyObject>& flyObject);
    void Update(float dt);

    size_t FlyObjectCount() const { return m_flyObjects.size(); }
    bool HasFlyObjects() const { return !m_flyObjects.empty(); }
    // Ends every flight at once: each one still running stops and tells its
    // listeners (in the order they were added), then the list is emptied.
    // Flights that a listener adds meanwhile are ended too.
    void FinishFlyObjects();

private:
    std::list<GF::THolder<CFlyObject>> m_flyObjects;
};
