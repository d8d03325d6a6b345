// Placeholder until this module is written.
#include "engine/perft.h"

namespace quendle {

std::uint64_t Perft(const Board&, int) { return 0; }
std::uint64_t PerftDivide(int, int) { return 0; }
void PerftCommand(const char*) {}

}  // namespace quendle
