// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <cstdint>

#include "layout/DialogInfoRecord.h"

// Fills record from the DialogInfo elements numbered dialogId and their variant element named
// variantName. Returns 0 when path is empty or no document can be made, 1 otherwise, whether or
// not the file held the dialog; an unusable file leaves the record cleared.
int32_t ReadLayoutFile(DialogInfoRecord& record, const QString& path, int32_t dialogId,
                       const QString& variantName);
