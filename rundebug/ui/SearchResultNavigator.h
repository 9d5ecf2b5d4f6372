#pragma once

#include <QString>

// What a double click on a search result asks of the editors: show the file (an open
// document's frame is activated, else the file is opened) and put the caret on the character
// offset the hit had in the text as it was at the given tick count.
class SearchResultNavigator
{
public:
    virtual ~SearchResultNavigator() = default;
    // False when the file cannot be shown.
    virtual bool gotoSearchResult(const QString& path, int position, quint32 tickCount) = 0;
};
