#pragma once

#include <QString>

// What a dialog says on OK or Apply when the model object it edits went while it was shown
// (the workspace closed, another program deleted the project folder or file): it writes
// nothing and says so.
class GoneObjectNotice
{
public:
    // kind: the object as the user names it ("project", "run profile").
    static void tell(const QString& kind);
};
