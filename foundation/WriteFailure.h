#pragma once

// Why the one file writer (FileUtils.h) failed, as the system's code, for callers that report
// failures as error numbers (the folder copies).

// The errno of the failure that this thread's last failed writeFileAtomically or
// copyFileAtomically ended with; EIO when none is known.
int lastWriteFailure();
