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
// The calling thread asks for a smaller share of the processor (nice kSmallerShareNice, which
// any user may take; a higher niceness is kept) than the threads of normal priority, its short
// turns kept. For the threads that work through what a receive thread took: while a burst
// comes the receive thread needs more than an equal share of a processor it shares with them,
// or the system's buffer overflows; what waits in their queue loses nothing by waiting. False
// where the system refused or has no such setting (Windows, whose boost for a thread whose
// wait ends puts the receive thread first there).
bool AskForSmallerShare();
// A thread at nice 0 and one at 10 share a processor about 9 to 1.
inline constexpr int kSmallerShareNice = 10;
