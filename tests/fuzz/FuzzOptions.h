// SPDX-License-Identifier: MIT
#pragma once

// Puts the flags of the program's options file (NAME.options beside the program, its
// [libfuzzer] section of "key = value" lines, as ClusterFuzz reads it) in front of the command
// line's own, so that every run uses them and a flag given by hand still wins. A relative
// dict path is read from the program's folder. Call it from LLVMFuzzerInitialize, which
// libFuzzer runs before it reads its flags.
void AddOptionsFileFlags(int* argc, char*** argv);
