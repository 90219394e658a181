// Small helpers that are called once or twice. Optimising for size, the
// compiler keeps such a helper apart unless inlining it shrinks the code, and
// does not count the unwind entry that each function of the 64-bit edition
// carries besides.
#ifndef VEXLOR_SUPPORT_INLINE_HELPER_H
#define VEXLOR_SUPPORT_INLINE_HELPER_H

#define INLINE_HELPER inline __attribute__((always_inline))

#endif
