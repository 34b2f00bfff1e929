#pragma once
// Held by a producer of the result store (a folder listing, a search) from the moment it empties
// the store until it has had the list rebuilt.
#include "panes/tabviews.h"
#include <exception>

// If an exception cuts the producer short, the store and the list are both emptied. Part of a
// result would show as if it were the whole, and a list left as it was would no longer match
// the store line by line, so that a command could act on another file than its line shows.
// Emptying frees memory and cannot fail, where rebuilding the list might, out of memory.
class CRefillGuard
{
public:
    explicit CRefillGuard(CTabViews* pViews) : m_pViews(pViews), m_nUncaught(std::uncaught_exceptions()) {}
    ~CRefillGuard()
    {
        if (std::uncaught_exceptions() > m_nUncaught)
            m_pViews->ClearResults();
    }
    CRefillGuard(const CRefillGuard&) = delete;
    CRefillGuard& operator=(const CRefillGuard&) = delete;

private:
    CTabViews* m_pViews;
    int m_nUncaught;
};
