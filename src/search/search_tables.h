// The search's principal variation and quiet-move count tables.
#pragma once

#include <cstdint>

#include "board/board.h"

namespace quendle {

inline constexpr int PvRowLength = 13;
inline constexpr int PvRows = 25;
inline constexpr int PvSlots = PvRows * PvRowLength;  // 325
inline constexpr int CountPlies = 13;                 // plies 0..12

// Triangular principal variation: row r, ply j is slot 13 * r + j.
extern Move PvTable[PvSlots];
extern std::int32_t PvLength[PvRows];
extern std::int32_t AlphaRaiseCounts[CountPlies][64][64];
extern std::int32_t CutoffCounts[CountPlies][64][64];

// Text of the current "info" line's principal variation.
inline constexpr int PvTextSize = 1024;
extern char PvText[PvTextSize];

inline Move& PvSlot(int row, int ply) { return PvTable[row * PvRowLength + ply]; }

void ClearOrderingTables();
void ClearPrincipalVariation();

}  // namespace quendle
