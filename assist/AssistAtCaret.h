#pragma once

#include "codemodel/LSymbol.h"

#include <string>

class EditorAutoCodeCompletion;
class TextCompletionHost;

// The questions a keystroke or a hover at a caret asks of the engine, as the views will ask
// them: for the tools, the benchmarks and the tests.
namespace AssistAtCaret {

// The list a keystroke at the caret (a byte offset) asks for: after "x." or "x.ab" the members
// of x, else the identifiers. Answers the engine's list text.
std::string listAt(EditorAutoCodeCompletion& engine, TextCompletionHost& host, int caret);
// The hover tip at the caret, or with callTip the tip of the call whose argument list holds it.
std::string tipAt(EditorAutoCodeCompletion& engine, TextCompletionHost& host, int caret, bool callTip);
// The symbol go to definition at the caret opens.
LSymbolRef symbolAt(EditorAutoCodeCompletion& engine, TextCompletionHost& host, int caret);

} // namespace AssistAtCaret
