// The main window's side of the source files' parse notices: each notice becomes a posted
// message to the window (parses run on worker threads).

#include "analysis/SourceFileInfo.h"
#include "codemodel/SimplePackageOwner.h"
#include "platform/MessageEvent.h"
#include "platform/MessageIds.h"
#include "shell/ParseNoticesAdapter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <thread>
#include <vector>

namespace {

// Records posted message numbers in arrival order, so the test can compare the whole sequence left
// by a parse on a second thread. The window belongs to the test's thread, and its list fills only
// when that thread delivers the posted events.
class Receiver : public QObject
{
public:
    bool event(QEvent* e) override
    {
        const MessageEvent* message = MessageEvent::from(e);
        if (!message)
            return QObject::event(e);
        messages.push_back(message->message());
        return true;
    }
    std::vector<int> messages;
};

TEST(ParseNoticesTest, ParsesOnAWorkerPostTheirNoticesToTheWindow)
{
    Receiver window;
    ParseNoticesAdapter adapter(&window);
    SimplePackageOwner owner;
    SourceFileInfoRef file(new SourceFileInfo(&owner, nullptr, PackageInfoRef()));
    file->setParseNotificationSink(&adapter);
    file->getParseState().setOpenInEditor(true);
    std::thread worker([&] {
        file->parse(SourceParseInput::fromText(QStringLiteral("A.java"), TextSnapshot("class A {}", 4)));
    });
    // The join comes before delivery: once the worker has ended, both notices are already queued
    // for the window.
    worker.join();
    // No event loop runs here, so without this call the list would stay empty.
    QCoreApplication::sendPostedEvents(&window);
    EXPECT_EQ((std::vector<int>{MessageIds::ParseStarted, MessageIds::ParseEnded}), window.messages);
    file->cleanUpSerialized();
}

} // namespace
