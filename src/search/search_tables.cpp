/*
 * Holds one program-wide set of search tables, zero at startup, and resets the counts separately
 * from the principal variation.
 */
#include "search/search_tables.h"

#include <cstring>

namespace quendle {

Move PvTable[PvSlots];
std::int32_t PvLength[PvRows];
std::int32_t AlphaRaiseCounts[CountPlies][64][64];
std::int32_t CutoffCounts[CountPlies][64][64];
char PvText[PvTextSize];

void ClearOrderingTables() {
  // sizeof covers all 13 * 64 * 64 counts only while this stays an array, not a pointer.
  std::memset(AlphaRaiseCounts, 0, sizeof AlphaRaiseCounts);
  std::memset(CutoffCounts, 0, sizeof CutoffCounts);
}

void ClearPrincipalVariation() {
  std::memset(PvTable, 0, sizeof PvTable);
  std::memset(PvLength, 0, sizeof PvLength);
}

}  // namespace quendle
