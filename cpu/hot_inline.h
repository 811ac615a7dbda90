// How the processor's loop is built: for speed (its helpers forced inline and,
// with GCC and Clang, one jump per opcode), or plainly under the sanitizers and
// the fuzzer, whose instrumentation of the forced-inline loop would take the
// compiler many minutes. Both build the same instructions from the same code.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define KX_PLAIN_CORE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KX_PLAIN_CORE 1
#endif
#endif

#ifdef KX_PLAIN_CORE
#define KX_HOT inline
#else
#define KX_HOT [[gnu::always_inline]] inline
#endif
