// Shared helpers of the evaluation tests: boards from FEN and both colours'
// term records.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "board/board.h"
#include "board/fen.h"
#include "eval/eval_terms.h"
#include "eval/evaluate.h"
#include "movegen/attack_tables.h"

namespace quendle::test {

inline void EnsureAttackTables() {
  static const bool built = [] {
    InitAttackTables();
    return true;
  }();
  (void)built;
}

inline Board FromFen(const std::string& fen) {
  EnsureAttackTables();
  return ParseFen(fen.c_str());
}

struct BothTerms {
  EvalTerms white;
  EvalTerms black;
  const EvalTerms& of(bool isWhite) const { return isWhite ? white : black; }
};

inline BothTerms TermsOf(const Board& board) {
  EnsureAttackTables();
  BothTerms terms{};
  EvaluateTerms(board, &terms.white, &terms.black);
  return terms;
}

inline std::int32_t Score(const Board& board, int side) {
  EnsureAttackTables();
  return Evaluate(board, side, 0);
}

// One expected term value of one colour, for tables of cases.
struct TermCase {
  const char* name;
  const char* fen;
  bool white;
  std::size_t term;  // TermIndex of its name
  std::int32_t expected;
};

inline void ExpectTerms(const TermCase* cases, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const TermCase& c = cases[i];
    SCOPED_TRACE(std::string(c.name) + " / " + c.fen);
    EXPECT_EQ(TermsOf(FromFen(c.fen)).of(c.white)[c.term], c.expected);
  }
}

template <std::size_t N>
void ExpectTerms(const TermCase (&cases)[N]) {
  ExpectTerms(cases, N);
}

// A score for a given side.
struct ScoreCase {
  const char* name;
  const char* fen;
  int side;
  std::int32_t expected;
};

template <std::size_t N>
void ExpectScores(const ScoreCase (&cases)[N]) {
  for (const ScoreCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " / " + c.fen);
    EXPECT_EQ(Score(FromFen(c.fen), c.side), c.expected);
  }
}

}  // namespace quendle::test
