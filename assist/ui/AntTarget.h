#pragma once

#include <QString>

// A target of the Ant view: its name and the 1-based line of its start tag.
struct AntTarget
{
    QString name;
    int line = 0;
};
