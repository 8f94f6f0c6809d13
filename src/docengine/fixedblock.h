#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A short text as one final deflate block with the fixed codes. Building the dynamic codes
// of a block costs tens of thousands of instructions whatever its size; for the few hundred
// bytes that follow a cut, the fixed codes compress about as well and cost next to nothing.
namespace fixedblock {

// Most bytes for which the fixed codes are worth it: beyond this, dynamic codes pay off.
inline constexpr size_t worthwhileSize = 1 << 10;

// Appends the block to out, continuing at the bit where the count low bits of pending stop
// (count below 8). The block may refer back into history, the historySize bytes that come
// just before text (their last KB).
void append(std::string &out, uint32_t pending, unsigned count, const char *text, size_t size,
            const char *history, size_t historySize);

} // namespace fixedblock
