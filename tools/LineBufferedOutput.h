#pragma once

#include <cstdio>

// A command-line tool's standard output goes out line by line, into a pipe or a file as onto a
// terminal: a tool stopped from outside (killed, timed out, its reader gone) has printed every
// whole line up to then. Called in main before anything is printed (ToolPrompts calls it for
// the tools that answer questions).
inline void lineBufferedOutput()
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
}
