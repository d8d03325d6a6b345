// One Syzygy table file (WDL ".rtbw" or DTZ ".rtbz"), mapped and checked:
// its layout read once when it is loaded, then probed by position. Every
// read of the file is bounded by its size, so a corrupt file gives a
// refused table or a failed probe, never a read outside the mapping.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "board/board.h"
#include "platform/platform.h"

namespace quendle {

// The most pieces, kings included, a table of the format holds.
inline constexpr int MaxTablePieces = 7;

enum class TableKind : std::uint8_t { Wdl, Dtz };

// The pieces of each colour, counted by kind, packed into one number: four
// bits for each colour and kind. The key of a board and of a table's
// material compare equal when they hold the same pieces.
using MaterialKey = std::uint64_t;

constexpr MaterialKey MaterialKeyOf(const std::uint8_t (&counts)[2][7]) {
  MaterialKey key = 0;
  for (int colour = 0; colour < 2; ++colour) {
    for (int kind = 1; kind <= 6; ++kind) {
      key |= MaterialKey{counts[colour][kind] & 15u} << (4 * (colour * 6 + kind - 1));
    }
  }
  return key;
}
MaterialKey BoardMaterialKey(const Board& board);
// The key with the colours exchanged.
MaterialKey MirroredMaterialKey(MaterialKey key);

// The material a table's name spells ("KQvKR": White's pieces, then
// Black's). Only names in the format's own order are tables: the stronger
// side first, each side's pieces in the order K Q R B N P.
struct TableMaterial {
  std::uint8_t counts[2][7] = {};  // [colour][PieceCode]
  int pieces = 0;
  int pawns[2] = {};  // [0] the leading pawns' count, [1] the other side's
  bool hasPawns = false;
  bool symmetric = false;
  MaterialKey key = 0;  // as named: the first side White
};
bool ParseTableName(std::string_view name, TableMaterial& material);

// The compressed values of one side of a table (or of one pawn file):
// Huffman-coded symbols in blocks, each symbol expanding to a pair of
// symbols or a single value.
struct PairsData {
  bool constant = false;  // every position holds constantValue
  std::uint16_t constantValue = 0;
  std::uint8_t flags = 0;  // DTZ: which side, how values map
  int blockBits = 0;       // a block holds 2^blockBits bytes
  int indexBits = 0;       // one index entry per 2^indexBits positions
  std::uint32_t realBlocks = 0;
  std::uint32_t totalBlocks = 0;
  int minLength = 0;
  int maxLength = 0;
  std::uint32_t symbols = 0;
  std::size_t lengthOffsets = 0;  // the first symbol of each code length
  std::size_t symbolPairs = 0;    // three bytes a symbol
  std::size_t indexTable = 0;
  std::size_t sizeTable = 0;
  std::size_t blocks = 0;
  std::vector<std::uint32_t> expansion;  // the values a symbol stands for, less one
  std::vector<std::uint64_t> base;       // the lowest code of each length, left-aligned
};

// How the positions of one side (and pawn file) are numbered: the table's
// pieces in the order it encodes them, the sizes of their groups and the
// factor of each group in the index.
struct PieceEncoding {
  std::uint8_t pieces[MaxTablePieces] = {};  // table piece codes: kind 1-6, +8 for the second side
  std::uint8_t groups[MaxTablePieces] = {};  // at the first piece of a group, its size
  std::uint64_t factors[MaxTablePieces] = {};
  std::uint64_t size = 0;  // positions in the index
};

struct SyzygyTable {
  std::string name;
  TableKind kind = TableKind::Wdl;
  TableMaterial material;
  MappedFile file;
  // Which colour the table calls its first: a board whose material is
  // whiteKey is probed as it stands, one whose material is mirrored with
  // the colours exchanged.
  MaterialKey whiteKey = 0;
  int files = 1;  // 4 for a table with pawns: one part per file of the leading pawn
  int sides = 1;  // 2 for a WDL table of an asymmetric ending
  bool pieceEncodingType0 = true;  // three unique pieces lead, else the two kings
  PieceEncoding encodings[4][2];   // [file][side]
  PairsData pairs[4][2];
  // DTZ only: where each file's four value maps start, in the map area.
  std::size_t mapArea = 0;
  std::uint32_t maps[4][4] = {};
};

// Reads the layout of a mapped file named `name` ("KQvKR"); false, with
// the reason, for a file that is not a whole table of that name.
bool ReadTableLayout(SyzygyTable& table, std::string_view name, TableKind kind,
                     const char*& reason);

// What a table holds for a position. A WDL value is -2 (loss) to 2 (win)
// for the side to move; a DTZ value is in plies, for the WDL value given,
// and missing when the table holds only the other side to move.
struct StoredValue {
  bool found = false;
  bool sideMissing = false;
  int value = 0;
};
// The board must hold exactly the table's material (either colour first).
StoredValue ProbeWdlTable(const SyzygyTable& table, const Board& board);
StoredValue ProbeDtzTable(const SyzygyTable& table, const Board& board, int wdl);

}  // namespace quendle
