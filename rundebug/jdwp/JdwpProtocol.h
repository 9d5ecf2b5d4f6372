#pragma once

#include <QtGlobal>

// Numbers of the Java Debug Wire Protocol that the debugger uses, and the result codes of
// its own that travel the same paths as the protocol's error codes.
namespace jdwp {

// Results outside the protocol's error range.
constexpr int ResultNoSocket = -1;       // a send without a connection
constexpr int ErrorBadReply = 997;       // a reply body shorter than its fields
constexpr int ErrorTimeout = 998;        // no reply within the reply time-out
constexpr int ErrorConnect = 999;        // no socket or no connection

// Protocol error codes the engine tests for.
constexpr int ErrorAbsentInformation = 101;

constexpr int HeaderSize = 11;
constexpr quint8 ReplyFlag = 0x80;
// Longer packets are taken for a broken stream: the largest reply the debugger asks for
// (the elements of a big array) stays far below this.
constexpr quint32 MaxPacketLength = 64u * 1024u * 1024u;

// The first packet id after the handshake is one above this.
constexpr quint32 HandshakePacketId = 101;
constexpr char HandshakeText[] = "JDWP-Handshake";
constexpr int HandshakeLength = 14;

// Sizes of the five kinds of ids, 8 until the IDSizes reply has been read.
struct IdSizes
{
    int field = 8;
    int method = 8;
    int object = 8;
    int referenceType = 8;
    int frame = 8;
};

namespace CommandSet {
constexpr quint8 VirtualMachine = 1, ReferenceType = 2, ClassType = 3, Method = 6,
                 ObjectReference = 9, StringReference = 10, ThreadReference = 11,
                 ArrayReference = 13, EventRequest = 15, StackFrame = 16, Event = 64;
}

namespace EventKind {
constexpr quint8 SingleStep = 1, Breakpoint = 2, FramePop = 3, Exception = 4,
                 UserDefined = 5, ThreadStart = 6, ThreadDeath = 7, ClassPrepare = 8,
                 ClassUnload = 9, ClassLoad = 10, FieldAccess = 20, FieldModification = 21,
                 ExceptionCatch = 30, MethodEntry = 40, MethodExit = 41,
                 MethodExitWithReturnValue = 42, MonitorContendedEnter = 43,
                 MonitorContendedEntered = 44, MonitorWait = 45, MonitorWaited = 46,
                 VmStart = 90, VmDeath = 99;
}

namespace TypeTag {
constexpr quint8 Class = 1, Interface = 2, Array = 3;
}

namespace StepDepth {
constexpr int Into = 0, Over = 1, Out = 2;
}

constexpr int StepSizeLine = 1;
constexpr quint8 SuspendNone = 0, SuspendAll = 2;
constexpr quint8 ModifierClassMatch = 5, ModifierLocationOnly = 7, ModifierStep = 10;
constexpr int ModifierStatic = 0x8;

// A value as it travels: its tag and up to eight bytes of payload.
struct TaggedValue
{
    quint8 tag = 0;
    quint64 slot = 0;
};

// A code position as it travels.
struct WireLocation
{
    quint8 typeTag = 0;
    quint64 classId = 0;
    quint64 methodId = 0;
    quint64 codeIndex = 0;
};

} // namespace jdwp
