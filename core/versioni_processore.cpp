#include "core/versioni_processore.h"

bool esegue(istruzioni i)
{
#if defined(__GNUC__) && defined(__x86_64__)
    // libgcc also checks that the system saves the wide registers (XGETBV).
    switch (i) {
    case istruzioni::base: return true;
    case istruzioni::avx2: return __builtin_cpu_supports("avx2");
    case istruzioni::avx512:
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
               __builtin_cpu_supports("avx512vl");
    }
    return false;
#else
    return i == istruzioni::base;
#endif
}

istruzioni istruzioni_migliori() { return istruzioni_eseguibili().back(); }

std::vector<istruzioni> istruzioni_eseguibili()
{
    std::vector<istruzioni> insiemi;
    for (const istruzioni i : {istruzioni::base, istruzioni::avx2, istruzioni::avx512})
        if (esegue(i))
            insiemi.push_back(i);
    return insiemi;
}

std::string_view nome_istruzioni(istruzioni i)
{
    switch (i) {
    case istruzioni::avx2: return "AVX2";
    case istruzioni::avx512: return "AVX-512";
    case istruzioni::base: break;
    }
    return "SSE2";
}
