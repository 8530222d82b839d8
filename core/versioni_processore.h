#pragma once
// Kernels built for several instruction sets, the widest the processor runs
// chosen at run time. Every version gives the same numbers, bit for bit: no
// fused multiply-add is generated (-ffp-contract=off, and fma is not among
// the targets), and the lanes of a vector hold independent values, so the
// order of every operation on one value is that of the plain loop.
//
// A kernel is written once, as a function marked ONDALIA_SEMPRE_IN_LINEA
// with the loop over its values inside, and its versions are
// `versioni<corpo>::per(i)`:
//
//     ONDALIA_SEMPRE_IN_LINEA void integra_corpo(blocco& b, const double* f, std::size_t n) { ... }
//     versioni<integra_corpo>::per(istruzioni_migliori())(b, f, n);

#include <cstdint>
#include <string_view>
#include <vector>

enum class istruzioni : std::uint8_t {
    base,    // x86-64 with SSE2, the build's own
    avx2,    // 256-bit vectors
    avx512,  // 512-bit vectors (AVX-512 F, DQ, VL)
};

// Whether this processor (and its system) runs the set; base always.
bool esegue(istruzioni i);

// The widest set this processor runs.
istruzioni istruzioni_migliori();

// The sets this processor runs, base first.
std::vector<istruzioni> istruzioni_eseguibili();

std::string_view nome_istruzioni(istruzioni i);

#if defined(__GNUC__) && defined(__x86_64__)
#define ONDALIA_PER_AVX2 __attribute__((target("avx2")))
#define ONDALIA_PER_AVX512 __attribute__((target("avx512f,avx512dq,avx512vl,prefer-vector-width=512")))
#define ONDALIA_SEMPRE_IN_LINEA [[gnu::always_inline]] inline
#else
#define ONDALIA_PER_AVX2
#define ONDALIA_PER_AVX512
#define ONDALIA_SEMPRE_IN_LINEA inline
#endif

template <auto corpo>
struct versioni;

template <typename R, typename... A, R (*corpo)(A...)>
struct versioni<corpo> {
    using funzione = R (*)(A...);

    static R base(A... a) { return corpo(a...); }
    ONDALIA_PER_AVX2 static R avx2(A... a) { return corpo(a...); }
    ONDALIA_PER_AVX512 static R avx512(A... a) { return corpo(a...); }

    // The version for `i`, which the processor must run (see esegue).
    static funzione per(istruzioni i)
    {
        switch (i) {
        case istruzioni::avx2: return &avx2;
        case istruzioni::avx512: return &avx512;
        case istruzioni::base: break;
        }
        return &base;
    }
};
