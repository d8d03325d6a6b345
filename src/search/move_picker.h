// The selective search's move picker: the moves of a node one at a time in
// stages, each scored only when it is reached, so that a node cut off by
// its first moves never scores the rest. The stages: the table's move; the
// captures and queen promotions that do not lose material, best victim
// first; the two killers and the counter move; the quiet moves by their
// histories; the losing captures last.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "search/history.h"

namespace quendle {

enum class PickStage : std::uint8_t {
  TableMove,
  ScoreNoisy,
  GoodNoisy,
  FirstKiller,
  SecondKiller,
  Counter,
  ScoreQuiets,
  Quiets,
  BadNoisy,
  Done,
};

// What the search knows at the node that orders its moves.
struct PickHints {
  std::uint16_t tableMove = 0;  // the table's move (see TableMoveBits), 0 for none
  Move killers[2] = {0, 0};
  Move counter = 0;
  // The continuation histories of the moves one and two plies up, or null.
  const ContinuationRow* continuations[2] = {nullptr, nullptr};
};

struct MovePicker {
  MoveList list;  // the node's moves; the caller may drop some before the first pick
  std::int32_t scores[MaxMoves];
  Move bad[MaxMoves];
  int badCount = 0;
  int badNext = 0;
  int next = 0;      // the next move of the stage's range
  int noisyEnd = 0;  // the noisy moves stand first, up to here
  PickStage stage = PickStage::TableMove;
  bool skipQuiets = false;  // set by the search: the quiet stages yield only checks
  bool noisyOnly = false;   // the quiescence search: captures and promotions only
  Move tableMove = 0;       // the generated word of the table's move, once found
  PickHints hints;
  const History* history = nullptr;
  const Board* board = nullptr;
  Colour side = White;
};

// The bits of a move the table keeps: its squares and promotion piece.
constexpr std::uint16_t TableMoveBits(Move move) { return static_cast<std::uint16_t>(move); }

// The legal move of the list the table's bits name, or 0.
Move FindTableMove(const MoveList& list, std::uint16_t bits);

// Generates the board's legal moves (captures only when noisyOnly and the
// side to move is not in check) into the picker.
void StartPicker(MovePicker& picker, const Board& board, const History& history, bool inCheck,
                 bool noisyOnly, const PickHints& hints);

// The next move, 0 when there are no more.
Move NextMove(MovePicker& picker);

// The quiet moves' history score, as the picker orders them.
std::int32_t QuietScore(const History& history, Colour side, const PickHints& hints, Move move);

}  // namespace quendle
