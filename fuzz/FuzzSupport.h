/*
 * Gives fuzz targets their input as a string and a check that prints the failed condition with its
 * place to stderr, then aborts the process.
 */
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// A broken promise of a reader: say which and stop, so libFuzzer keeps the input.
#define FUZZ_CHECK(cond)                                                                  \
    do {                                                                                  \
        if (!(cond)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                 \
        }                                                                                 \
    } while (0)

// The explicit length keeps zero bytes inside the input instead of ending the text there.
inline std::string FuzzText(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}
