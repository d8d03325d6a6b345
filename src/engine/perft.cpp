#include "engine/perft.h"

#include <cstdlib>
#include <cstring>

#include "board/make_move.h"
#include "io/output.h"
#include "movegen/movegen.h"
#include "platform/platform.h"

namespace quendle {

// Every leaf is reached by playing its last move; nothing is counted in bulk
// and no subtree is remembered.
std::uint64_t Perft(const Board& board, int depth) {
  if (depth <= 0) return 1;
  MoveList list;
  list.count = 0;
  GenerateMoves(board, &list);
  std::uint64_t total = 0;
  Board child;
  if (depth == 1) {
    // The leaf moves are still played, one by one; only the call that would
    // return 1 for each of them is saved.
    for (int i = 0; i < list.count; ++i) {
      MakeMoveNoKey(board, list.moves[i], child);
      ++total;
    }
    return total;
  }
  for (int i = 0; i < list.count; ++i) {
    MakeMoveNoKey(board, list.moves[i], child);
    total += Perft(child, depth - 1);
  }
  return total;
}

std::uint64_t PerftDivide(const Board& board, int depth, int top) {
  MoveList list;
  list.count = 0;
  GenerateMoves(board, &list);
  std::uint64_t total = 0;
  char text[8];
  for (int i = 0; i < list.count; ++i) {
    Board child;
    MakeMoveNoKey(board, list.moves[i], child);
    const std::uint64_t count = Perft(child, depth - 1);
    if (depth == top) {
      MoveToText(list.moves[i], text);
      if (depth <= 1) {
        PrintFormatted("%s\r\n", text);
      } else {
        PrintFormatted("%s: %llu\r\n", text, static_cast<unsigned long long>(count));
      }
    }
    total += count;
  }
  return total;
}

namespace {

// The first blank-delimited word of text, copied into word; false if none.
bool FirstWord(const char* text, char* word, std::size_t size) {
  while (*text == ' ') ++text;
  std::size_t length = 0;
  while (text[length] != '\0' && text[length] != ' ') ++length;
  if (length == 0) return false;
  if (length >= size) length = size - 1;
  std::memcpy(word, text, length);
  word[length] = '\0';
  return true;
}

// The value of the leading decimal number, as atoi reads it, but saturating
// instead of overflowing; 0 when the word does not start with a number.
int DepthValue(const char* word) {
  const long value = std::strtol(word, nullptr, 10);
  if (value > 1000) return 1000;
  if (value < -1000) return -1000;
  return static_cast<int>(value);
}

}  // namespace

void PerftCommand(const Board& board, const char* rest) {
  char word[32];
  if (rest == nullptr || !FirstWord(rest, word, sizeof word)) return;
  const int depth = DepthValue(word);
  if (depth < 0) return;
  if (const char* reason = UnsupportedBoardReason(board)) {
    PrintFormatted("info string position not supported: %s\n", reason);
    return;
  }
  const std::uint64_t start = MonotonicMs();
  const std::uint64_t total = depth == 0 ? 1 : PerftDivide(board, depth, depth);
  PrintFormatted("%d=%llu\n", depth, static_cast<unsigned long long>(total));
  PrintFormatted("elapsed time: %llu ms\n", static_cast<unsigned long long>(MonotonicMs() - start));
}

}  // namespace quendle
