// Closing the outline pane while the outline worker's notice waits to be served.

#include "assist/ui/OutlineServices.h"
#include "assist/ui/PanOutlines.h"
#include "codemodel/SymbolsLockState.h"
#include "platform/MessageIds.h"
#include "platform/MessageLayer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// The pane's closing waits for the model's lock and serves the messages sent meanwhile;
// a notice served then reaches a pane whose views are gone, and is dropped (forwarded to
// a freed view, it crashed the suite under load; the sanitizer builds see it every time).
TEST(PanOutlinesCloseTest, ANoticeServedWhileThePaneClosesIsDropped)
{
    for (const quintptr scriptFile : {quintptr(0), quintptr(1)}) {
        auto* outlines = new PanOutlines(OutlineServices::quiet());
        std::atomic<bool> served{false};
        std::atomic<bool> held{false};
        // Holds the model until the notice was served, so the closing pane is waiting then.
        std::thread holder([&] {
            SymbolsLockState::WriteLock lock(getSymbolsLockState());
            held = true;
            std::thread sender([&] {
                MessageLayer::send(outlines, MessageIds::OutlineFileParsed, scriptFile, 0);
                served = true;
            });
            sender.join();
        });
        while (!held)
            std::this_thread::yield();
        delete outlines; // serves the notice while it waits for the holder
        holder.join();
        EXPECT_TRUE(served);
    }
}

} // namespace
