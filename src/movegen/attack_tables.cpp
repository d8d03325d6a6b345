// Placeholder until this module is written.
#include "movegen/attack_tables.h"

namespace quendle {

Bitboard KingAttackTable[64];
const Bitboard KnightAttackTable[64] = {};
std::uint8_t DirectionTable[64][64];
void InitAttackTables() {}
Bitboard RankAttacks(int, Bitboard) { return 0; }
Bitboard FileAttacks(int, Bitboard) { return 0; }
Bitboard DiagonalAttacks(int, Bitboard) { return 0; }
Bitboard AntiDiagonalAttacks(int, Bitboard) { return 0; }
Bitboard RookAttacks(int, Bitboard) { return 0; }
Bitboard BishopAttacks(int, Bitboard) { return 0; }
Bitboard QueenAttacks(int, Bitboard) { return 0; }

}  // namespace quendle
