/*
 * Fills the lookup tables for slider attacks, king steps and directions between squares.
 * InitAttackTables must run before any lookup: until then the arrays are all zero, so sliders and
 * kings seem to attack nothing. The four fills do not depend on one another.
 */
#include "movegen/attack_tables.h"

namespace quendle {

namespace detail {

Bitboard RookAttackStorage[RookEntries.size];
Bitboard BishopAttackStorage[BishopEntries.size];

}  // namespace detail

Bitboard KingAttackTable[64];
std::uint8_t DirectionTable[64][64];

namespace {

// Every blocker occupancy of every square, enumerated as the subsets of its
// mask, gets the attack set walked square by square.
void FillSliderStorage(const detail::SliderEntries& kind, const int (&steps)[4][2],
                       Bitboard* storage) {
  for (int square = 0; square < 64; ++square) {
    const detail::SliderEntry& entry = kind.entries[square];
    Bitboard subset = 0;
    do {
      // Written through the same SliderIndex that the lookups use, so both agree whichever way the
      // index is formed.
      storage[detail::SliderIndex(entry, subset)] = detail::WalkRays(square, steps, subset);
      // Subtracting the mask carries through the bits outside it, giving the next larger subset:
      // mask 0b101 yields 0, 1, 4, 5, then 0 again, which ends the loop.
      subset = (subset - entry.mask) & entry.mask;
    } while (subset != 0);
  }
}

void FillKingTable() {
  for (int square = 0; square < 64; ++square) {
    Bitboard set = 0;
    for (int df = -1; df <= 1; ++df) {
      for (int dr = -1; dr <= 1; ++dr) {
        const int file = FileOf(square) + df;
        const int rank = RankOf(square) + dr;
        // Tested by file and rank, since a step off the h-file would otherwise wrap onto the next
        // rank.
        if ((df != 0 || dr != 0) && file >= 0 && file < 8 && rank >= 0 && rank < 8) {
          set |= SquareBit(MakeSquare(file, rank));
        }
      }
    }
    KingAttackTable[square] = set;
  }
}

std::uint8_t Direction(int a, int b) {
  const int fileDistance = FileOf(b) - FileOf(a);
  const int rankDistance = RankOf(b) - RankOf(a);
  // Also true when a equals b, but that case has rankDistance 0 and falls through to 0.
  const bool diagonal = fileDistance == rankDistance || fileDistance == -rankDistance;
  if (rankDistance > 0) {
    if (fileDistance == 0) return 1;
    if (diagonal) return fileDistance > 0 ? 2 : 8;
  } else if (rankDistance == 0) {
    if (fileDistance > 0) return 3;
    if (fileDistance < 0) return 7;
  } else {
    if (fileDistance == 0) return 5;
    if (diagonal) return fileDistance > 0 ? 4 : 6;
  }
  return 0;
}

void FillDirectionTable() {
  for (int a = 0; a < 64; ++a) {
    for (int b = 0; b < 64; ++b) DirectionTable[a][b] = Direction(a, b);
  }
}

}  // namespace

void InitAttackTables() {
  FillSliderStorage(detail::RookEntries, detail::RookSteps, detail::RookAttackStorage);
  FillSliderStorage(detail::BishopEntries, detail::BishopSteps, detail::BishopAttackStorage);
  FillKingTable();
  FillDirectionTable();
}

}  // namespace quendle
