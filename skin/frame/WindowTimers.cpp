// SPDX-License-Identifier: MIT
#include "skin/frame/WindowTimers.h"

#include <QObject>
#include <QTimerEvent>

void CWindowTimers::Set(int timerId, int periodMs) {
    Kill(timerId);
    const int qtTimerId = m_owner.startTimer(periodMs);
    if (qtTimerId != 0) {
        m_qtTimerIds[timerId] = qtTimerId;
    }
}

void CWindowTimers::Kill(int timerId) {
    const auto found = m_qtTimerIds.find(timerId);
    if (found != m_qtTimerIds.end()) {
        m_owner.killTimer(found->second);
        m_qtTimerIds.erase(found);
    }
}

bool CWindowTimers::IsRunning(int timerId) const {
    return m_qtTimerIds.count(timerId) != 0;
}

int CWindowTimers::Which(const QTimerEvent& event) const {
    for (const auto& [timerId, qtTimerId] : m_qtTimerIds) {
        if (qtTimerId == event.timerId()) {
            return timerId;
        }
    }
    return 0;
}
