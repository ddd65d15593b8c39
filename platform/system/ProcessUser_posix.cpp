// SPDX-License-Identifier: MIT
#include "platform/system/ProcessUser.h"

#include <unistd.h>

bool RunsAsRoot() {
    return geteuid() == 0;
}
