#include "shell/NavigationHistory.h"

#include <iterator>

void NavigationHistory::addNavigationPoint(int line)
{
    if (current) {
        entries.erase(*current, entries.end());
        current.reset();
    }
    std::optional<Place> place = places.activePlace(line);
    if (place) {
        // Paths are compared exactly: a case-sensitive file system has two files there.
        const bool repeats = !entries.empty() && entries.back().path == place->path && entries.back().line == place->line;
        if (!repeats)
            entries.push_back(*place);
    }
    current.reset();
}

bool NavigationHistory::navigateBack(int steps, bool report)
{
    Entry entry;
    if (current) {
        entry = *current;
    } else {
        if (entries.empty()) {
            addNavigationPoint(-1);
            return true;
        }
        // From outside the history: the newest entry, after recording the present place
        // (so that Forward comes back to it); that counts as one step.
        entry = std::prev(entries.end());
        addNavigationPoint(-1);
        --steps;
    }
    for (; steps > 0; --steps) {
        if (entry == entries.begin())
            return true;
        --entry;
    }
    return goTo(entry, report);
}

bool NavigationHistory::navigateForward(int steps, bool report)
{
    if (!current)
        return true;
    Entry entry = *current;
    for (; steps > 0; --steps) {
        if (std::next(entry) == entries.end())
            return true;
        ++entry;
    }
    return goTo(entry, report);
}

bool NavigationHistory::goTo(Entry entry, bool report)
{
    if (!places.fileExists(entry->path)) {
        if (report)
            places.reportMissing(entry->path);
        if (current && *current == entry)
            current.reset();
        entries.erase(entry);
        if (!report) {
            // The walk repeated with no step: back to where it started (for Back from outside
            // the history, the present place it recorded).
            if (!current && !entries.empty())
                current = std::prev(entries.end());
            if (current)
                places.openAt(**current);
        }
        return false;
    }
    places.openAt(*entry);
    current = entry;
    return true;
}

void NavigationHistory::clear()
{
    entries.clear();
    current.reset();
}

int NavigationHistory::currentIndex() const
{
    if (!current)
        return -1;
    return int(std::distance(entries.begin(), std::list<Place>::const_iterator(*current)));
}
