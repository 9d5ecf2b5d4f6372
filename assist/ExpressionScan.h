#pragma once

class CompletionHost;
class SourceFileInfo;

// The backward scans of the Java-family views over their document, written over the view's
// completion role so that the engine, the views and the tools share them.
namespace ExpressionScan {

// Scans back from the character in front of position over a member-access chain that ends in
// ')' or ']': index brackets are counted into indexDepth, a call recorded by the code model
// sets callSuffix and gives the start of the called name. Answers the position where the
// expression to type ends (or the called name starts); -1 when there is nothing to scan.
int findExpressionStart(CompletionHost& host, bool& callSuffix, int& indexDepth, SourceFileInfo* file, bool memberRequest,
                        int position, bool directCall);

// Whether the code model records a node at the partner of the bracket at position, and
// (when start is given) where the called name of that node starts.
bool findCallNameStart(CompletionHost& host, int position, int* start, SourceFileInfo* file, bool directCall);

// The '(' of the call whose argument list holds position, going back at most 255
// characters and never past ';', '{' or '}'; -1 when there is none.
int findCallOpenParen(CompletionHost& host, int position, bool directCall);

} // namespace ExpressionScan
