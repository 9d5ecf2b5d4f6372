#pragma once

#include <pthread.h>

#include <cstddef>
#include <functional>

// The stack of every thread that parses Java, scripts or pages, or walks their syntax trees or
// models (project parse and outline workers, folder parses, parse-ahead workers, the editors'
// tasks, package-manager loaders). The parsers' nesting bounds (JavaParserBase::MaxNestingDepth,
// ES3ParserBase::MaxNestingDepth) keep a parse and the walks of its tree far inside it;
// sanitizer builds have frames several times larger and get a larger stack.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QUENDRAIL_LARGE_FRAMES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define QUENDRAIL_LARGE_FRAMES 1
#endif
#endif
#ifdef QUENDRAIL_LARGE_FRAMES
constexpr std::size_t ParseThreadStack = std::size_t(256) * 1024 * 1024;
#else
constexpr std::size_t ParseThreadStack = std::size_t(32) * 1024 * 1024;
#endif

// Starts a thread running body on a stack of the given size, detached or joinable (then its
// handle is in thread). False when the system refused the thread (body is then not run).
bool startThread(std::function<void()> body, std::size_t stackSize, bool detached, pthread_t& thread);

// Starts a detached thread running body on a stack of the given size. False when the system
// refused the thread (body is then not run).
bool startDetachedThread(std::function<void()> body, std::size_t stackSize = ParseThreadStack);
