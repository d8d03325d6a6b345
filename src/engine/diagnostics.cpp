#include "engine/diagnostics.h"

#include <cstring>
#include <initializer_list>

#include "board/board.h"
#include "engine/output.h"
#include "movegen/movegen.h"
#include "search/ordering.h"
#include "search/search_tables.h"

namespace quendle {

namespace {

const char* TrueFalse(std::uint32_t flag) { return flag ? "True" : "False"; }

char PieceLetterAt(const Board& board, int square) {
  // Where a hand-made board stacks pieces, White's show first, then rooks,
  // knights, bishops, queens, king, pawns.
  const Bitboard bit = SquareBit(square);
  for (const Colour colour : {White, Black}) {
    for (const PieceCode kind : {Rook, Knight, Bishop, Queen, King, Pawn}) {
      if (Pieces(board, colour, kind) & bit) {
        const char letter = PieceChar(kind);
        return colour == White ? static_cast<char>(letter - 'a' + 'A') : letter;
      }
    }
  }
  return '.';
}

// The generator only takes boards it can handle; say so instead of listing.
bool RefuseUnsupportedBoard() {
  const char* reason = UnsupportedBoardReason(CurrentBoard);
  if (reason == nullptr) return false;
  PrintFormatted("info string position not supported: %s\n", reason);
  return true;
}

}  // namespace

void PrintBoard() {
  WriteLine("");
  char text[10 * 22 + 1];
  for (int row = 0; row < 8; ++row) {
    std::memcpy(text + 22 * row, "8| . . . . . . . . |\r\n", 22);
    text[22 * row] = static_cast<char>('8' - row);
  }
  std::memcpy(text + 22 * 8, "  ________________  \r\n", 22);
  std::memcpy(text + 22 * 9, "   a b c d e f g h  \r\n", 22);
  text[220] = '\0';
  for (int square = 0; square < 64; ++square) {
    text[22 * (7 - RankOf(square)) + 2 * FileOf(square) + 3] = PieceLetterAt(CurrentBoard, square);
  }
  WriteLine(text);
  PrintFormatted("White oo: %s   White ooo: %s\n",
                 TrueFalse(CurrentBoard.whiteShortCastle),
                 TrueFalse(CurrentBoard.whiteLongCastle));
  PrintFormatted("Black oo: %s   Black ooo: %s\n",
                 TrueFalse(CurrentBoard.blackShortCastle),
                 TrueFalse(CurrentBoard.blackLongCastle));
  PrintFormatted("Fifty Move Variable = %d\n", CurrentBoard.fiftyMoveCounter);
  PrintFormatted("Enpassant Rank No = %d\n", CurrentBoard.enPassantFile);
  WriteLine(CurrentBoard.whiteToMove ? "Side To Move = White" : "Side To Move = Black");
}

void ListMoves() {
  if (RefuseUnsupportedBoard()) return;
  MoveList list;
  list.count = 0;
  GenerateMoves(CurrentBoard, &list);
  char text[8];
  for (int i = 0; i < list.count; ++i) {
    MoveToText(list.moves[i], text);
    PrintFormatted("%s\n", text);
  }
}

void ShowSortedMoves() {
  if (RefuseUnsupportedBoard()) return;
  MoveList list;
  list.count = 0;
  GenerateMoves(CurrentBoard, &list);
  std::int32_t scores[MaxMoves];
  DisplayMoveScores(0, CurrentBoard, &list, scores);
  const Move pvMove = PvTable[0];
  char text[8];
  for (int i = 0; i < list.count; ++i) {
    const Move move = list.moves[i];
    const bool isPv = PvLength[0] > 0 && pvMove != 0 && SameMove(pvMove, move);
    MoveToText(move, text);
    PrintFormatted("%s: %d   %s\n", text, scores[i], isPv ? "True" : "False");
  }
}

}  // namespace quendle
