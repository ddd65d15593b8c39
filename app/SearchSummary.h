// SPDX-License-Identifier: MIT
#pragma once

#include <QCoreApplication>
#include <QString>

#include <vector>

#include "discovery/SearchStatus.h"

// What the window says when a search has ended, in the waiting text's place: how many devices
// were found, or that none were, and in a few words why a search could not go out; its tooltip
// has each such search whole, with its cause and its fix. In the installed translation's
// language (the layout's).
struct SearchSummary {
    QString line;
    QString tooltip;  // plain text, one problem to a paragraph; empty when all went out
};

class CSearchSummary {
    Q_DECLARE_TR_FUNCTIONS(CSearchSummary)

public:
    static SearchSummary Summarize(int devicesFound, const std::vector<SearchProblem>& problems);

private:
    // The few words of the status line.
    static QString ShortCause(const SearchProblem& problem);
    static QString SearchName(const SearchProblem& problem);
    // Why, and what to do about it.
    static QString WholeCause(const SearchProblem& problem);
};
