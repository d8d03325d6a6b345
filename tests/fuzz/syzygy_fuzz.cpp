// Fuzz target: arbitrary bytes as a Syzygy table file. The first byte
// chooses the table's name and kind, the rest is the file, cut to a size a
// table can have so that the reader looks past its size check. The file
// is read from a buffer of exactly its size (AddressSanitizer sees any
// read beyond it); whatever its contents, the layout is refused or read,
// and every probe of positions of the table's material gives a value in
// range or none.
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "board/board.h"
#include "movegen/attack_tables.h"
#include "movegen/movegen.h"
#include "search/syzygy_table.h"

namespace quendle {
namespace {

// Pawnless and pawn tables, both encodings of the leading pieces, symmetric
// and not.
constexpr const char* Names[] = {
    "KQvK", "KRvKR", "KNNvK", "KBNvK", "KQvKR", "KPvK", "KPvKP", "KRvKP", "KPPvK", "KQPvK"};
constexpr int NameCount = static_cast<int>(sizeof Names / sizeof Names[0]);

void SetUpOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  InitAttackTables();
}

// A board holding the table's pieces on squares a small generator picks;
// false when the squares clash or the generator refuses the board.
bool PlaceMaterial(const TableMaterial& material, std::uint32_t seed, Board& board) {
  board = Board{};
  board.enPassantFile = -1;
  board.whiteToMove = static_cast<std::uint8_t>(seed & 1);
  Bitboard used = 0;
  for (const Colour colour : {White, Black}) {
    for (const PieceCode kind : PieceKinds) {
      for (int n = 0; n < material.counts[colour][kind]; ++n) {
        seed = seed * 1664525u + 1013904223u;
        const int square = static_cast<int>(seed >> 26);
        if ((used & SquareBit(square)) != 0) return false;
        used |= SquareBit(square);
        Pieces(board, colour, kind) |= SquareBit(square);
      }
    }
  }
  RefreshOccupancy(board);
  return UnsupportedBoardReason(board) == nullptr;
}

}  // namespace
}  // namespace quendle

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quendle;
  SetUpOnce();
  if (size < 1 + 16) return 0;
  const int choice = data[0];
  const char* name = Names[(choice >> 1) % NameCount];
  const TableKind kind = (choice & 1) != 0 ? TableKind::Dtz : TableKind::Wdl;
  const std::size_t bytes = (size - 1 - 16) / 64 * 64 + 16;
  const std::vector<unsigned char> file(data + 1, data + 1 + bytes);
  SyzygyTable table;
  table.file.data = file.data();
  table.file.size = file.size();
  const char* reason = "";
  if (!ReadTableLayout(table, name, kind, reason)) return 0;
  for (std::uint32_t seed = 0; seed < 64; ++seed) {
    Board board;
    if (!PlaceMaterial(table.material, seed * 2654435761u, board)) continue;
    const StoredValue stored = kind == TableKind::Wdl
                                   ? ProbeWdlTable(table, board)
                                   : ProbeDtzTable(table, board, static_cast<int>(seed % 5) - 2);
    if (stored.found && kind == TableKind::Wdl && (stored.value < -2 || stored.value > 2)) {
      std::abort();
    }
  }
  return 0;
}
