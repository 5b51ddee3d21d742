#pragma once

#include <cstddef>
#include <string>

constexpr size_t KiB = 1024;
constexpr size_t MiB = 1024 * KiB;

/// A limit as a message shows it: "32 MiB", "64 KiB" or "100 bytes".
std::string SizeText(size_t bytes);
