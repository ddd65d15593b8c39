// SPDX-License-Identifier: MIT
#pragma once

// True when this process runs as root, which the program refuses: a desktop tool has no
// business with root's rights, and the one privilege its search uses is the port-67 helper's.
// Always false on Windows, where port 67 needs no privilege and an elevated start (Wine starts
// every program so) is the user's to choose: the program asks for no elevation (asInvoker).
bool RunsAsRoot();
