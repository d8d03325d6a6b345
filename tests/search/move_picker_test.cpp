// The staged move picker on the perft suites' positions and their
// children: every legal move exactly once, in the stages' order, whatever
// the hints name (moves of this node, moves of another node, moves that
// are no moves at all); the quiescence's captures; the quiet moves skipped
// part way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/fen.h"
#include "board/make_move.h"
#include "movegen/attack_tables.h"
#include "movegen/attacks.h"
#include "movegen/movegen.h"
#include "movegen/perft_positions.h"
#include "search/history.h"
#include "search/move_picker.h"
#include "search/see.h"

namespace quendle {
namespace {

struct Position {
  std::string name;
  Board board;
  MoveList parentMoves;  // the moves of the position before, the other side's
};

std::string MoveName(Move move) {
  char text[8];
  MoveToText(move, text);
  return text;
}

// The suites' positions and every position one move from them.
std::vector<Position> SuitePositions() {
  std::vector<Position> positions;
  auto add = [&](const std::string& fen, const Board& board) {
    const MoveList moves = LegalMoves(board);
    positions.push_back({fen, board, MoveList{}});
    for (int i = 0; i < moves.count; ++i) {
      Board child;
      MakeMoveNoKey(board, moves.moves[i], child);
      positions.push_back({fen + " " + MoveName(moves.moves[i]), child, moves});
    }
  };
  for (const test::PerftPosition& p : test::LoadPerftPositions("perft-standard.epd")) {
    add(p.fen, ParseFen(p.fen));
  }
  for (const test::PerftPosition& p : test::LoadPerftPositions("perft-chess960.epd")) {
    Board board;
    EXPECT_EQ(ReadChess960Fen(p.fen, board), FenStatus::Read) << p.fen;
    add(p.fen, board);
  }
  return positions;
}

const std::vector<Position>& Positions() {
  static const std::vector<Position> positions = SuitePositions();
  return positions;
}

class MovePickerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitAttackTables();
    history_ = std::make_unique<History>();
    // Scores of every sign, so that the quiet moves' order means something.
    std::uint32_t state = 12345;
    auto next = [&] {
      state = state * 1664525u + 1013904223u;
      return static_cast<HistoryScore>(static_cast<std::int32_t>(state >> 17) - HistoryMax);
    };
    for (auto& side : history_->butterfly)
      for (auto& from : side)
        for (HistoryScore& score : from) score = next();
    for (auto& side : history_->captures)
      for (auto& kind : side)
        for (auto& to : kind)
          for (HistoryScore& score : to) score = next();
    for (ContinuationRow& row : history_->continuation)
      for (HistoryScore& score : row) score = next();
    ASSERT_GE(Positions().size(), 2000u);
  }
  static void TearDownTestSuite() { history_.reset(); }

  static std::vector<Move> PickAll(MovePicker& picker, int skipAfter = -1) {
    std::vector<Move> picked;
    if (skipAfter == 0) picker.skipQuiets = true;
    while (const Move move = NextMove(picker)) {
      picked.push_back(move);
      if (static_cast<int>(picked.size()) == skipAfter) picker.skipQuiets = true;
      if (picked.size() > MaxMoves) break;
    }
    return picked;
  }

  static std::unique_ptr<History> history_;
};

std::unique_ptr<History> MovePickerTest::history_;

bool InCheck(const Board& board) { return SideToMoveInCheck(board) != 0; }

// The list's first quiet move that gives check, first quiet move that does
// not, first noisy move and last move, each 0 when there is none.
struct Samples {
  Move quietCheck = 0, quiet = 0, noisy = 0, last = 0;
};

Samples SamplesOf(const MoveList& list) {
  Samples s;
  for (int i = 0; i < list.count; ++i) {
    const Move m = list.moves[i];
    if (IsNoisy(m)) {
      if (s.noisy == 0) s.noisy = m;
    } else if (GivesCheck(m)) {
      if (s.quietCheck == 0) s.quietCheck = m;
    } else if (s.quiet == 0) {
      s.quiet = m;
    }
  }
  if (list.count > 0) s.last = list.moves[list.count - 1];
  return s;
}

// The hints a node may be given: none; moves of the node as table move,
// killers and counter, alone and repeated; the other side's moves, mostly
// illegal here; a table move that names no move at all.
std::vector<PickHints> HintsFor(const Position& position, const MoveList& legal,
                                const History& history) {
  const Samples own = SamplesOf(legal);
  const Samples other = SamplesOf(position.parentMoves);
  std::vector<PickHints> variants;
  variants.push_back(PickHints{});
  auto add = [&](Move table, Move killer0, Move killer1, Move counter) {
    PickHints hints;
    hints.tableMove = TableMoveBits(table);
    hints.killers[0] = killer0;
    hints.killers[1] = killer1;
    hints.counter = counter;
    variants.push_back(hints);
  };
  add(own.quiet, own.quietCheck, own.noisy, own.last);
  add(own.noisy, own.quiet, own.quietCheck, own.quietCheck);
  add(own.quietCheck, own.quietCheck, own.quiet, own.quiet);
  add(own.last, own.quiet, own.quiet, own.noisy);
  add(0, own.quietCheck, own.last, own.quiet);
  add(other.quiet, other.quietCheck, other.noisy, other.last);
  add(other.noisy, own.quiet, other.quiet, own.quietCheck);
  // The quiet moves ordered by the continuation histories as well.
  variants.back().continuations[0] = &history.continuation[100];
  variants.back().continuations[1] = &history.continuation[700];
  PickHints nonsense;
  nonsense.tableMove = 63 | (63 << 6);                                // h8h8
  nonsense.killers[0] = 1 | (1 << 6);                                 // b1b1
  nonsense.counter = MovePromotion | 52 | (60 << 6) | (Queen << 12);  // e7e8q, seldom legal
  variants.push_back(nonsense);
  return variants;
}

std::string Describe(const Position& position, const PickHints& hints) {
  return position.name + " / table " + MoveName(hints.tableMove) + ", killers " +
         MoveName(hints.killers[0]) + " " + MoveName(hints.killers[1]) + ", counter " +
         MoveName(hints.counter);
}

// Each move of `expected` once in `picked`, and nothing else.
::testing::AssertionResult SameMovesOnce(const std::vector<Move>& picked,
                                         const std::vector<Move>& expected) {
  std::map<Move, int> count;
  for (const Move m : expected) count[m] += 1;
  for (const Move m : picked) count[m] -= 1;
  std::string faults;
  for (const auto& [move, left] : count) {
    if (left > 0) faults += " missing " + MoveName(move);
    if (left < 0) faults += " extra " + MoveName(move) + " x" + std::to_string(-left);
  }
  if (faults.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << faults;
}

std::vector<Move> AsVector(const MoveList& list) {
  return std::vector<Move>(list.moves, list.moves + list.count);
}

// The stages' order after the table move: good noisy moves, the killers and
// the counter, the other quiet moves by falling history, the losing noisy
// moves.
enum Kind { GoodNoisy = 0, Special = 1, Quiet = 2, BadNoisy = 3 };

TEST_F(MovePickerTest, EveryLegalMoveOnceInStageOrderTableMoveFirst) {
  int faults = 0;
  for (const Position& position : Positions()) {
    const Board& board = position.board;
    const MoveList legal = LegalMoves(board);
    for (const PickHints& hints : HintsFor(position, legal, *history_)) {
      if (faults > 10) return;
      const std::string where = Describe(position, hints);
      MovePicker picker;
      StartPicker(picker, board, *history_, InCheck(board), false, hints);
      const std::vector<Move> picked = PickAll(picker);
      const auto once = SameMovesOnce(picked, AsVector(legal));
      if (!once) {
        ++faults;
        ADD_FAILURE() << where << ":" << once.message();
        continue;
      }
      const Move table = FindTableMove(legal, hints.tableMove);
      std::size_t start = 0;
      if (table != 0) {
        if (picked.front() != table) {
          ++faults;
          ADD_FAILURE() << where << ": first " << MoveName(picked.front());
        }
        start = 1;
      }
      int lastKind = GoodNoisy;
      std::int32_t lastQuietScore = 0;
      for (std::size_t i = start; i < picked.size(); ++i) {
        const Move m = picked[i];
        const bool special = SameMove(m, hints.killers[0]) || SameMove(m, hints.killers[1]) ||
                             SameMove(m, hints.counter);
        const int kind = IsNoisy(m) ? (SeeAtLeast(board, m, 0) ? GoodNoisy : BadNoisy)
                                    : (special ? Special : Quiet);
        const std::int32_t score = QuietScore(*history_, SideToMove(board), hints, m);
        const bool outOfOrder =
            kind < lastKind || (kind == Quiet && lastKind == Quiet && score > lastQuietScore);
        if (outOfOrder) {
          ++faults;
          ADD_FAILURE() << where << ": " << MoveName(m) << " (kind " << kind << ") at " << i
                        << " after kind " << lastKind;
          break;
        }
        lastKind = kind;
        if (kind == Quiet) lastQuietScore = score;
      }
    }
  }
}

// The quiescence's picker: the captures that do not lose material (the
// losing ones it leaves out, as the quiescence search would), the table's
// capture first whatever it loses; in check, every evasion.
TEST_F(MovePickerTest, NoisyOnlyYieldsTheCapturesOrEveryEvasionInCheck) {
  int faults = 0;
  int inCheck = 0, losing = 0;
  for (const Position& position : Positions()) {
    const Board& board = position.board;
    const MoveList legal = LegalMoves(board);
    const bool check = InCheck(board);
    inCheck += check;
    for (const PickHints& hints : HintsFor(position, legal, *history_)) {
      if (faults > 10) return;
      MovePicker picker;
      StartPicker(picker, board, *history_, check, true, hints);
      const std::vector<Move> picked = PickAll(picker);
      const Move table = FindTableMove(legal, hints.tableMove);
      std::vector<Move> expected;
      for (int i = 0; i < legal.count; ++i) {
        const Move m = legal.moves[i];
        const bool losingCapture = IsCapture(m) && !SeeAtLeast(board, m, 0);
        losing += losingCapture;
        if (check || (IsCapture(m) && (!losingCapture || m == table))) expected.push_back(m);
      }
      const auto once = SameMovesOnce(picked, expected);
      const bool tableFirst =
          table == 0 || (!check && !IsCapture(table)) || (!picked.empty() && picked[0] == table);
      if (!once || !tableFirst) {
        ++faults;
        ADD_FAILURE() << Describe(position, hints) << (check ? " (in check)" : "") << ":"
                      << once.message() << (tableFirst ? "" : " table move not first");
      }
    }
  }
  EXPECT_GT(inCheck, 100);
  EXPECT_GT(losing, 1000);
}

// The search sets skipQuiets once it has seen enough quiet moves: from then
// on no quiet move comes that does not give check (the table move, played
// first, aside), and every quiet check, every noisy move and every losing
// capture not yet played still comes, killers and counter move included.
TEST_F(MovePickerTest, SkippingQuietsKeepsTheChecksAndTheNoisyMoves) {
  int faults = 0;
  for (const Position& position : Positions()) {
    const Board& board = position.board;
    const MoveList legal = LegalMoves(board);
    for (const PickHints& hints : HintsFor(position, legal, *history_)) {
      // Skips from the start, after the table move, and at a few points
      // further on (the good captures, the killers, the quiet moves).
      for (const int skipAfter : {0, 1, 2, 3, 4, 6, 10, 20}) {
        if (faults > 10) return;
        if (skipAfter > legal.count) break;
        MovePicker picker;
        StartPicker(picker, board, *history_, InCheck(board), false, hints);
        const std::vector<Move> picked = PickAll(picker, skipAfter);
        const std::vector<Move> before(picked.begin(), picked.begin() + skipAfter);
        const std::vector<Move> after(picked.begin() + skipAfter, picked.end());
        const Move table = FindTableMove(legal, hints.tableMove);
        std::vector<Move> expected = before;
        for (int i = 0; i < legal.count; ++i) {
          const Move m = legal.moves[i];
          bool played = false;
          for (const Move b : before) played = played || b == m;
          if (played) continue;
          if (IsNoisy(m) || GivesCheck(m) || m == table) expected.push_back(m);
        }
        const auto once = SameMovesOnce(picked, expected);
        if (!once) {
          ++faults;
          ADD_FAILURE() << Describe(position, hints) << ", skipping after " << skipAfter << ":"
                        << once.message();
        }
      }
    }
  }
}

// The fault the test above found: with the quiet moves skipped before the
// killers' stage, a killer or counter move that gave check was played
// neither there nor among the quiet moves, which pass over the killers.
TEST_F(MovePickerTest, SkippedQuietsStillPlayACheckingKillerOrCounterMove) {
  const Board board = ParseFen("4k3/8/8/8/8/8/8/4K2R w K - 0 1");
  const MoveList legal = LegalMoves(board);
  auto named = [&](const char* text) {
    for (int i = 0; i < legal.count; ++i) {
      if (MoveName(legal.moves[i]) == text) return legal.moves[i];
    }
    return Move{0};
  };
  struct Case {
    const char* killer0;
    const char* killer1;
    const char* counter;
  };
  const Case cases[] = {
      {"h1h8", "h1h2", "e1d1"}, {"h1h2", "h1h8", "e1d1"}, {"h1h2", "e1d1", "h1h8"}};
  for (const Case& c : cases) {
    PickHints hints;
    hints.killers[0] = named(c.killer0);
    hints.killers[1] = named(c.killer1);
    hints.counter = named(c.counter);
    ASSERT_TRUE(GivesCheck(named("h1h8")));
    MovePicker picker;
    StartPicker(picker, board, *history_, false, false, hints);
    const std::vector<Move> picked = PickAll(picker, 0);
    std::vector<std::string> names;
    for (const Move m : picked) names.push_back(MoveName(m));
    EXPECT_EQ(std::count(names.begin(), names.end(), "h1h8"), 1)
        << Describe({"", board, {}}, hints);
    for (const std::string& name : names) {
      EXPECT_TRUE(GivesCheck(named(name.c_str()))) << name;
    }
  }
}

}  // namespace
}  // namespace quendle
