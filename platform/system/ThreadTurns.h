// SPDX-License-Identifier: MIT
#pragma once

// The calling thread asks for short turns on the processor (0.1 ms, the scheduler's own slice
// for one thread of normal priority, which Linux takes from 6.12 on without any privilege). It
// gets no larger share of the processor; but when it wakes, it may preempt a task in the
// middle of a longer turn instead of waiting for that turn to end. For the threads that stand
// between a datagram's arrival and what becomes of it: on a busy machine the wait for a turn
// is most of the time a datagram takes to be handled. False where the system refused or has no
// such setting (Windows, a thread of another policy); a kernel before 6.12 takes the call and
// goes on as before.
bool AskForShortTurns();
