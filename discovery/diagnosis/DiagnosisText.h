// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

// The report's texts that come from this host's configuration (interface names, the packet
// filter's rules and their comments): whoever made them may have put terminal controls in them.

// text as the report shows it: what a terminal would act on (controls, bidirectional and
// invisible characters) as \xNN or \u{NNNN}, a backslash as \\, every byte that is not UTF-8
// as \xNN.
std::string EscapedText(std::string_view text);

// word as one word of a shell command that the report suggests: as it is when it holds only
// plain characters, else in single quotes, or in $'...' with \xNN escapes when it holds
// anything a terminal acts on, so that the command pasted does what it says.
std::string ShellWord(std::string_view word);
