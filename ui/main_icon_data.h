#pragma once
// The application icon's PNG files at each size, compiled into the program.

#include <cstddef>

struct EmbeddedPng {
    const unsigned char* data;
    std::size_t size;
};

extern const EmbeddedPng MainIconImages[];  ///< smallest first
extern const std::size_t MainIconImageCount;
