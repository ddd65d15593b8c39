// SPDX-License-Identifier: MIT
// The diagnosis's verdict from the counts of the searches and the checks of the host.
#include <gtest/gtest.h>

#include <system_error>

#include "discovery/diagnosis/SearchDiagnosis.h"

namespace {

TEST(SearchDiagnosis, TheVerdictNamesTheFirstCause) {
    DiagnosisInput input;
    input.status.searches = {{SearchKind::kBroadcast, "", 67, {}, {}, true, false, {}, {}, 0}};
    EXPECT_EQ(DiagnosisVerdict(input).rfind("Verdict: every search went out", 0), 0u);
    // A check that could not tell never lets the verdict say that nothing is in the way.
    input.checks = {{CheckState::kUnknown, "A rule may drop UDP to port 67 (x).", "fix"}};
    EXPECT_EQ(DiagnosisVerdict(input),
              "Verdict: no device answered, and this host may be the cause: a rule may drop UDP "
              "to port 67 (x).");
    input.devicesListed = 1;
    EXPECT_EQ(DiagnosisVerdict(input),
              "Verdict: 1 device answered; whether others are kept silent is not known: a rule "
              "may drop UDP to port 67 (x).");
    input.devicesListed = 0;
    input.checks = {{CheckState::kProblem, "The packet filter drops UDP to port 67 (x).", "fix"}};
    EXPECT_EQ(DiagnosisVerdict(input),
              "Verdict: no device answered, most likely because the packet filter drops UDP to "
              "port 67 (x).");
    input.devicesListed = 2;
    EXPECT_EQ(DiagnosisVerdict(input),
              "Verdict: 2 devices answered; others may be kept silent because the packet filter "
              "drops UDP to port 67 (x).");
    input.status.searches[0].sent = false;
    input.status.searches[0].setUpError = std::make_error_code(std::errc::permission_denied);
    EXPECT_EQ(DiagnosisVerdict(input).rfind("Verdict: no search could be sent: the search "
                                            "broadcast, port 67 has no socket",
                                            0),
              0u)
        << DiagnosisVerdict(input);
}

}  // namespace
