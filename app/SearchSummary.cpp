// SPDX-License-Identifier: MIT
#include "app/SearchSummary.h"

#include <QStringList>

namespace {

QString FromStd(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

QString CSearchSummary::ShortCause(const SearchProblem& problem) {
    switch (problem.cause) {
        case SearchProblemCause::kPortNeedsPrivilege:
            return tr("port %1 not allowed").arg(problem.port);
        case SearchProblemCause::kHelperMissing:
            return tr("port %1 helper missing").arg(problem.port);
        case SearchProblemCause::kPortInUse:
            return tr("port %1 in use").arg(problem.port);
        case SearchProblemCause::kNoNetwork:
            return tr("no network");
        case SearchProblemCause::kSendRefused:
            return tr("blocked by a packet filter");
        case SearchProblemCause::kAddressGone:
            return tr("address %1 gone").arg(FromStd(problem.address));
        case SearchProblemCause::kFailed:
            break;
    }
    return tr("a search failed");
}

QString CSearchSummary::SearchName(const SearchProblem& problem) {
    switch (problem.kind) {
        case SearchKind::kBroadcast:
            return tr("The broadcast search (UDP port %1)").arg(problem.port);
        case SearchKind::kGroup:
            return tr("The SSDP search on the group (UDP port %1)").arg(problem.port);
        case SearchKind::kInterface:
            break;
    }
    if (problem.address.empty()) {
        return tr("The SSDP searches from the local addresses");
    }
    return tr("The SSDP search from %1 (UDP port %2)")
        .arg(FromStd(problem.address))
        .arg(problem.port);
}

QString CSearchSummary::WholeCause(const SearchProblem& problem) {
    switch (problem.cause) {
        case SearchProblemCause::kPortNeedsPrivilege:
            return tr("Binding port %1 needs a privilege that its helper does not have. "
                      "Grant it once with:")
                       .arg(problem.port) +
                   u'\n' + FromStd(problem.fixCommand);
        case SearchProblemCause::kHelperMissing:
            return tr("The helper that binds port %1 is not installed (%2). Install Lumisca "
                      "again.")
                .arg(problem.port)
                .arg(FromStd(problem.detail));
        case SearchProblemCause::kPortInUse:
            return tr("Port %1 is in use by another program that does not share it. See which "
                      "with:")
                       .arg(problem.port) +
                   u'\n' + FromStd(problem.fixCommand);
        case SearchProblemCause::kNoNetwork:
            return tr(
                "There is no network to send to. Connect to a network or add a default "
                "route.");
        case SearchProblemCause::kSendRefused:
            return tr("Sending to %1 was refused, most likely by a packet filter. Allow UDP to "
                      "it.")
                .arg(FromStd(problem.detail));
        case SearchProblemCause::kAddressGone:
            return tr("%1 is no longer an address of this machine. It searches again once the "
                      "address is back.")
                .arg(FromStd(problem.address));
        case SearchProblemCause::kFailed:
            break;
    }
    return tr("It failed: %1").arg(FromStd(problem.detail));
}

SearchSummary CSearchSummary::Summarize(int devicesFound,
                                        const std::vector<SearchProblem>& problems) {
    SearchSummary summary;
    summary.line =
        devicesFound > 0 ? tr("Devices found: %1").arg(devicesFound) : tr("No devices found");
    QStringList causes;
    QStringList paragraphs;
    for (const SearchProblem& problem : problems) {
        if (problem.announcementsOnly) {
            continue;  // every search went out: the window speaks of the searches
        }
        const QString cause = ShortCause(problem);
        if (!causes.contains(cause)) {
            causes << cause;
        }
        paragraphs << tr("%1 is off.").arg(SearchName(problem)) + u'\n' + WholeCause(problem);
    }
    if (!causes.isEmpty()) {
        summary.line = tr("%1; %2").arg(summary.line, causes.join(tr(", ")));
    }
    summary.tooltip = paragraphs.join(QStringLiteral("\n\n"));
    return summary;
}
