/*
 * Turns the bytes of an endgame table file into win, draw and loss values or distances for a
 * board. ReadTableLayout runs first: it parses the name, checks the file's start and fills the
 * table with piece orders, index factors, code tables and the offsets of the compressed areas. A
 * probe then finds how the board's colours map to the table's, has Locate turn the squares into
 * one index, and has Decompress walk to the value stored there. Probes only read the table, so the
 * layout must have been read successfully before them. Each read goes through a Reader, whose ok
 * flag records one that runs past the end.
 */
#include "search/syzygy_table.h"

#include <bit>
#include <cstddef>
#include <cstdint>

namespace quendle {

namespace {

// ---------------------------------------------------------------------------
// The format's constant tables, built from the rules that define them.

// The binomial coefficient C(n, k) for n up to 64 and k up to 7; 0 for a
// negative n, as the index arithmetic needs.
struct BinomialTable {
  std::uint64_t values[8][65] = {};
};
constexpr BinomialTable MakeBinomials() {
  BinomialTable table;
  for (int n = 0; n <= 64; ++n) {
    table.values[0][n] = 1;
    for (int k = 1; k < 8; ++k) {
      // Pascal's rule, which needs column n - 1 filled before column n. With n of 0 only k of 0
      // has a choice, so the other entries are 0.
      table.values[k][n] = n == 0 ? 0 : table.values[k - 1][n - 1] + table.values[k][n - 1];
    }
  }
  return table;
}
constexpr BinomialTable Binomials = MakeBinomials();
// Arguments outside the table give 0 rather than a read beyond it, so callers may pass a reduced
// square number or a count taken from a file without a check of their own.
constexpr std::uint64_t Binomial(int n, int k) {
  return n < 0 || n > 64 || k < 0 || k > 7 ? 0 : Binomials.values[k][n];
}

constexpr int Rank(int square) { return square >> 3; }
constexpr int File(int square) { return square & 7; }
// Negative below the a1-h8 diagonal, 0 on it, positive above: b1 gives 0 - 1 = -1 and a2 gives 1.
constexpr int OffDiagonal(int square) { return Rank(square) - File(square); }
// Swaps rank and file, the mirror in the a1-h8 diagonal. For a2 (8) the shifts give 1 and 64, and
// the mask drops the 64, leaving b1 (1).
constexpr int FlipDiagonal(int square) { return ((square >> 3) | (square << 3)) & 63; }
constexpr int FoldedFile(int square) { return File(square) < 4 ? File(square) : 7 - File(square); }

// The ten squares of the a1-d1-d4 triangle every pawnless position is
// turned into: first those off the diagonal, then a1, b2, c3, d4.
constexpr int TriangleSquares[10] = {1, 2, 3, 10, 11, 19, 0, 9, 18, 27};

struct SquareTables {
  int triangle[64] = {};  // a square's triangle number after the board's eight symmetries
  int lower[64] = {};     // below the diagonal: 0-27 in square order; on it: 28-35
  int diagonal[64] = {};  // a1-h8: 0-7; h1-a8: 8-15
  int flap[64] = {};      // a leading pawn's place: file (folded) * 6 + rank - 1
  // A number from 0 to 47 for each pawn square, higher towards the edge files and the lower ranks,
  // the left half one above its mirror: a2 is 48 + 1 - 2 = 47, h2 is 46, b2 is 35 and e7 is 0. The
  // leading pawns are sorted and counted by it.
  int pawnTwist[64] = {};
  int kingPairs[10][64] = {};  // -1 where the kings touch or the pair is not canonical
};

constexpr SquareTables MakeSquareTables() {
  SquareTables t;
  for (int square = 0; square < 64; ++square) {
    int file = FoldedFile(square);
    int rank = Rank(square) < 4 ? Rank(square) : 7 - Rank(square);
    // Folding file and rank leaves the a1-d4 quarter; this swap folds that along the diagonal. a3
    // has file 0 and rank 2, becomes c1 (square 2) and so gets triangle number 1.
    if (rank > file) {
      const int swap = rank;
      rank = file;
      file = swap;
    }
    for (int n = 0; n < 10; ++n) {
      if (TriangleSquares[n] == file + 8 * rank) t.triangle[square] = n;
    }
    // Squares on neither long diagonal get 0, the same as a1, so the entry means something only
    // after OffDiagonal has shown that the square lies on a1-h8.
    t.diagonal[square] = File(square) == Rank(square)       ? File(square)
                         : File(square) + Rank(square) == 7 ? 8 + Rank(square)
                                                            : 0;
    const int r = Rank(square);
    const int m = FoldedFile(square);
    const bool pawnRank = r >= 1 && r <= 6;
    t.flap[square] = pawnRank ? m * 6 + r - 1 : 0;
    t.pawnTwist[square] = pawnRank ? 12 * (4 - m) + (File(square) < 4 ? 1 : 0) - 2 * r : 0;
  }
  // The squares below the diagonal must all be numbered before the next loop, since each square
  // above it copies the number of its mirror: a2 takes b1's 0.
  int below = 0;
  for (int square = 0; square < 64; ++square) {
    if (OffDiagonal(square) < 0) t.lower[square] = below++;
  }
  for (int square = 0; square < 64; ++square) {
    if (OffDiagonal(square) > 0) t.lower[square] = t.lower[FlipDiagonal(square)];
    if (OffDiagonal(square) == 0) t.lower[square] = 28 + File(square);
  }
  // The pairs of kings, the first in the triangle: off the diagonal with
  // any square for the second; on it, first the squares below the
  // diagonal, then (after every such pair) the squares on it.
  const auto touching = [](int a, int b) {
    // Two pieces on the same square count as touching too, so such a pair also gets -1.
    const int files = File(a) - File(b);
    const int ranks = Rank(a) - Rank(b);
    return files >= -1 && files <= 1 && ranks >= -1 && ranks <= 1;
  };
  int next = 0;
  for (int n = 0; n < 10; ++n) {
    for (int square = 0; square < 64; ++square) {
      const int king = TriangleSquares[n];
      // With the first king on the diagonal, a second king above it can be mirrored below without
      // moving the first. Only the lower half is therefore numbered, and the upper half keeps -1.
      const bool allowed = n < 6 ? true : OffDiagonal(square) < 0;
      t.kingPairs[n][square] = allowed && !touching(king, square) ? next++ : -1;
    }
  }
  // This second pass carries on from the same counter, so pairs with both kings on the diagonal
  // follow all the others. The last is d4 with h8, number 461, as the assertion below checks.
  for (int n = 6; n < 10; ++n) {
    for (int square = 0; square < 64; ++square) {
      if (OffDiagonal(square) == 0 && !touching(TriangleSquares[n], square)) {
        t.kingPairs[n][square] = next++;
      }
    }
  }
  return t;
}
constexpr SquareTables Squares = MakeSquareTables();
static_assert(Squares.kingPairs[9][63] == 461, "462 pairs of kings");
static_assert(Squares.lower[63] == 35 && Squares.lower[8] == 0);

// The leading pawns' index: for 1 to 5 of them, where each place of the
// first starts within its file, and the count of each file's positions.
struct PawnTables {
  std::uint64_t index[5][24] = {};
  std::uint64_t factor[5][4] = {};
};
// The row `leading` serves leading + 1 pawns. The first pawn has the highest twist, so the others
// are chosen among the squares of lower twist, and each place starts where the choices of the
// places before it end. For two pawns on file a the twists 47, 45, 43, 41, 39, 37 give starts 0,
// 47, 92, 135, 176, 215 and a factor of 252. The sum restarts on each file because each file is a
// part of the table with its own index.
constexpr PawnTables MakePawnTables() {
  PawnTables t;
  for (int leading = 0; leading < 5; ++leading) {
    for (int file = 0; file < 4; ++file) {
      std::uint64_t sum = 0;
      for (int rank = 0; rank < 6; ++rank) {
        const int place = file * 6 + rank;
        t.index[leading][place] = sum;
        const int square = 8 * (rank + 1) + file;
        sum += leading == 0 ? 1 : Binomial(Squares.pawnTwist[square], leading);
      }
      t.factor[leading][file] = sum;
    }
  }
  return t;
}
constexpr PawnTables Pawns = MakePawnTables();

// Positions of the leading pieces: three unique pieces, or the two kings.
constexpr std::uint64_t LeadingThreeSize = 31332;
constexpr std::uint64_t LeadingKingsSize = 462;

constexpr unsigned char WdlMagic[4] = {0x71, 0xE8, 0x23, 0x5D};
constexpr unsigned char DtzMagic[4] = {0xD7, 0x66, 0x0C, 0xA5};

// ---------------------------------------------------------------------------
// Reading the file: every read is checked against its size.

// Offsets are 64-bit, so that one beyond a 32-bit build's memory is
// refused rather than cut short.
struct Reader {
  const unsigned char* data;
  std::size_t size;
  // Once false it stays false, and the multi-byte and checked reads return 0 when they fail.
  // Callers can thus make several reads and test the flag once, as long as they test it before
  // trusting a result.
  bool ok = true;

  // The comparison is against size - at, after at is known to be within the size, because at +
  // bytes could wrap round and pass.
  bool Has(std::uint64_t at, std::uint64_t bytes) {
    if (at <= size && bytes <= size - at) return true;
    ok = false;
    return false;
  }
  // Does no check of its own: each caller calls Has for the full width first.
  std::uint32_t Byte(std::uint64_t at) const { return data[static_cast<std::size_t>(at)]; }
  std::uint32_t U8(std::uint64_t at) { return Has(at, 1) ? Byte(at) : 0; }
  std::uint32_t U16(std::uint64_t at) { return Has(at, 2) ? Byte(at) | Byte(at + 1) << 8 : 0; }
  std::uint32_t U32(std::uint64_t at) {
    if (!Has(at, 4)) return 0;
    return Byte(at) | Byte(at + 1) << 8 | Byte(at + 2) << 16 | Byte(at + 3) << 24;
  }
  // The compressed codes are read with the highest byte first, so that the next bit of the stream
  // is the top bit of the number. The header fields use the low-byte-first reads above.
  std::uint32_t U32Big(std::uint64_t at) {
    if (!Has(at, 4)) return 0;
    return Byte(at) << 24 | Byte(at + 1) << 16 | Byte(at + 2) << 8 | Byte(at + 3);
  }
  std::uint64_t U64Big(std::uint64_t at) {
    return static_cast<std::uint64_t>(U32Big(at)) << 32 | U32Big(at + 4);
  }
};

Reader ReaderOf(const SyzygyTable& table) { return Reader{table.file.data, table.file.size}; }

// A symbol's pair: its left and right halves, 12 bits each.
std::uint32_t LeftOf(Reader& r, const PairsData& d, std::uint32_t symbol) {
  // Three bytes hold both halves, the middle byte shared: its low four bits end the left half and
  // its high four begin the right. Bytes 0x34, 0x12, 0x05 give left 0x234 and right 0x051.
  const std::size_t at = d.symbolPairs + 3 * std::size_t{symbol};
  return (r.U8(at + 1) & 0xF) << 8 | r.U8(at);
}
std::uint32_t RightOf(Reader& r, const PairsData& d, std::uint32_t symbol) {
  const std::size_t at = d.symbolPairs + 3 * std::size_t{symbol};
  return r.U8(at + 2) << 4 | r.U8(at + 1) >> 4;
}
// A right half with this value marks a symbol that stands for a single value, which is then held
// in its left half.
constexpr std::uint32_t LeafMark = 0xFFF;
// Longer than any block's values: a file claiming more is corrupt.
constexpr std::uint32_t LongestExpansion = 1u << 24;

// The values each symbol expands to, less one, walked without recursion;
// false on a symbol that refers to itself through its halves, to a symbol
// beyond the count, or expands too far.
bool ComputeExpansions(Reader& r, PairsData& d) {
  // Each symbol starts at 0, which is already the answer for a single value, so leaves need only
  // be marked done.
  d.expansion.assign(d.symbols, 0);
  std::vector<std::uint8_t> state(d.symbols, 0);  // 0 new, 1 open, 2 done
  std::vector<std::uint32_t> stack;
  for (std::uint32_t first = 0; first < d.symbols; ++first) {
    if (state[first] == 2) continue;
    stack.push_back(first);
    while (!stack.empty()) {
      const std::uint32_t symbol = stack.back();
      const std::uint32_t right = RightOf(r, d, symbol);
      if (right == LeafMark) {
        state[symbol] = 2;
        stack.pop_back();
        continue;
      }
      const std::uint32_t left = LeftOf(r, d, symbol);
      // The halves index the state array just below, so they are checked against the count before
      // any use.
      if (left >= d.symbols || right >= d.symbols || !r.ok) return false;
      state[symbol] = 1;
      bool ready = true;
      for (const std::uint32_t half : {left, right}) {
        // An open half is one whose own expansion is still waiting on this symbol, which means a
        // cycle. Without this test the walk would never end, nor would the descent in Decompress.
        if (state[half] == 1) return false;
        if (state[half] == 0) {
          stack.push_back(half);
          ready = false;
        }
      }
      if (!ready) {
        // A symbol pushes its halves only on its first visit, at most two of them, so a sound walk
        // stays within this bound. The same symbol may lie on the stack twice; its second visit
        // finds its halves done and computes the same length.
        if (stack.size() > 2 * std::size_t{d.symbols} + 2) return false;
        continue;
      }
      // Lengths are kept less one, so joining two adds one: two single values give 0 + 0 + 1 = 1,
      // meaning two values. The sum is 64-bit and bounded before it is narrowed.
      const std::uint64_t length = std::uint64_t{d.expansion[left]} + d.expansion[right] + 1;
      if (length >= LongestExpansion) return false;
      d.expansion[symbol] = static_cast<std::uint32_t>(length);
      state[symbol] = 2;
      stack.pop_back();
    }
  }
  return true;
}

// The byte counts of one part's three data areas. The headers of all parts come before any of
// these areas, so the sizes are kept here until ReadLayout can give them places.
struct Region {
  std::uint64_t indexBytes = 0;
  std::uint64_t sizeBytes = 0;
  std::uint64_t blockBytes = 0;
};

// The header of one part's compressed values at `at`; `next` is where the
// following header starts.
bool ReadPairs(Reader& r, std::size_t at, std::uint64_t positions, bool wdl, PairsData& d,
               Region& region, std::size_t& next) {
  d.flags = static_cast<std::uint8_t>(r.U8(at));
  // A part with one value throughout has a header of two bytes and no data. Its region stays all
  // zero, and Decompress returns the constant without touching the offsets.
  if (d.flags & 0x80) {
    d.constant = true;
    d.constantValue = static_cast<std::uint16_t>(wdl ? r.U8(at + 1) : 0);
    next = at + 2;
    return r.ok;
  }
  d.blockBits = static_cast<int>(r.U8(at + 1));
  d.indexBits = static_cast<int>(r.U8(at + 2));
  d.realBlocks = r.U32(at + 4);
  // The extra blocks have entries in the size table but no data of their own, hence the two
  // counts: sizeBytes uses the total, blockBytes the real ones.
  d.totalBlocks = d.realBlocks + r.U8(at + 3);
  d.maxLength = static_cast<int>(r.U8(at + 8));
  d.minLength = static_cast<int>(r.U8(at + 9));
  // These bounds keep later shifts defined: indexBits of 1 or more allows the shift by indexBits -
  // 1, and a length from 1 to 32 keeps 64 - length below 64 and fits within the bits Decompress
  // holds ready. The last test catches a block total that wrapped.
  if (!r.ok || d.blockBits > 30 || d.indexBits < 1 || d.indexBits > 62 || d.minLength < 1 ||
      d.maxLength > 32 || d.minLength > d.maxLength || d.totalBlocks < d.realBlocks) {
    return false;
  }
  const int lengths = d.maxLength - d.minLength + 1;
  d.lengthOffsets = at + 10;
  d.symbols = r.U16(at + 10 + 2 * static_cast<std::size_t>(lengths));
  d.symbolPairs = at + 12 + 2 * static_cast<std::size_t>(lengths);
  // The whole pair table is checked before ComputeExpansions allocates and reads by symbol number.
  if (d.symbols == 0 || d.symbols > 4096 || !r.Has(d.symbolPairs, 3 * std::size_t{d.symbols})) {
    return false;
  }
  // An odd number of three-byte entries ends on an odd offset; the added byte puts the following
  // header back on an even one.
  next = d.symbolPairs + 3 * std::size_t{d.symbols} + (d.symbols & 1);
  // Rounded up, so the last stretch of positions gets an entry even if it is not full: 1000
  // positions with 8 index bits give (1000 + 255) >> 8 = 4 entries. Each entry takes six bytes,
  // four for a block and two for an offset.
  const std::uint64_t entries = (positions + (std::uint64_t{1} << d.indexBits) - 1) >> d.indexBits;
  region.indexBytes = 6 * entries;
  region.sizeBytes = 2 * std::uint64_t{d.totalBlocks};
  region.blockBytes = std::uint64_t{d.realBlocks} << d.blockBits;
  if (!ComputeExpansions(r, d)) return false;
  d.base.assign(static_cast<std::size_t>(lengths), 0);
  // Works out the lowest code of each length from the longest, whose lowest code is 0, to the
  // shortest. The difference of two neighbouring offsets is the number of codes of the longer
  // length, and two of those share one shorter prefix. With lengths 1 and 2 and first symbols 2
  // and 0, the base for length 1 is (0 + 2 - 0) / 2 = 1, giving the codes 00, 01 and 1.
  for (int i = lengths - 2; i >= 0; --i) {
    const std::size_t entry = d.lengthOffsets + 2 * static_cast<std::size_t>(i);
    d.base[static_cast<std::size_t>(i)] =
        (d.base[static_cast<std::size_t>(i) + 1] + r.U16(entry) - r.U16(entry + 2)) / 2;
  }
  // Moves each base to the top of 64 bits so that Decompress can compare it directly with the
  // unread stream. This must follow the loop above, which needs the bases as plain numbers.
  for (int i = 0; i < lengths; ++i) {
    d.base[static_cast<std::size_t>(i)] <<= 64 - (d.minLength + i);
  }
  return r.ok;
}

// ---------------------------------------------------------------------------
// The index of a position.

struct Placement {
  // In the order of the encoding's piece list: the square at place i belongs to the piece at place
  // i, until the index functions sort within groups.
  int squares[MaxTablePieces];
  int count = 0;
};

// The groups of equal pieces after the leading `leading` ones.
void SetGroups(PieceEncoding& e, int pieces, int leading, int secondPawns) {
  // A group's size stands at the place of its first piece and the other places hold 0, so a walk
  // steps from group to group by adding the size. Two leading kings and two rooks give 2, 0, 2, 0.
  for (int i = 0; i < MaxTablePieces; ++i) e.groups[i] = 0;
  e.groups[0] = static_cast<std::uint8_t>(leading);
  int i = leading;
  // The second side's pawns always form the group right after the leading pawns, where SetFactors
  // and PawnIndex look for it.
  if (secondPawns > 0) {
    e.groups[i] = static_cast<std::uint8_t>(secondPawns);
    i += secondPawns;
  }
  while (i < pieces) {
    int j = i;
    while (j < pieces && e.pieces[j] == e.pieces[i]) ++j;
    e.groups[i] = static_cast<std::uint8_t>(j - i);
    i = j;
  }
}

// The factor of each group in the index, the groups in the file's order;
// false on an order the groups cannot have.
bool SetFactors(PieceEncoding& e, int pieces, int order, int order2, std::uint64_t leadingSize,
                bool pawns) {
  const int leading = e.groups[0];
  int i = leading;
  if (pawns && order2 < 0xF) i += e.groups[i];
  // The squares left for the remaining groups, with the leading pieces and, if there are any, the
  // second side's pawns already taken off.
  int free = 64 - i;
  std::uint64_t size = 1;
  // The index is a mixed-radix number: each group's factor is the product of the sizes of the
  // groups before it in the file's order. `order` gives the turn of the leading group and `order2`
  // that of the second pawns; the others follow in list order. Two kings at turn 0 and then two
  // rooks give factors 1 and 462, and a size of 462 * C(62, 2) = 873642.
  for (int k = 0; i < pieces || k == order || k == order2; ++k) {
    if (k > MaxTablePieces + 1) return false;
    if (k == order) {
      e.factors[0] = size;
      size *= leadingSize;
    } else if (pawns && k == order2) {
      e.factors[leading] = size;
      // Pawns have 48 squares, less those the leading pawns hold.
      size *= Binomial(48 - leading, e.groups[leading]);
    } else {
      if (i >= pieces || e.groups[i] == 0) return false;
      e.factors[i] = size;
      size *= Binomial(free, e.groups[i]);
      free -= e.groups[i];
      i += e.groups[i];
    }
  }
  e.size = size;
  return size > 0;
}

// The index of the pieces after the leading ones: each group, sorted,
// numbered among the squares the pieces before it leave free.
std::uint64_t GroupsIndex(const PieceEncoding& e, int* p, int from, int pieces, int pawnSkip,
                          bool& ok) {
  std::uint64_t index = 0;
  for (int i = from; i < pieces;) {
    const int size = e.groups[i];
    if (size == 0 || i + size > pieces) {
      ok = false;
      return 0;
    }
    // Equal pieces can trade places without changing the position, so they are put in ascending
    // order to give one index whichever way they were listed. This reorders the caller's squares.
    for (int a = i; a < i + size; ++a) {
      for (int b = a + 1; b < i + size; ++b) {
        if (p[a] > p[b]) {
          const int swap = p[a];
          p[a] = p[b];
          p[b] = swap;
        }
      }
    }
    std::uint64_t s = 0;
    for (int m = i; m < i + size; ++m) {
      // Only pieces of earlier groups are taken off here, as those of the same group are accounted
      // for by the binomials. With earlier pieces on 0 and 9, a pair on 12 and 20 becomes 10 and
      // 18 and gives C(10, 1) + C(18, 2) = 10 + 153 = 163. The second pawns also lose the 8
      // squares of the first rank, where no pawn stands.
      int below = 0;
      for (int l = 0; l < i; ++l) below += p[m] > p[l] ? 1 : 0;
      s += Binomial(p[m] - below - (i == pawnSkip ? 8 : 0), m - i + 1);
    }
    index += s * e.factors[i];
    i += size;
  }
  return index;
}

std::uint64_t PieceIndex(const PieceEncoding& e, bool leadingThree, int* p, int pieces, bool& ok) {
  // All pieces are mirrored together, left to right and then top to bottom, so that the first
  // lands in the a1-d4 quarter and the position stays equivalent.
  if (p[0] & 4) {
    for (int i = 0; i < pieces; ++i) p[i] ^= 7;
  }
  if (p[0] & 0x20) {
    for (int i = 0; i < pieces; ++i) p[i] ^= 0x38;
  }
  const int leading = leadingThree ? 3 : 2;
  // The first piece off the diagonal decides the last symmetry, as those on it do not move in the
  // flip. If it lies beyond the leading group, nothing is flipped, since the leading index is the
  // same either way.
  for (int i = 0; i < pieces; ++i) {
    if (OffDiagonal(p[i]) == 0) continue;
    if (i < leading && OffDiagonal(p[i]) > 0) {
      for (int j = 0; j < pieces; ++j) p[j] = FlipDiagonal(p[j]);
    }
    break;
  }
  std::int64_t lead = 0;
  if (leadingThree) {
    // i and j count the earlier leading pieces on lower squares. Taking them off closes the gaps,
    // leaving 63 choices for the second piece and 62 for the third.
    const int i = p[1] > p[0] ? 1 : 0;
    const int j = (p[2] > p[0] ? 1 : 0) + (p[2] > p[1] ? 1 : 0);
    const int* tri = Squares.triangle;
    const int* diag = Squares.diagonal;
    const int* low = Squares.lower;
    // Four ranges follow one another, by which leading piece is the first off the diagonal: 6 * 63
    // * 62 = 23436 positions, then 4 * 28 * 62 = 6944, then 4 * 7 * 28 = 784, and 4 * 7 * 6 = 168
    // with all three on it. They add up to LeadingThreeSize, and each case starts at the sum of
    // those before it.
    if (OffDiagonal(p[0]) != 0) {
      lead = std::int64_t{tri[p[0]]} * 63 * 62 + (p[1] - i) * 62 + (p[2] - j);
    } else if (OffDiagonal(p[1]) != 0) {
      lead = 6 * 63 * 62 + std::int64_t{diag[p[0]]} * 28 * 62 + low[p[1]] * 62 + p[2] - j;
    } else if (OffDiagonal(p[2]) != 0) {
      lead = 6 * 63 * 62 + 4 * 28 * 62 + std::int64_t{diag[p[0]]} * 7 * 28 + (diag[p[1]] - i) * 28 +
             low[p[2]];
    } else {
      lead = 6 * 63 * 62 + 4 * 28 * 62 + 4 * 7 * 28 + std::int64_t{diag[p[0]]} * 7 * 6 +
             (diag[p[1]] - i) * 6 + (diag[p[2]] - j);
    }
  } else {
    lead = Squares.kingPairs[Squares.triangle[p[0]]][p[1]];
  }
  // A pair of kings marked -1 has no index, so the probe has to fail here rather than scale a
  // negative number.
  if (lead < 0) {
    ok = false;
    return 0;
  }
  return static_cast<std::uint64_t>(lead) * e.factors[0] +
         GroupsIndex(e, p, leading, pieces, -1, ok);
}

// Puts the leading pawn of the lowest place first; its folded file picks
// the part of the table.
int PawnFile(int* p, int leading) {
  // After the loop the first pawn is the one nearest the edge and, on that file, on the lowest
  // rank. A mirrored pair such as a2 and h2 ties and stays as it is; PawnIndex then mirrors the
  // board if the first is on the right half.
  for (int i = 1; i < leading; ++i) {
    if (Squares.flap[p[0]] > Squares.flap[p[i]]) {
      const int swap = p[0];
      p[0] = p[i];
      p[i] = swap;
    }
  }
  return FoldedFile(p[0]);
}

std::uint64_t PawnIndex(const PieceEncoding& e, const int (&pawns)[2], int* p, int pieces,
                        bool& ok) {
  // Only the left-right mirror is used, because pawns move in one direction. PawnFile must have
  // put the leading pawn first before this.
  if (p[0] & 4) {
    for (int i = 0; i < pieces; ++i) p[i] ^= 7;
  }
  const int leading = pawns[0];
  // The other leading pawns go in descending twist, so the last has the lowest and takes the
  // binomial with k of 1. Pawns on a2 and b2 give 0 from the table plus C(35, 1) = 35.
  for (int i = 1; i < leading; ++i) {
    for (int j = i + 1; j < leading; ++j) {
      if (Squares.pawnTwist[p[i]] < Squares.pawnTwist[p[j]]) {
        const int swap = p[i];
        p[i] = p[j];
        p[j] = swap;
      }
    }
  }
  const int t = leading - 1;
  std::uint64_t index = Pawns.index[t][Squares.flap[p[0]]];
  for (int i = t; i > 0; --i) index += Binomial(Squares.pawnTwist[p[i]], t - i + 1);
  index *= e.factors[0];
  return index + GroupsIndex(e, p, leading, pieces, pawns[1] > 0 ? leading : -1, ok);
}

// ---------------------------------------------------------------------------
// Decoding one value.

bool Decompress(Reader& r, const PairsData& d, std::uint64_t index, int& value, bool wdl) {
  if (d.constant) {
    value = d.constantValue;
    return true;
  }
  // Each entry of the sparse index describes the middle of a stretch of positions, so the distance
  // to walk can be negative. With 8 index bits, index 300 falls in entry 1 at 44, which is 44 -
  // 128 = -84 from the middle, and the entry's stored offset is then added.
  const std::uint64_t entry = index >> d.indexBits;
  const std::uint64_t half = std::uint64_t{1} << (d.indexBits - 1);
  std::int64_t literal =
      static_cast<std::int64_t>(index & ((half << 1) - 1)) - static_cast<std::int64_t>(half);
  std::int64_t block = r.U32(d.indexTable + 6 * entry);
  literal += r.U16(d.indexTable + 6 * entry + 4);
  // A corrupt index can point anywhere: the walk stays within the blocks.
  if (block >= d.totalBlocks) return false;
  // Goes back a block at a time until the distance is an offset from a block's start. The size
  // table keeps each block's number of values less one, hence the + 1.
  while (literal < 0) {
    if (--block < 0 || !r.ok) return false;
    literal += r.U16(d.sizeTable + 2 * static_cast<std::size_t>(block)) + 1;
  }
  // The stored offset can also reach past the block, so the walk may have to go forward. It ends
  // with literal as the place of the value within the block.
  for (;;) {
    if (block >= d.totalBlocks || !r.ok) return false;
    const std::uint32_t values = r.U16(d.sizeTable + 2 * static_cast<std::size_t>(block));
    if (literal <= values) break;
    literal -= values + 1;
    ++block;
  }
  // A padding block has a size entry but no data to decode.
  if (block >= d.realBlocks) return false;
  std::uint64_t at = std::uint64_t{d.blocks} + (static_cast<std::uint64_t>(block) << d.blockBits);
  std::uint64_t code = r.U64Big(at);
  at += 8;
  int spare = 0;  // bits of `code` used since the last refill
  std::uint32_t symbol = 0;
  for (;;) {
    if (!r.ok) return false;
    int length = d.minLength;
    // Longer codes have lower bases, so the first base not above the stream gives the length of
    // the next code. The base of the longest length is 0, which any stream satisfies.
    while (code < d.base[static_cast<std::size_t>(length - d.minLength)]) {
      if (++length > d.maxLength) return false;
    }
    const std::size_t k = static_cast<std::size_t>(length - d.minLength);
    // The distance from the base, cut to the code's own bits, counts on from the first symbol of
    // that length.
    symbol = r.U16(d.lengthOffsets + 2 * k) +
             static_cast<std::uint32_t>((code - d.base[k]) >> (64 - length));
    if (symbol >= d.symbols) return false;
    // A symbol may stand for many values; it is skipped whole unless the wanted one lies inside
    // it.
    if (literal < std::int64_t{d.expansion[symbol]} + 1) break;
    literal -= std::int64_t{d.expansion[symbol]} + 1;
    code <<= length;
    spare += length;
    // At least 32 unread bits are thus ready before each code, as many as the longest needs. With
    // 30 bits used and a code of 5, spare becomes 35 and then 3, and the new 32 bits go in just
    // below the 29 still unread.
    if (spare >= 32) {
      spare -= 32;
      code |= std::uint64_t{r.U32Big(at)} << spare;
      at += 4;
    }
  }
  // Goes down the symbol's halves to the single value wanted, turning left while the offset lies
  // within the left half. ComputeExpansions has ruled out cycles and halves beyond the count, so
  // this ends.
  while (d.expansion[symbol] != 0) {
    const std::uint32_t left = LeftOf(r, d, symbol);
    if (literal < std::int64_t{d.expansion[left]} + 1) {
      symbol = left;
    } else {
      literal -= std::int64_t{d.expansion[left]} + 1;
      symbol = RightOf(r, d, symbol);
    }
  }
  const std::size_t pair = d.symbolPairs + 3 * std::size_t{symbol};
  value = static_cast<int>(wdl ? r.U8(pair) : LeftOf(r, d, symbol));
  return r.ok;
}

// ---------------------------------------------------------------------------
// Laying out a file.

constexpr PieceCode KindOfCode(int code) {
  // The low three bits of a code give the kind and bit 3 the side; 0 and 7 name no piece.
  constexpr PieceCode Kinds[8] = {NoPiece, Pawn, Knight, Bishop, Rook, Queen, King, NoPiece};
  return Kinds[code & 7];
}

// True when a side's list holds the table's pieces, each kind's together.
bool ListMatches(const SyzygyTable& t, const PieceEncoding& e, MaterialKey& key) {
  std::uint8_t counts[2][7] = {};
  const int pieces = t.material.pieces;
  for (int i = 0; i < pieces; ++i) {
    const int code = e.pieces[i];
    if (KindOfCode(code) == NoPiece || code > 15) return false;
    ++counts[code >> 3][KindOfCode(code)];
    if (i > 0 && e.pieces[i - 1] != code) {
      // The code differs from the one just before it, so finding it earlier means its pieces are
      // split. SetGroups counts runs of equal codes and would make two groups of one.
      for (int j = 0; j < i - 1; ++j) {
        if (e.pieces[j] == code) return false;
      }
    }
  }
  key = MaterialKeyOf(counts);
  // A file may list the sides the other way round from its name. Both are accepted, and the key
  // handed back tells which way it was.
  return key == t.material.key || key == MirroredMaterialKey(t.material.key);
}

constexpr std::size_t Align(std::size_t at, std::size_t unit) {
  // The unit must be a power of two: 70 aligned to 64 gives 133 with its low six bits cleared,
  // 128. A unit of 1 changes nothing.
  return (at + unit - 1) & ~(unit - 1);
}

struct Layout {
  Region regions[4][2];
};

bool ReadEncodings(Reader& r, SyzygyTable& t, const char*& reason) {
  const TableMaterial& m = t.material;
  const int pieces = m.pieces;
  const int headerBytes = m.hasPawns ? 1 + (m.pawns[1] > 0 ? 1 : 0) : 1;
  for (int f = 0; f < (m.hasPawns ? 4 : 1); ++f) {
    const std::size_t at = 5 + static_cast<std::size_t>(f * (pieces + headerBytes));
    for (int side = 0; side < t.sides; ++side) {
      PieceEncoding& e = t.encodings[f][side];
      // Both sides share the same bytes, the first in the low four bits and the second in the high
      // four.
      const int shift = side == 0 ? 0 : 4;
      const int order = static_cast<int>(r.U8(at) >> shift) & 0xF;
      const int order2 = m.pawns[1] > 0 ? static_cast<int>(r.U8(at + 1) >> shift) & 0xF : 0xF;
      for (int i = 0; i < pieces; ++i) {
        const std::size_t place = at + static_cast<std::size_t>(headerBytes + i);
        e.pieces[i] = static_cast<std::uint8_t>((r.U8(place) >> shift) & 0xF);
      }
      MaterialKey key = 0;
      if (!r.ok || !ListMatches(t, e, key)) {
        reason = "holds pieces its name does not";
        return false;
      }
      // For tables without pawns the first list shows which material is stored as White, and
      // OrientationOf compares the board with it. Tables with pawns use the key of the name
      // instead, set at the end.
      if (!m.hasPawns && f == 0 && side == 0) t.whiteKey = key;
      std::uint64_t leadingSize = 0;
      if (m.hasPawns) {
        // The leading pawns must have the same code in all parts, because Locate places them by
        // the first part's list before it knows which file's part to use.
        const int lead = t.encodings[0][0].pieces[0];
        for (int i = 0; i < m.pawns[0]; ++i) {
          if (e.pieces[i] != lead || KindOfCode(lead) != Pawn) {
            reason = "has its leading pawns out of place";
            return false;
          }
        }
        SetGroups(e, pieces, m.pawns[0], m.pawns[1]);
        leadingSize = Pawns.factor[m.pawns[0] - 1][f];
      } else {
        SetGroups(e, pieces, t.pieceEncodingType0 ? 3 : 2, 0);
        leadingSize = t.pieceEncodingType0 ? LeadingThreeSize : LeadingKingsSize;
      }
      if (!SetFactors(e, pieces, order, order2, leadingSize, m.hasPawns)) {
        reason = "has an impossible piece order";
        return false;
      }
    }
  }
  if (m.hasPawns) t.whiteKey = m.key;
  return true;
}

// Each mapped part holds four maps in a row, each a count followed by that many entries. Only the
// start of the entries is kept, relative to mapArea. `at` is left after the last map, where the
// index tables follow.
bool ReadDtzMaps(Reader& r, SyzygyTable& t, std::size_t& at) {
  t.mapArea = at;
  for (int f = 0; f < t.files; ++f) {
    const std::uint8_t flags = t.pairs[f][0].flags;
    if ((flags & 2) == 0) continue;
    if (flags & 16) {
      at = Align(at, 2);
      for (int i = 0; i < 4; ++i) {
        // Counted in units of two bytes, since the probe doubles it again: a map at the very start
        // of the area has its entries at offset 2 and is stored as 1.
        t.maps[f][i] = static_cast<std::uint32_t>((at + 2 - t.mapArea) / 2);
        at += 2 + 2 * std::size_t{r.U16(at)};
      }
    } else {
      for (int i = 0; i < 4; ++i) {
        t.maps[f][i] = static_cast<std::uint32_t>(at + 1 - t.mapArea);
        at += 1 + std::size_t{r.U8(at)};
      }
    }
  }
  return r.ok && r.Has(t.mapArea, at - t.mapArea);
}

bool ReadLayout(Reader& r, SyzygyTable& t, const char*& reason) {
  const TableMaterial& m = t.material;
  const bool wdl = t.kind == TableKind::Wdl;
  const std::uint32_t flags = r.U8(4);
  const bool split = (flags & 1) != 0;
  if (((flags & 2) != 0) != m.hasPawns) {
    reason = "has a header that does not fit its name";
    return false;
  }
  t.files = m.hasPawns ? 4 : 1;
  t.sides = wdl && split ? 2 : 1;
  // With one side stored, a position with the other side to move is answered by swapping colours,
  // which works only if both sides have the same pieces.
  if (wdl && !split && !m.symmetric) {
    reason = "holds one side of an ending that needs both";
    return false;
  }
  if (!ReadEncodings(r, t, reason)) return false;
  const int headerBytes = m.hasPawns ? 1 + (m.pawns[1] > 0 ? 1 : 0) : 1;
  std::size_t at = 5 + static_cast<std::size_t>(t.files * (m.pieces + headerBytes));
  at += at & 1;
  Layout layout;
  for (int f = 0; f < t.files; ++f) {
    for (int side = 0; side < t.sides; ++side) {
      std::size_t next = 0;
      if (!ReadPairs(r,
                     at,
                     t.encodings[f][side].size,
                     wdl,
                     t.pairs[f][side],
                     layout.regions[f][side],
                     next)) {
        reason = "has a corrupt compression header";
        return false;
      }
      at = next;
    }
  }
  if (!wdl && !ReadDtzMaps(r, t, at)) {
    reason = "has corrupt value maps";
    return false;
  }
  at += at & 1;
  // The areas are grouped by type: the index tables of all parts, then all size tables, then all
  // blocks. Each call goes through the parts in the same order and moves `at` on, so the order of
  // the three calls below is the file's order.
  const auto place =
      [&](std::size_t PairsData::*field, std::uint64_t Region::*bytes, std::size_t align) {
        for (int f = 0; f < t.files; ++f) {
          for (int side = 0; side < t.sides; ++side) {
            at = Align(at, align);
            t.pairs[f][side].*field = at;
            const std::uint64_t length = layout.regions[f][side].*bytes;
            if (!r.Has(at, length)) return false;
            at += static_cast<std::size_t>(length);
          }
        }
        return true;
      };
  if (!place(&PairsData::indexTable, &Region::indexBytes, 1) ||
      !place(&PairsData::sizeTable, &Region::sizeBytes, 1) ||
      !place(&PairsData::blocks, &Region::blockBytes, 64)) {
    reason = "is shorter than its header says";
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Probing.

struct Orientation {
  bool flipColours;  // the board's White is the table's second side
  int side;          // the side to move as the table stores it
};

Orientation OrientationOf(const SyzygyTable& t, const Board& board) {
  const bool blackToMove = SideToMove(board) == Black;
  // Both sides have the same pieces, so the table holds White to move only, and a board with Black
  // to move is read with its colours swapped.
  if (t.material.symmetric) return {blackToMove, 0};
  const bool flip = BoardMaterialKey(board) != t.whiteKey;
  // The table's side is the second when exactly one of the two holds: the colours are swapped, or
  // Black is to move.
  return {flip, flip ? (blackToMove ? 0 : 1) : (blackToMove ? 1 : 0)};
}

// Appends the squares of the board's pieces of the given table code.
bool Place(const Board& board, int code, bool flipColours, int mirror, Placement& p) {
  // The swap turns the code's side into the board's colour. The mirror is applied to each square
  // as it is stored.
  const Colour colour = ((code >> 3) != 0) != flipColours ? Black : White;
  for (Bitboard set = Pieces(board, colour, KindOfCode(code)); set != 0; set &= set - 1) {
    if (p.count >= MaxTablePieces) return false;
    p.squares[p.count++] = std::countr_zero(set) ^ mirror;
  }
  return true;
}

bool PlaceList(const Board& board, const PieceEncoding& e, int pieces, bool flip, int mirror,
               Placement& p) {
  // Place adds all pieces of one code at once, so the count is also the next place in the list to
  // fill. A code that adds nothing would repeat for ever, so it ends the search.
  while (p.count < pieces) {
    const int code = e.pieces[p.count];
    const int before = p.count;
    if (!Place(board, code, flip, mirror, p) || p.count == before) return false;
  }
  return p.count == pieces;
}

// The part of the table (pawn file) and index of the board's position.
struct Located {
  bool ok = false;
  int file = 0;
  std::uint64_t index = 0;
};

Located Locate(const SyzygyTable& t, const Board& board, const Orientation& o, int side) {
  Located where;
  const int pieces = t.material.pieces;
  Placement p;
  bool ok = true;
  if (!t.material.hasPawns) {
    const PieceEncoding& e = t.encodings[0][side];
    if (!PlaceList(board, e, pieces, o.flipColours, 0, p)) return where;
    where.index = PieceIndex(e, t.pieceEncodingType0, p.squares, pieces, ok);
    where.ok = ok && where.index < e.size;
    return where;
  }
  // Swapping colours turns the direction of the pawns, so the ranks are turned as well. Without
  // pawns no mirror is needed, because PieceIndex folds the board both ways itself.
  const int mirror = o.flipColours ? 0x38 : 0;
  if (!Place(board, t.encodings[0][0].pieces[0], o.flipColours, mirror, p) ||
      p.count != t.material.pawns[0]) {
    return where;
  }
  for (int i = 0; i < p.count; ++i) {
    // The pawn tables hold 0 for these ranks, which would pass for a real place, so such a board
    // is refused.
    if (Rank(p.squares[i]) == 0 || Rank(p.squares[i]) == 7) return where;
  }
  where.file = PawnFile(p.squares, p.count);
  const PieceEncoding& e = t.encodings[where.file][side];
  if (!PlaceList(board, e, pieces, o.flipColours, mirror, p)) return where;
  where.index = PawnIndex(e, t.material.pawns, p.squares, pieces, ok);
  where.ok = ok && where.index < e.size;
  return where;
}

}  // namespace

MaterialKey BoardMaterialKey(const Board& board) {
  std::uint8_t counts[2][7] = {};
  for (const Colour colour : {White, Black}) {
    for (const PieceCode kind : PieceKinds) {
      const int n = std::popcount(Pieces(board, colour, kind));
      counts[colour][kind] = static_cast<std::uint8_t>(n > 15 ? 15 : n);
    }
  }
  return MaterialKeyOf(counts);
}

MaterialKey MirroredMaterialKey(MaterialKey key) {
  constexpr MaterialKey SideMask = (MaterialKey{1} << 24) - 1;
  // Each side takes 24 bits, and the two halves change places. A key equal to its mirror has the
  // same pieces on both sides.
  return (key >> 24) | ((key & SideMask) << 24);
}

bool ParseTableName(std::string_view name, TableMaterial& material) {
  material = TableMaterial{};
  const std::size_t split = name.find('v');
  if (split == std::string_view::npos || name.find('v', split + 1) != std::string_view::npos) {
    return false;
  }
  constexpr std::string_view Order = "KQRBNP";
  int strength[2][MaxTablePieces] = {};  // each side's pieces as places in Order
  int counted[2] = {};
  for (int side = 0; side < 2; ++side) {
    const std::string_view part = side == 0 ? name.substr(0, split) : name.substr(split + 1);
    int last = 0;
    for (const char c : part) {
      const std::size_t place = Order.find(c);
      // Pieces must come in the order of the list, so each set of pieces has one spelling: KQRvK
      // is taken and KRQvK refused.
      if (place == std::string_view::npos || static_cast<int>(place) < last) return false;
      // Tested before the piece is stored, as the arrays have room for no more.
      if (counted[0] + counted[1] >= MaxTablePieces) return false;
      last = static_cast<int>(place);
      strength[side][counted[side]++] = last;
      ++material.counts[side][PieceFromChar(static_cast<char>(c - 'A' + 'a'))];
    }
    if (material.counts[side][King] != 1) return false;
  }
  // The stronger side first: more pieces, or as many and no weaker ones.
  if (counted[0] < counted[1]) return false;
  if (counted[0] == counted[1]) {
    // The first difference decides, a lower place in Order being the stronger piece: KQvKR is
    // accepted and KRvKQ refused.
    for (int i = 0; i < counted[0]; ++i) {
      if (strength[1][i] != strength[0][i]) {
        if (strength[1][i] < strength[0][i]) return false;
        break;
      }
    }
  }
  material.pieces = counted[0] + counted[1];
  if (material.pieces < 3) return false;
  material.key = MaterialKeyOf(material.counts);
  material.symmetric = material.key == MirroredMaterialKey(material.key);
  const int first = material.counts[0][Pawn];
  const int second = material.counts[1][Pawn];
  material.hasPawns = first + second > 0;
  // The leading pawns belong to the side with fewer, unless it has none: KPPvKP gives 1 and 2,
  // KPPvK gives 2 and 0. A second count of 0 thus means that only one side has pawns.
  material.pawns[0] = second;
  material.pawns[1] = first;
  if (first > 0 && (second == 0 || first < second)) {
    material.pawns[0] = first;
    material.pawns[1] = second;
  }
  return true;
}

bool ReadTableLayout(SyzygyTable& table, std::string_view name, TableKind kind,
                     const char*& reason) {
  table.name = std::string(name);
  table.kind = kind;
  if (!ParseTableName(name, table.material)) {
    reason = "is not a table's name";
    return false;
  }
  // Counts the kinds a side has exactly one of, the kings included. KRvK has three and is indexed
  // by three leading pieces; KRRvK has two and is indexed by its kings.
  int unique = 0;
  for (int side = 0; side < 2; ++side) {
    for (int k = 1; k <= 6; ++k) unique += table.material.counts[side][k] == 1 ? 1 : 0;
  }
  table.pieceEncodingType0 = unique >= 3;
  Reader r = ReaderOf(table);
  if (table.file.size % 64 != 16) {
    reason = "has the wrong size for a table";
    return false;
  }
  const unsigned char* magic = kind == TableKind::Wdl ? WdlMagic : DtzMagic;
  for (int i = 0; i < 4; ++i) {
    if (r.U8(static_cast<std::size_t>(i)) != magic[i]) {
      reason = "does not start as a table of its kind";
      return false;
    }
  }
  return ReadLayout(r, table, reason);
}

StoredValue ProbeWdlTable(const SyzygyTable& table, const Board& board) {
  StoredValue stored;
  const Orientation o = OrientationOf(table, board);
  if (o.side >= table.sides) return stored;
  const Located where = Locate(table, board, o, o.side);
  if (!where.ok) return stored;
  Reader r = ReaderOf(table);
  int value = 0;
  // The stored values 0 to 4 stand for -2 to 2; a higher one is not a result and leaves the probe
  // without an answer.
  if (!Decompress(r, table.pairs[where.file][o.side], where.index, value, true) || value > 4) {
    return stored;
  }
  stored.found = true;
  stored.value = value - 2;
  return stored;
}

// The caller has to pass the position's win, draw or loss value, because it selects both the map
// and the unit of the stored number.
StoredValue ProbeDtzTable(const SyzygyTable& table, const Board& board, int wdl) {
  StoredValue stored;
  if (wdl < -2 || wdl > 2) return stored;
  const Orientation o = OrientationOf(table, board);
  const Located where = Locate(table, board, o, 0);
  if (!where.ok) return stored;
  const PairsData& d = table.pairs[where.file][0];
  // Such a table holds one side to move, named by the lowest flag bit. For the other side the
  // caller is told so through sideMissing and gets no value. Equal material without pawns serves
  // both sides, as swapping the colours gives the same position.
  if ((d.flags & 1) != o.side && !(table.material.symmetric && !table.material.hasPawns)) {
    stored.sideMissing = true;
    return stored;
  }
  Reader r = ReaderOf(table);
  int value = 0;
  if (!Decompress(r, d, where.index, value, false)) return stored;
  // The map each WDL value (-2 to 2) reads its values from.
  constexpr int MapOfWdl[5] = {1, 3, 0, 2, 0};
  if (d.flags & 2) {
    const std::uint32_t map = table.maps[where.file][MapOfWdl[wdl + 2]];
    // The decoded number is a place in the map rather than a distance. The map's start and the
    // place are in entries, so 16-bit maps double the sum, and the Reader checks the final offset.
    const std::size_t entry = std::size_t{map} + static_cast<std::size_t>(value);
    value = static_cast<int>(d.flags & 16 ? r.U16(table.mapArea + 2 * entry)
                                          : r.U8(table.mapArea + entry));
    if (!r.ok) return stored;
  }
  // Wins and losses may be stored in moves rather than plies.
  const bool inPlies = wdl == 2 ? (d.flags & 4) != 0 : wdl == -2 ? (d.flags & 8) != 0 : false;
  // Values for -1, 0 and 1 are doubled whatever the flags say; those for 2 and -2 only if their
  // flag is clear. A stored 7 then becomes 14 plies.
  if (!inPlies) value *= 2;
  stored.found = true;
  stored.value = value;
  return stored;
}

}  // namespace quendle
