#pragma once

// Numbers of the messages that worker threads and the second instance use to reach the
// user-interface thread. They are kept stable: handlers, peers and logs refer to them.
namespace MessageIds {

// Base of the private window messages.
inline constexpr int User = 0x400;
// Base of the application-thread messages.
inline constexpr int App = 0x8000;

// To the main frame, all posted.
inline constexpr int ProcessEnded = User + 1;    // wParam: 0 build, 1 run, 3 Ant, 4 server; lParam: build wrote to stderr
inline constexpr int FileErrorState = User + 2;  // wParam: project-tree item; lParam: 1 with errors
inline constexpr int ParseStarted = User + 3;    // show the busy marquee
inline constexpr int ParseEnded = User + 4;      // remove the marquee

// To editor and outline views, sent.
inline constexpr int MarkErrorsSlice = User + 1101;    // 0x84D, lParam: the error-mark batch; answer 1 = again
inline constexpr int OutlineFileParsed = User + 1102;  // 0x84E, no arguments

// To the application thread, posted.
inline constexpr int WebServerReady = App + 1;  // 0x8001, wParam: the project
inline constexpr int OpenFileNode = App + 2;    // 0x8002, wParam: the file node

static_assert(MarkErrorsSlice == 0x84D && OutlineFileParsed == 0x84E);

} // namespace MessageIds
