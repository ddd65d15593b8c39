// SPDX-License-Identifier: MIT
#pragma once

// How many columns a terminal gives the character c, as the system's own character tables say:
// two for wide and fullwidth characters (and the emoji drawn so), none for combining marks, one
// for the rest, also for what the tables do not know. POSIX: the C library's wcwidth under
// UTF-8 (whatever the user's locale); Windows: the character types of GetStringTypeW.
int TerminalColumns(char32_t c);
