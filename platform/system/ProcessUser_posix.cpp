// SPDX-License-Identifier: MIT
#include "platform/system/ProcessUser.h"

#include <unistd.h>

bool RunsAsAdministrator() {
    return geteuid() == 0;
}
