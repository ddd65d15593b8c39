// SPDX-License-Identifier: MIT
#pragma once

#include <map>

class QObject;
class QTimerEvent;

// The timers of one window by the window's own identifiers, as the original platform keeps them:
// setting a timer that runs starts it anew with the new period, killing one that does not run
// does nothing. The owner's timerEvent asks Which() of its timers fired.
class CWindowTimers {
public:
    explicit CWindowTimers(QObject& owner) : m_owner(owner) {}

    CWindowTimers(const CWindowTimers&) = delete;
    CWindowTimers& operator=(const CWindowTimers&) = delete;

    void Set(int timerId, int periodMs);
    void Kill(int timerId);
    bool IsRunning(int timerId) const;
    // The identifier of the timer that sent `event`, or 0 when it is none of these.
    int Which(const QTimerEvent& event) const;

private:
    QObject& m_owner;
    std::map<int, int> m_qtTimerIds;  // running timers only
};
