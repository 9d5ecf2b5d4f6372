#pragma once

// How far a reference search follows a method's family.
struct ReferenceSearchOptions
{
    bool sameSignature = true;     // only methods whose signature matches join the targets
    bool lineageOnly = false;      // stay in the start class's line of ancestors and descendants
    bool includeAncestors = true;  // directions of the walk with lineageOnly
    bool includeDescendants = true;
    bool includeObject = false;    // java.lang.Object takes part in the walk

    // The refactorings' search: every method of the family with the same signature.
    static ReferenceSearchOptions wholeFamily()
    {
        ReferenceSearchOptions options;
        options.sameSignature = true;
        options.lineageOnly = false;
        options.includeAncestors = true;
        options.includeDescendants = true;
        options.includeObject = false;
        return options;
    }
};
