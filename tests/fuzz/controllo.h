#pragma once
#include <cstdio>
#include <cstdlib>

// A broken promise of the code under test: libFuzzer keeps the input that led here.
inline void controlla(bool vero, const char* promessa)
{
    if (vero)
        return;
    std::fprintf(stderr, "promessa mancata: %s\n", promessa);
    std::abort();
}
