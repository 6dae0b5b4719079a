#pragma once

// The engine's AVX-512 loops (DrawScheme's 32 cells at once, the outline sweep's lines) are
// built where GCC or Clang target x86-64; whether the processor has AVX-512 is asked at run
// time (HasSimdSchemeLoop), and the portable loops stay for every other processor.
#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
#define KANVIK_SCHEME_AVX512 1
#define KANVIK_AVX512_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi")))
#include <immintrin.h>
#else
#define KANVIK_SCHEME_AVX512 0
#endif
