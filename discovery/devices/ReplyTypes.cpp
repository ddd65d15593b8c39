// SPDX-License-Identifier: MIT
#include "discovery/devices/ReplyTypes.h"

const char* SearchKindName(SearchKind kind) {
    switch (kind) {
        case SearchKind::kBroadcast:
            return "broadcast";
        case SearchKind::kGroup:
            return "group";
        case SearchKind::kInterface:
            return "interface";
    }
    return "unknown";
}

const char* ReplyVerdictName(ReplyVerdict verdict) {
    switch (verdict) {
        case ReplyVerdict::kAdded:
            return "added";
        case ReplyVerdict::kUpdated:
            return "updated";
        case ReplyVerdict::kUnchanged:
            return "unchanged";
        case ReplyVerdict::kRemoved:
            return "removed";
        case ReplyVerdict::kIgnored:
            return "ignored";
        case ReplyVerdict::kVendorNotAccepted:
            return "vendor not accepted";
        case ReplyVerdict::kSourceBound:
            return "source bound";
        case ReplyVerdict::kRegistryFull:
            return "registry full";
        case ReplyVerdict::kNotFromDevice:
            return "not from the device";
        case ReplyVerdict::kDuplicate:
            return "duplicate";
        case ReplyVerdict::kMalformed:
            return "malformed";
        case ReplyVerdict::kForeign:
            return "foreign";
    }
    return "unknown";
}

bool IsAccepted(ReplyVerdict verdict) {
    return verdict == ReplyVerdict::kAdded || verdict == ReplyVerdict::kUpdated ||
           verdict == ReplyVerdict::kUnchanged;
}
