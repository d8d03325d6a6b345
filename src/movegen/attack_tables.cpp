#include "movegen/attack_tables.h"

namespace quendle {

namespace detail {

std::uint8_t RankAttackTable[8][64];
Bitboard FileAttackTable[8][64];
Bitboard DiagonalAttackTable[64][64];
Bitboard AntiDiagonalAttackTable[64][64];

}  // namespace detail

Bitboard KingAttackTable[64];
std::uint8_t DirectionTable[64][64];

namespace {

// The occupancy byte of a line for inner index i: the end positions read as
// empty, so a slider always reaches them when nothing stands before them.
constexpr unsigned OccupancyByte(int index) { return 2u * static_cast<unsigned>(index); }

constexpr bool Occupied(unsigned byte, int position) { return ((byte >> position) & 1u) != 0; }

// Positions along a line that a slider at `position` attacks: up to and
// including the first occupied one in each direction.
constexpr unsigned LinePositionsAttacked(int position, unsigned byte) {
  unsigned set = 0;
  for (int k = position - 1; k >= 0; --k) {
    set |= 1u << k;
    if (Occupied(byte, k)) break;
  }
  for (int k = position + 1; k <= 7; ++k) {
    set |= 1u << k;
    if (Occupied(byte, k)) break;
  }
  return set;
}

void FillRankTable() {
  for (int file = 0; file < 8; ++file) {
    for (int index = 0; index < 64; ++index) {
      detail::RankAttackTable[file][index] =
          static_cast<std::uint8_t>(LinePositionsAttacked(file, OccupancyByte(index)));
    }
  }
}

void FillFileTable() {
  for (int x = 0; x < 8; ++x) {
    for (int index = 0; index < 64; ++index) {
      const unsigned positions = LinePositionsAttacked(x, OccupancyByte(index));
      Bitboard set = 0;
      for (int y = 0; y < 8; ++y) {
        if ((positions >> y) & 1u) set |= SquareBit((7 - y) * 8);
      }
      detail::FileAttackTable[x][index] = set;
    }
  }
}

// Walks from square in steps of `step` while the next square stays on the
// board and off the file that a wrap would land on.
struct DiagonalWalk {
  int step;
  int forbiddenFile;
};

Bitboard WalkDiagonal(int square, DiagonalWalk walk, unsigned byte, int positionOffset) {
  Bitboard set = 0;
  for (int s = square + walk.step; s >= 0 && s < 64 && FileOf(s) != walk.forbiddenFile;
       s += walk.step) {
    set |= SquareBit(s);
    if (Occupied(byte, FileOf(s) - positionOffset)) break;
  }
  return set;
}

void FillDiagonalTables() {
  for (int square = 0; square < 64; ++square) {
    const int d = FileOf(square) - RankOf(square);
    const int t = FileOf(square) + RankOf(square);
    const int diagonalOffset = d > 0 ? d : 0;
    const int antiOffset = t > 7 ? t - 7 : 0;
    for (int index = 0; index < 64; ++index) {
      const unsigned byte = OccupancyByte(index);
      detail::DiagonalAttackTable[square][index] =
          WalkDiagonal(square, {-9, 7}, byte, diagonalOffset) |
          WalkDiagonal(square, {+9, 0}, byte, diagonalOffset);
      detail::AntiDiagonalAttackTable[square][index] =
          WalkDiagonal(square, {-7, 0}, byte, antiOffset) |
          WalkDiagonal(square, {+7, 7}, byte, antiOffset);
    }
  }
}

void FillKingTable() {
  for (int square = 0; square < 64; ++square) {
    Bitboard set = 0;
    for (int df = -1; df <= 1; ++df) {
      for (int dr = -1; dr <= 1; ++dr) {
        const int file = FileOf(square) + df;
        const int rank = RankOf(square) + dr;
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
  FillRankTable();
  FillFileTable();
  FillDiagonalTables();
  FillKingTable();
  FillDirectionTable();
}

}  // namespace quendle
