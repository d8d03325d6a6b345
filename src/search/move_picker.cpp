/*
 * Hands out a node's moves one at a time from a list generated in full at the start. StartPicker
 * fills the list and resets the state; each NextMove call resumes at the stored stage and falls
 * through to later ones until a move turns up. The list is rearranged in place, noisy moves before
 * noisyEnd and the rest after it, with `next` parting the taken moves from those left in the
 * current range. The table's move, killers and counter move stay in the list when played, so later
 * stages must pass over them. The board and history are held by pointer and must outlive the
 * picker.
 */
#include "search/move_picker.h"

#include "movegen/movegen.h"
#include "search/see.h"

namespace quendle {

namespace {

// The list's word of the same move, or 0.
Move Listed(const MoveList& list, Move move) {
  for (int i = 0; i < list.count; ++i) {
    if (SameMove(list.moves[i], move)) return list.moves[i];
  }
  return 0;
}

// Zero matches nothing, not even another zero, so empty killer and counter slots never exclude a
// move.
bool Same(Move a, Move b) { return a != 0 && b != 0 && SameMove(a, b); }

// Victim and promotion values count eightfold and capture history an eighth: a history of 64 adds
// 8, as much as one point of victim value.
std::int32_t NoisyScore(const MovePicker& p, Move move) {
  std::int32_t score = 8 * SeeValue[CapturedKind(move)];
  if (IsPromotion(move)) score += 8 * SeeValue[Queen];
  if (IsCapture(move)) {
    const int moving = static_cast<int>(MovingPiece(move) & 7u);
    score += p.history->captures[p.side][moving][ToSquare(move)][CapturedKind(move)] / 8;
  }
  return score;
}

// Puts the noisy moves first, in their generated order, and scores them.
void ScoreNoisyMoves(MovePicker& p) {
  int end = 0;
  for (int i = 0; i < p.list.count; ++i) {
    const Move move = p.list.moves[i];
    if (!IsNoisy(move)) continue;
    // The swap keeps the noisy moves in order but can reorder the others: quiet a, quiet b,
    // capture C becomes C, b, a.
    p.list.moves[i] = p.list.moves[end];
    p.list.moves[end] = move;
    ++end;
  }
  p.noisyEnd = end;
  for (int i = 0; i < end; ++i) p.scores[i] = NoisyScore(p, p.list.moves[i]);
  p.next = 0;
}

void ScoreQuietMoves(MovePicker& p) {
  for (int i = p.noisyEnd; i < p.list.count; ++i) {
    p.scores[i] = QuietScore(*p.history, p.side, p.hints, p.list.moves[i]);
  }
  p.next = p.noisyEnd;
}

// The best scored move of [next, end), brought to next.
Move TakeBest(MovePicker& p, int end) {
  int best = p.next;
  for (int i = p.next + 1; i < end; ++i) {
    // The strict comparison gives ties to the move standing first.
    if (p.scores[i] > p.scores[best]) best = i;
  }
  const Move move = p.list.moves[best];
  const std::int32_t score = p.scores[best];
  p.list.moves[best] = p.list.moves[p.next];
  p.scores[best] = p.scores[p.next];
  p.list.moves[p.next] = move;
  p.scores[p.next] = score;
  ++p.next;
  return move;
}

bool IsSpecialQuiet(const MovePicker& p, Move move) {
  return move == p.tableMove || Same(move, p.hints.killers[0]) || Same(move, p.hints.killers[1]) ||
         Same(move, p.hints.counter);
}

// A killer or counter move is played in its stage when it is a quiet move
// of this node that no earlier stage played; once the quiet moves are
// skipped, only when it gives check, as the quiet stage would have played
// it (that stage passes over the killers and the counter move).
Move ListedQuiet(const MovePicker& p, Move move, Move earlier1, Move earlier2) {
  if (move == 0 || Same(move, p.tableMove) || Same(move, earlier1) || Same(move, earlier2))
    return 0;
  const Move listed = Listed(p.list, move);
  // A remembered killer can be a capture in this position; the noisy stages have then dealt with
  // it already.
  if (listed == 0 || IsNoisy(listed)) return 0;
  return !p.skipQuiets || GivesCheck(listed) ? listed : 0;
}

Move NextGoodNoisy(MovePicker& p) {
  while (p.next < p.noisyEnd) {
    const Move move = TakeBest(p, p.noisyEnd);
    if (move == p.tableMove) continue;
    if (SeeAtLeast(*p.board, move, 0)) return move;
    // Moves are set aside as they are taken, so the losing ones are later replayed in score order
    // without another exchange evaluation.
    p.bad[p.badCount++] = move;
  }
  return 0;
}

// Once the search skips the quiet moves, those that give check are still
// played, in the order they stand.
Move NextQuiet(MovePicker& p) {
  while (p.next < p.list.count) {
    const Move move = p.skipQuiets ? p.list.moves[p.next++] : TakeBest(p, p.list.count);
    if (IsSpecialQuiet(p, move)) continue;
    if (!p.skipQuiets || GivesCheck(move)) return move;
  }
  return 0;
}

}  // namespace

Move FindTableMove(const MoveList& list, std::uint16_t bits) {
  if (bits == 0) return 0;
  for (int i = 0; i < list.count; ++i) {
    // Only a generated move can be returned, so table bits that fit no move here yield 0.
    if (TableMoveBits(list.moves[i]) == bits) return list.moves[i];
  }
  return 0;
}

std::int32_t QuietScore(const History& history, Colour side, const PickHints& hints, Move move) {
  std::int32_t score = history.butterfly[side][FromSquare(move)][ToSquare(move)];
  const int to = PieceSquareOf(side, move);
  for (const ContinuationRow* row : hints.continuations) {
    // A missing row adds nothing: butterfly 300, one row giving 120 and one null row make 420.
    if (row != nullptr) score += (*row)[to];
  }
  return score;
}

void StartPicker(MovePicker& picker, const Board& board, const History& history, bool inCheck,
                 bool noisyOnly, const PickHints& hints) {
  picker.list.count = 0;
  // In check the full list is generated even for a noisy-only search, since an evasion may be
  // quiet.
  picker.noisyOnly = noisyOnly && !inCheck;
  if (picker.noisyOnly) {
    GenerateCaptures(board, &picker.list);
  } else {
    GenerateMoves(board, &picker.list);
  }
  picker.badCount = 0;
  picker.badNext = 0;
  picker.next = 0;
  picker.noisyEnd = 0;
  picker.stage = PickStage::TableMove;
  picker.skipQuiets = false;
  picker.tableMove = 0;
  picker.hints = hints;
  picker.history = &history;
  picker.board = &board;
  picker.side = SideToMove(board);
}

Move NextMove(MovePicker& p) {
  switch (p.stage) {
    case PickStage::TableMove:
      p.stage = PickStage::ScoreNoisy;
      // The lookup waits for the first pick, so a move the caller dropped from the list after
      // StartPicker is not played here.
      p.tableMove = FindTableMove(p.list, p.hints.tableMove);
      if (p.tableMove != 0) return p.tableMove;
      [[fallthrough]];
    case PickStage::ScoreNoisy:
      ScoreNoisyMoves(p);
      p.stage = PickStage::GoodNoisy;
      [[fallthrough]];
    case PickStage::GoodNoisy:
      if (const Move move = NextGoodNoisy(p)) return move;
      // A noisy-only picker ends here, so the losing captures set aside are never returned.
      if (p.noisyOnly) {
        p.stage = PickStage::Done;
        return 0;
      }
      p.stage = PickStage::FirstKiller;
      [[fallthrough]];
    case PickStage::FirstKiller:
      // The stage advances before the attempt, so each killer is tried once whether or not it is
      // played.
      p.stage = PickStage::SecondKiller;
      if (const Move move = ListedQuiet(p, p.hints.killers[0], 0, 0)) return move;
      [[fallthrough]];
    case PickStage::SecondKiller:
      p.stage = PickStage::Counter;
      if (const Move move = ListedQuiet(p, p.hints.killers[1], p.hints.killers[0], 0)) return move;
      [[fallthrough]];
    case PickStage::Counter:
      p.stage = PickStage::ScoreQuiets;
      if (const Move move = ListedQuiet(p, p.hints.counter, p.hints.killers[0], p.hints.killers[1]))
        return move;
      [[fallthrough]];
    case PickStage::ScoreQuiets:
      p.stage = PickStage::Quiets;
      // With quiets skipped their scores stay unset, so skipQuiets must not be cleared after this
      // point: NextQuiet would then choose by meaningless scores.
      if (p.skipQuiets) {
        p.next = p.noisyEnd;
      } else {
        ScoreQuietMoves(p);
      }
      [[fallthrough]];
    case PickStage::Quiets:
      if (const Move move = NextQuiet(p)) return move;
      p.stage = PickStage::BadNoisy;
      [[fallthrough]];
    case PickStage::BadNoisy:
      while (p.badNext < p.badCount) {
        const Move move = p.bad[p.badNext++];
        if (move != p.tableMove) return move;
      }
      p.stage = PickStage::Done;
      [[fallthrough]];
    case PickStage::Done: break;
  }
  return 0;
}

}  // namespace quendle
