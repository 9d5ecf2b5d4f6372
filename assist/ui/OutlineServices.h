#pragma once

class OutlineEditors;
class OutlineHost;
class ProjectManagerLink;
class SymbolAssist;

// The outline panes' neighbours, handed in by whoever makes the panes. Every pointer is set:
// quiet() gives the do-nothing defaults.
struct OutlineServices
{
    OutlineHost* host = nullptr;
    OutlineEditors* editors = nullptr;
    SymbolAssist* assist = nullptr;
    ProjectManagerLink* projectManager = nullptr;

    static const OutlineServices& quiet();
    // Replaces the null members by the defaults.
    OutlineServices completed() const;
};
