// Attack sets of every piece kind from every square.
//
// A slider's attack set depends only on what stands on the squares that can
// block it: its lines without the board's edge. Each square has one table per
// slider kind, indexed by that blocker occupancy. The index is the occupancy
// times a per-square factor, shifted down; the factors were searched for once
// so that two occupancies with different attack sets never meet in one entry.
// Where a 64-bit CPU extracts bits in one fast instruction (BMI2, except the first
// two Zen generations, which run it in microcode), that instruction gathers
// the index instead. The lookups are inline because the generator, the attack
// tests and the evaluation call them for every slider of every position.
#pragma once

#include <cstddef>
#include <cstdint>

#include "board/board.h"

#if defined(__x86_64__) && defined(__BMI2__) && !defined(__znver1__) && !defined(__znver2__) && \
    !defined(__tune_znver1__) && !defined(__tune_znver2__)
#include <immintrin.h>
#define QUENDLE_SLIDER_INDEX_BY_PEXT 1
#else
#define QUENDLE_SLIDER_INDEX_BY_PEXT 0
#endif

namespace quendle {

void InitAttackTables();

namespace detail {

constexpr bool OnBoard(int file, int rank) {
  return file >= 0 && file < 8 && rank >= 0 && rank < 8;
}

constexpr Bitboard BuildKnightAttacks(int square) {
  constexpr int Steps[8][2] = {
      {1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
  Bitboard set = 0;
  for (const auto& step : Steps) {
    const int file = FileOf(square) + step[0];
    const int rank = RankOf(square) + step[1];
    if (OnBoard(file, rank)) set |= SquareBit(MakeSquare(file, rank));
  }
  return set;
}

struct KnightTable {
  Bitboard entries[64];
};

constexpr KnightTable BuildKnightTable() {
  KnightTable table{};
  for (int square = 0; square < 64; ++square) table.entries[square] = BuildKnightAttacks(square);
  return table;
}

inline constexpr KnightTable Knights = BuildKnightTable();

// Steps of the four directions of each slider kind.
inline constexpr int RookSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
inline constexpr int BishopSteps[4][2] = {{1, 1}, {-1, -1}, {1, -1}, {-1, 1}};

// The squares a slider's rays cross before their last square on the board.
constexpr Bitboard BlockerMask(int square, const int (&steps)[4][2]) {
  Bitboard mask = 0;
  for (const auto& step : steps) {
    int file = FileOf(square) + step[0];
    int rank = RankOf(square) + step[1];
    while (OnBoard(file + step[0], rank + step[1])) {
      mask |= SquareBit(MakeSquare(file, rank));
      file += step[0];
      rank += step[1];
    }
  }
  return mask;
}

// The slider's rays, each up to and including its first occupied square.
constexpr Bitboard WalkRays(int square, const int (&steps)[4][2], Bitboard occupied) {
  Bitboard set = 0;
  for (const auto& step : steps) {
    int file = FileOf(square) + step[0];
    int rank = RankOf(square) + step[1];
    while (OnBoard(file, rank)) {
      const Bitboard bit = SquareBit(MakeSquare(file, rank));
      set |= bit;
      if (occupied & bit) break;
      file += step[0];
      rank += step[1];
    }
  }
  return set;
}

// clang-format off
inline constexpr Bitboard RookFactors[64] = {
    0x1080004008801020ULL, 0x0840092002c03000ULL, 0x1900200010400900ULL, 0x0880100008000480ULL,
    0x4200100420080200ULL, 0x8100020100080400ULL, 0x0200040110886200ULL, 0x0200008040220411ULL,
    0x0404800084400220ULL, 0x0000401000402000ULL, 0x0086001081220440ULL, 0x0408800800100280ULL,
    0x000a001201040820ULL, 0x8848800200840080ULL, 0x4001000100040200ULL, 0x0442000102105084ULL,
    0x9080010020804100ULL, 0x0040404000201009ULL, 0x0000808010002009ULL, 0x2200090021d00100ULL,
    0x0008008008040080ULL, 0x0004004002010040ULL, 0x0011040008015042ULL, 0x00000a0001768104ULL,
    0x0000800080204009ULL, 0x2010004140002001ULL, 0x9800200280100080ULL, 0x1000100080080080ULL,
    0x0442000a00049020ULL, 0x2100040080020080ULL, 0x0800120400900148ULL, 0x0010040a00128541ULL,
    0x2800804000800030ULL, 0x1010002000400041ULL, 0x4000200011004100ULL, 0x0610008410800800ULL,
    0x0400802402800800ULL, 0xc100020080800400ULL, 0x0002000802000401ULL, 0x0182085882000401ULL,
    0x0220204000808000ULL, 0x2860100040024022ULL, 0x0001002004110040ULL, 0x99101042000a0020ULL,
    0x0004080004008080ULL, 0x0010040002008080ULL, 0x2012004881020004ULL, 0x8300842444820011ULL,
    0x0088403882010200ULL, 0x0820400080210100ULL, 0x0110910040a00300ULL, 0x0801100280080480ULL,
    0x0242009008200600ULL, 0x1002000489500200ULL, 0x0040800200010080ULL, 0x0091800041000080ULL,
    0x0000209300488001ULL, 0x04c1002414824001ULL, 0x020020000b001041ULL, 0x7000100004200901ULL,
    0x8002002004100802ULL, 0x30010002084c0007ULL, 0x0888221800813004ULL, 0x4000002840840112ULL,
};
inline constexpr Bitboard BishopFactors[64] = {
    0xa010041108003100ULL, 0x006082020a002900ULL, 0x6810010619200000ULL, 0x08281a0520000408ULL,
    0x0001104001000400ULL, 0x0018901008048400ULL, 0x00040a0210245280ULL, 0x000200210808a402ULL,
    0x9140048410821200ULL, 0x0800091010820041ULL, 0x20504804832202c0ULL, 0x0100091401081000ULL,
    0x8021011140000012ULL, 0x0810020804450400ULL, 0x208b0542109008a2ULL, 0x0080084a08040204ULL,
    0x0040e2a80811244cULL, 0x2505022008008108ULL, 0x0430220100420040ULL, 0x010a040420220040ULL,
    0x1105000290400000ULL, 0x0093001200822120ULL, 0x4000a62048043004ULL, 0x280120048a015004ULL,
    0x006090002a020814ULL, 0x44042000240800d0ULL, 0x01102800040a4400ULL, 0x1004080080220040ULL,
    0x0001001011004024ULL, 0x0010044000805040ULL, 0x0914041200820100ULL, 0x0004821012821480ULL,
    0x0024040500c05021ULL, 0x0088611002080200ULL, 0x0116080a00040020ULL, 0x4000020080080080ULL,
    0x2450450140840040ULL, 0x0000880201484100ULL, 0x0222020404020092ULL, 0x8081110600002e00ULL,
    0x2842101105000801ULL, 0x1100809008001025ULL, 0x00020202221c0400ULL, 0x0422014022009020ULL,
    0x0210046102100c00ULL, 0xc004008082029102ULL, 0x00aa461801101200ULL, 0x0404080080201108ULL,
    0x020542108c205002ULL, 0x0410544804100100ULL, 0x0040910841100000ULL, 0x0400200042021100ULL,
    0x00004204850400c0ULL, 0x0200100410a42102ULL, 0x1040020801210102ULL, 0x0805040410420000ULL,
    0x2884804130100200ULL, 0x800c262201242000ULL, 0x1058000194108800ULL, 0x0014221054420204ULL,
    0x0104000012a02200ULL, 0x0200881003300100ULL, 0x0140400202840100ULL, 0x0402020801010201ULL,
};
// clang-format on

// Where a square's table starts in its kind's storage, and how its index is
// formed.
struct SliderEntry {
  Bitboard mask;
  Bitboard factor;
  std::uint32_t offset;
  std::uint32_t shift;
};

struct SliderEntries {
  SliderEntry entries[64];
  std::uint32_t size;  // entries of the kind's storage
};

constexpr SliderEntries BuildSliderEntries(const int (&steps)[4][2],
                                           const Bitboard (&factors)[64]) {
  SliderEntries table{};
  std::uint32_t offset = 0;
  for (int square = 0; square < 64; ++square) {
    const Bitboard mask = BlockerMask(square, steps);
    int bits = 0;
    for (Bitboard m = mask; m != 0; m &= m - 1) ++bits;
    table.entries[square] = {mask, factors[square], offset, static_cast<std::uint32_t>(64 - bits)};
    offset += std::uint32_t{1} << bits;
  }
  table.size = offset;
  return table;
}

inline constexpr SliderEntries RookEntries = BuildSliderEntries(RookSteps, RookFactors);
inline constexpr SliderEntries BishopEntries = BuildSliderEntries(BishopSteps, BishopFactors);

// Filled by InitAttackTables.
extern Bitboard RookAttackStorage[RookEntries.size];
extern Bitboard BishopAttackStorage[BishopEntries.size];

inline std::size_t SliderIndex(const SliderEntry& entry, Bitboard occupancy) {
#if QUENDLE_SLIDER_INDEX_BY_PEXT
  return entry.offset + static_cast<std::size_t>(_pext_u64(occupancy, entry.mask));
#else
  return entry.offset +
         static_cast<std::size_t>(((occupancy & entry.mask) * entry.factor) >> entry.shift);
#endif
}

// The whole line through a square (the square included), by direction.
struct LineTable {
  Bitboard diagonal[64];      // a1-h8 direction
  Bitboard antiDiagonal[64];  // h1-a8 direction
};

constexpr LineTable BuildLineTable() {
  LineTable table{};
  for (int square = 0; square < 64; ++square) {
    for (int k = -7; k <= 7; ++k) {
      if (OnBoard(FileOf(square) + k, RankOf(square) + k)) {
        table.diagonal[square] |= SquareBit(MakeSquare(FileOf(square) + k, RankOf(square) + k));
      }
      if (OnBoard(FileOf(square) - k, RankOf(square) + k)) {
        table.antiDiagonal[square] |= SquareBit(MakeSquare(FileOf(square) - k, RankOf(square) + k));
      }
    }
  }
  return table;
}

inline constexpr LineTable Lines = BuildLineTable();

}  // namespace detail

// True when the slider index is gathered by PEXT rather than by multiplication.
inline constexpr bool SliderIndexByPext = QUENDLE_SLIDER_INDEX_BY_PEXT != 0;

extern Bitboard KingAttackTable[64];
inline constexpr const Bitboard (&KnightAttackTable)[64] = detail::Knights.entries;
// Compass code from a to b on a common line: 1 north, 2 north-east, ... 8
// north-west, clockwise; 0 when they share no line or are the same square.
extern std::uint8_t DirectionTable[64][64];

// Slider attack sets: each ray up to and including its first occupied
// square, never the square itself.
inline Bitboard RookAttacks(int square, Bitboard occupancy) {
  return detail::RookAttackStorage[detail::SliderIndex(detail::RookEntries.entries[square],
                                                       occupancy)];
}

inline Bitboard BishopAttacks(int square, Bitboard occupancy) {
  return detail::BishopAttackStorage[detail::SliderIndex(detail::BishopEntries.entries[square],
                                                         occupancy)];
}

inline Bitboard QueenAttacks(int square, Bitboard occupancy) {
  return RookAttacks(square, occupancy) | BishopAttacks(square, occupancy);
}

// The four line halves of the slider attacks, for code that counts them one
// line at a time.
constexpr Bitboard RankOfRookAttacks(int square, Bitboard rookAttacks) {
  return rookAttacks & (Rank1Bits << (8 * RankOf(square)));
}
constexpr Bitboard FileOfRookAttacks(int square, Bitboard rookAttacks) {
  return rookAttacks & (FileABits << FileOf(square));
}
constexpr Bitboard DiagonalOfBishopAttacks(int square, Bitboard bishopAttacks) {
  return bishopAttacks & detail::Lines.diagonal[square];
}
constexpr Bitboard AntiDiagonalOfBishopAttacks(int square, Bitboard bishopAttacks) {
  return bishopAttacks & detail::Lines.antiDiagonal[square];
}

inline Bitboard RankAttacks(int square, Bitboard occupancy) {
  return RankOfRookAttacks(square, RookAttacks(square, occupancy));
}

inline Bitboard FileAttacks(int square, Bitboard occupancy) {
  return FileOfRookAttacks(square, RookAttacks(square, occupancy));
}

// a1-h8 direction
inline Bitboard DiagonalAttacks(int square, Bitboard occupancy) {
  return DiagonalOfBishopAttacks(square, BishopAttacks(square, occupancy));
}

// h1-a8 direction
inline Bitboard AntiDiagonalAttacks(int square, Bitboard occupancy) {
  return AntiDiagonalOfBishopAttacks(square, BishopAttacks(square, occupancy));
}

}  // namespace quendle
