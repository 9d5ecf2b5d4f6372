#pragma once

#include <cstddef>
#include <functional>

// The stack of every thread that parses Java or walks its syntax trees (project parse and
// outline workers, folder parses, package-manager loaders). The parser's nesting bound
// (JavaParserBase::MaxNestingDepth) keeps a parse and the walks of its tree far inside it;
// sanitizer builds have frames several times larger and get a larger stack.
#if defined(__SANITIZE_ADDRESS__)
#define QUENDRAIL_LARGE_FRAMES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUENDRAIL_LARGE_FRAMES 1
#endif
#endif
#ifdef QUENDRAIL_LARGE_FRAMES
constexpr std::size_t ParseThreadStack = std::size_t(256) * 1024 * 1024;
#else
constexpr std::size_t ParseThreadStack = std::size_t(32) * 1024 * 1024;
#endif

// Starts a detached thread running body on a stack of the given size. False when the system
// refused the thread (body is then not run).
bool startDetachedThread(std::function<void()> body, std::size_t stackSize = ParseThreadStack);
