#pragma once

#include <cstddef>
#include <string>

/// A limit as a message shows it: "32 MiB", "64 KiB" or "100 bytes".
std::string SizeText(size_t bytes);
