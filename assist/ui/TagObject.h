#pragma once

#include <QString>

// The record behind an item of the tag and JavaScript outline trees: the label and where the
// item's node starts (and, for tags, ends), 1-based; 0 when unknown.
struct TagObject
{
    QString text;
    int line = 0;
    int column = 0;
    int endLine = 0;
    int endColumn = 0;
};
