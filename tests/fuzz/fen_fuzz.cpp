// Fuzz target: arbitrary bytes as the text of "position fen <text>", read by
// the FEN reader and replayed move by move. Whatever the text, the position
// that results must be consistent: its key is the key computed from scratch
// and the last key of the game history, and the move generator takes it or
// refuses it without harm.
#include <cstdint>
#include <cstring>

#include "board/board.h"
#include "board/keys.h"
#include "engine/input.h"
#include "engine/output.h"
#include "engine/position.h"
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

// The line as the reader would hand it over: no line ends, no zero bytes,
// at most MaxLineLength characters.
void BuildLine(const std::uint8_t* data, std::size_t size, char* line) {
  static constexpr char Prefix[] = "position fen ";
  std::memcpy(line, Prefix, sizeof Prefix - 1);
  std::size_t length = sizeof Prefix - 1;
  for (std::size_t i = 0; i < size && length < static_cast<std::size_t>(MaxLineLength); ++i) {
    const char c = static_cast<char>(data[i]);
    line[length++] = c == '\0' || c == '\r' || c == '\n' ? ' ' : c;
  }
  line[length] = '\0';
}

void CheckPosition() {
  if (CurrentKey != ComputeKey(CurrentBoard)) __builtin_trap();
  if (History.count < 1 || History.count > GameHistorySize) __builtin_trap();
  if (History.keys[History.count - 1] != CurrentKey) __builtin_trap();
  if (UnsupportedBoardReason(CurrentBoard) != nullptr) return;
  MoveList list;
  list.count = 0;
  GenerateMoves(CurrentBoard, &list);
  if (list.count < 0 || list.count > MaxMoves) __builtin_trap();
}

}  // namespace
}  // namespace quendle

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quendle;
  SetUpOnce();
  static char line[MaxLineLength + 1];
  BuildLine(data, size, line);
  CurrentBoard = StartPosition;
  ResetCurrentKeyAndHistory();
  SetPositionFen(line);
  CheckPosition();
  return 0;
}
