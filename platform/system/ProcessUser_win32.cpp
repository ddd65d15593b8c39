// SPDX-License-Identifier: MIT
#include "platform/system/ProcessUser.h"

bool RunsAsRoot() {
    return false;
}
