// Fuzz target: arbitrary bytes as the text of "position fen <text>", read by
// the FEN reader, with standard and with Chess960 castling, and replayed move
// by move. Whatever the text, the position
// that results must be consistent: its key is the key computed from scratch
// and the last key of the game history, and the move generator takes it or
// refuses it without harm.
#include <cstdint>
#include <cstring>

#include "board/board.h"
#include "board/game.h"
#include "board/keys.h"
#include "engine/position.h"
#include "io/input.h"
#include "io/output.h"
#include "movegen/attack_tables.h"
#include "movegen/movegen.h"

namespace quendle {
namespace {

void DiscardWrite(const char*, std::size_t) {}

void SetUpOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  InitAttackTables();
  SetOutputSink(DiscardWrite);
}

// The words after "position fen" as the reader would hand them over: no line
// ends, no zero bytes, at most a line's length.
void BuildRest(const std::uint8_t* data, std::size_t size, char* line) {
  std::size_t length = 0;
  for (std::size_t i = 0; i < size && length < static_cast<std::size_t>(MaxLineLength); ++i) {
    const char c = static_cast<char>(data[i]);
    line[length++] = c == '\0' || c == '\r' || c == '\n' ? ' ' : c;
  }
  line[length] = '\0';
}

void CheckPosition(const Game& game) {
  if (game.key != ComputeKey(game.board)) __builtin_trap();
  if (game.history.count < 1 || game.history.count > GameHistorySize) __builtin_trap();
  if (game.history.keys[game.history.count - 1] != game.key) __builtin_trap();
  if (UnsupportedBoardReason(game.board) != nullptr) return;
  MoveList list;
  list.count = 0;
  GenerateMoves(game.board, &list);
  if (list.count < 0 || list.count > MaxMoves) __builtin_trap();
}

}  // namespace
}  // namespace quendle

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quendle;
  SetUpOnce();
  static char rest[MaxLineLength + 1];
  static Game game;  // the history is too large for the stack
  BuildRest(data, size, rest);
  for (const CastlingRules rules : {CastlingRules::Standard, CastlingRules::Chess960}) {
    StartGame(game, StartPosition);
    SetPositionFen(game, rest, rules);
    CheckPosition(game);
  }
  return 0;
}
