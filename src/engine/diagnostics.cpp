/*
 * Prints the board, its FEN and key, and its legal moves as text for the console. Both move
 * listings first pass the board through RefuseUnsupportedBoard, which prints the reason and ends
 * the command before any move is generated. The board, game and search state are taken by const
 * reference, so these views only read them.
 */
#include "engine/diagnostics.h"

#include <cstring>

#include "board/board.h"
#include "board/fen.h"
#include "io/output.h"
#include "movegen/movegen.h"
#include "search/ordering.h"

namespace quendle {

namespace {

const char* TrueFalse(std::uint32_t flag) { return flag ? "True" : "False"; }

// The board drawing shows an empty square as '.'.
char DrawnLetterAt(const Board& board, int square) {
  const char letter = PieceLetterAt(board, square);
  return letter != '\0' ? letter : '.';
}

}  // namespace

void ReportUnsupportedBoard(const char* reason) {
  PrintFormatted("info string position not supported: %s\n", reason);
}

bool RefuseUnsupportedBoard(const Board& board) {
  const char* reason = UnsupportedBoardReason(board);
  if (reason == nullptr) return false;
  ReportUnsupportedBoard(reason);
  return true;
}

void PrintBoard(const Board& board) {
  WriteLine("");
  // Ten lines of 22 characters, counting each "\r\n", plus the terminator. The copies below leave
  // out the literals' own terminators, so text[220] must be set before printing.
  char text[10 * 22 + 1];
  for (int row = 0; row < 8; ++row) {
    std::memcpy(text + 22 * row, "8| . . . . . . . . |\r\n", 22);
    text[22 * row] = static_cast<char>('8' - row);
  }
  std::memcpy(text + 22 * 8, "  ________________  \r\n", 22);
  std::memcpy(text + 22 * 9, "   a b c d e f g h  \r\n", 22);
  text[220] = '\0';
  for (int square = 0; square < 64; ++square) {
    // Rank 8 is drawn first, and a file's letter sits at column 3 + 2 * file. With rank 3 and file
    // 4 (e4), the index is 22 * 4 + 8 + 3 = 99, in the row labelled '4'.
    text[22 * (7 - RankOf(square)) + 2 * FileOf(square) + 3] = DrawnLetterAt(board, square);
  }
  WriteLine(text);
  PrintFormatted("White oo: %s   White ooo: %s\n",
                 TrueFalse(board.whiteShortCastle),
                 TrueFalse(board.whiteLongCastle));
  PrintFormatted("Black oo: %s   Black ooo: %s\n",
                 TrueFalse(board.blackShortCastle),
                 TrueFalse(board.blackLongCastle));
  PrintFormatted("Fifty Move Variable = %d\n", board.fiftyMoveCounter);
  PrintFormatted("Enpassant Rank No = %d\n", board.enPassantFile);
  WriteLine(board.whiteToMove ? "Side To Move = White" : "Side To Move = Black");
}

namespace {

// The FEN's move number: move 1 where "position" set the game up, as the
// engine reads no move number from a FEN.
int MoveNumber(const Game& game) {
  const int plies = game.history.count > 1 ? game.history.count - 1 : 0;
  // An odd number of plies flips the side to move, so White to move after 1 ply means Black
  // started. The extra ply then gives 1 + (1 + 1) / 2 = move 2.
  const bool blackStarted = (game.board.whiteToMove != 0) == (plies % 2 == 1);
  return 1 + (plies + (blackStarted ? 1 : 0)) / 2;
}

}  // namespace

void ShowPosition(const Game& game) {
  PrintBoard(game.board);
  PrintFormatted("Fen: %s\n", WriteFen(game.board, MoveNumber(game)).text);
  PrintFormatted("Key: %016llx\n", static_cast<unsigned long long>(game.key));
}

void ListMoves(const Board& board) {
  if (RefuseUnsupportedBoard(board)) return;
  const MoveList list = LegalMoves(board);
  char text[8];
  for (int i = 0; i < list.count; ++i) {
    MoveToText(list.moves[i], text);
    PrintFormatted("%s\n", text);
  }
}

void ShowSortedMoves(const Board& board, const SearchState& search) {
  if (RefuseUnsupportedBoard(board)) return;
  MoveList list = LegalMoves(board);
  std::int32_t scores[MaxMoves];
  DisplayMoveScores(search, 0, board, &list, scores);
  const Move pvMove = search.pv[0];
  char text[8];
  for (int i = 0; i < list.count; ++i) {
    const Move move = list.moves[i];
    // A pv of length zero or a zero first move marks nothing as the pv move.
    const bool isPv = search.pvLength[0] > 0 && pvMove != 0 && SameMove(pvMove, move);
    MoveToText(move, text);
    PrintFormatted("%s: %d   %s\n", text, scores[i], isPv ? "True" : "False");
  }
}

}  // namespace quendle
