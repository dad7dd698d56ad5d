#include "game/common/actions/FlyObjectWorker.h"

void CFlyObjectWorker::AddFlyObject(const GF::THolder<CFlyObject>& flyObject)
{
    if (flyObject)
        m_flyObjects.push_back(flyObject);
}

void CFlyObjectWorker::Update(float dt)
{
    // A listener told of an arrival may add new flights: std::list keeps the
    // walk valid and visits them in this same walk.
    for (auto it = m_flyObjects.begin(); it != m_flyObjects.end();) {
        if (!(*it)->IsRunning()) {
            it = m_flyObjects.erase(it);
            continue;
        }
        GF::THolder<CFlyObject> flyObject = *it;
        flyObject->Update(dt);
        ++it;
    }
}

void CFlyObjectWorker::FinishFlyObjects()
{
    while (!m_flyObjects.empty()) {
        const GF::THolder<CFlyObject> flyObject = m_flyObjects.front();
        m_flyObjects.pop_front();
        if (flyObject->IsRunning()) {
            flyObject->SetRunning(false);
            flyObject->OnFinished();
        }
    }
}
