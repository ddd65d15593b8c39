// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "discovery/SearchStatus.h"
#include "discovery/workers/WorkerEntry.h"

// Starts, drives and stops the search workers: the broadcast worker (port 67), the SSDP worker
// (port 1900) and one per-interface worker per local IPv4 address (ports 1530, 1550, ...).
// Every operation runs on the user-interface thread, one at a time.

// Log set-up from the operator setting, the found-device handler, then all workers. Nothing
// is sent yet.
void StartDiscovery();

// One set of searches through every worker, in list order; an address that appeared since the
// last search gets its worker first.
void SendSearchMessage();

// Tells every worker to exit (their threads are not waited for) and closes the log.
void StopDiscovery();

// Creates a per-interface worker for each local address that has none yet.
void AddInterfaceWorkers();

// Fills list with this machine's IPv4 addresses (up, non-loopback) in a stable order.
void GetLocalIPv4Addresses(std::vector<std::string>& list);

// The workers in creation order: broadcast, SSDP, then per-interface.
const std::vector<WorkerEntry>& GetWorkerList();

// What each search could do at its last set-up and its last send, and whether local
// addresses were found; DescribeSearchProblems turns it into lines.
DiscoveryStatus GetDiscoveryStatus();

// Where the lines of DescribeSearchProblems go as they appear, after start and after each set
// of searches: each line once, again only after it held no more. Set before StartDiscovery;
// null (the default) reports nothing.
using SearchProblemReport = void (*)(const std::string& line);
void ReportSearchProblems(SearchProblemReport report);
