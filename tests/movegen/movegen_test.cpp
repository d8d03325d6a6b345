/*
 * Checks the legal move generator on hand-picked boards whose right answer can be worked out by
 * eye: the order of the list, the flag bits in a move word, legality under pins and checks,
 * castling conditions, the list's size limit and boards no game reaches. The usual path is a FEN
 * turned into a Board, run through Generate, then read back as move text with Texts or looked up
 * by text with Find. Tests of order compare the lists as generated, while the legality test sorts
 * both sides first. The attack tables are shared by the whole suite and are filled before its
 * first test.
 */
#include "movegen/movegen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/make_move.h"
#include "movegen/attack_tables.h"
#include "movegen/test_boards.h"

namespace quendle::test {
namespace {

class Generator : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, so the test bodies can generate moves without
  // preparing the attack tables themselves.
  static void SetUpTestSuite() { InitAttackTables(); }
};

// Starts from an empty list: GenerateMoves appends at list.count, so the count has to be zero
// before the call.
MoveList Generate(const Board& board) {
  MoveList list;
  list.count = 0;
  GenerateMoves(board, &list);
  return list;
}

// Eight bytes hold the longest text used here, a promotion such as e7e8q, which needs five
// characters and the terminator. The return copies the buffer into a string before it goes out of
// scope.
std::string Text(Move move) {
  char buffer[8];
  MoveToText(move, buffer);
  return buffer;
}

// Keeps the list's order and any duplicates, so comparing two results also compares order and
// repetition.
std::vector<std::string> Texts(const MoveList& list) {
  std::vector<std::string> texts;
  for (int i = 0; i < list.count; ++i) texts.push_back(Text(list.moves[i]));
  return texts;
}

// The generated word for the move text, or 0 when it is not generated.
Move Find(const MoveList& list, const std::string& text) {
  for (int i = 0; i < list.count; ++i) {
    // Matching by text ignores the flags and piece codes, so a caller can find a move first and
    // then examine the rest of its word. The four promotions of one pawn move stay distinct
    // through their last letter.
    if (Text(list.moves[i]) == text) return list.moves[i];
  }
  // 0 cannot be mistaken for a generated move, since it would mean going from square 0 to square
  // 0.
  return 0;
}

// Pins the exact order: pawn by pawn from the a-file, the single push before the double push, and
// then the knights.
TEST_F(Generator, StartPositionInGeneratedOrder) {
  const MoveList list = Generate(StartPosition);
  const std::vector<std::string> expected = {"a2a3", "a2a4", "b2b3", "b2b4", "c2c3", "c2c4", "d2d3",
                                             "d2d4", "e2e3", "e2e4", "f2f3", "f2f4", "g2g3", "g2g4",
                                             "h2h3", "h2h4", "b1a3", "b1c3", "g1f3", "g1h3"};
  EXPECT_EQ(Texts(list), expected);
  // Nothing can be taken or checked on the first move, so both flags must be clear. The first 16
  // words are the two pushes of eight pawns and the last 4 are knight moves, which the moving
  // piece code must reflect.
  for (int i = 0; i < list.count; ++i) {
    EXPECT_EQ(list.moves[i] & (MoveCapture | MoveGivesCheck), 0u) << Text(list.moves[i]);
    EXPECT_EQ(MovingPiece(list.moves[i]), i < 16 ? Pawn : Knight);
  }
}

// The lists are compared unsorted, so changing the generator's order breaks this test even if the
// same moves come out. Within one piece the targets rise from a1 to h8, rank by rank: the bishop
// on g2 yields f1, f3, h3, e4, d5, c6, b7, a8. Castling is the exception, as it follows the other
// king moves even when its target is on the first rank.
TEST_F(Generator, MoveOrder) {
  struct Case {
    const char* what;
    const char* fen;
    std::vector<std::string> moves;
  };
  const Case cases[] = {
      {"promotions: push, then captures toward the higher file first",
       "3r1r2/4P3/8/8/8/8/8/K6k w",
       {"e7e8q",
        "e7e8r",
        "e7e8b",
        "e7e8n",
        "e7f8q",
        "e7f8r",
        "e7f8b",
        "e7f8n",
        "e7d8q",
        "e7d8r",
        "e7d8b",
        "e7d8n",
        "a1b1",
        "a1a2",
        "a1b2"}},
      {"black pawn: en passant, push, double push, captures; higher file first",
       "k7/1p6/N1N5/8/3pP3/8/8/7K b - e3",
       {"d4e3", "d4d3", "b7b6", "b7b5", "b7c6", "b7a6"}},
      {"pieces: pawns, rooks, knights, bishops, queens, king; castling last",
       "4k3/8/8/8/8/8/P5B1/RN1QK2R w K",
       {"a2a3", "a2a4", "h1f1", "h1g1", "h1h2", "h1h3", "h1h4", "h1h5", "h1h6", "h1h7", "h1h8",
        "b1d2", "b1a3", "b1c3", "g2f1", "g2f3", "g2h3", "g2e4", "g2d5", "g2c6", "g2b7", "g2a8",
        "d1c1", "d1c2", "d1d2", "d1e2", "d1b3", "d1d3", "d1f3", "d1a4", "d1d4", "d1g4", "d1d5",
        "d1h5", "d1d6", "d1d7", "d1d8", "e1f1", "e1d2", "e1e2", "e1f2", "e1g1"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Texts(Generate(BoardFromFen(c.fen))), c.moves) << c.what;
}

// Compares whole move words, so a stray bit fails as surely as a missing one. The from square
// takes the lowest six bits, the target the next six, the promotion piece starts at bit 12, the
// moving piece at bit 26 and the captured piece at bit 29.
TEST_F(Generator, FlagBits) {
  struct Case {
    const char* what;
    const char* fen;
    const char* move;
    // An expected 0 says the move must not be generated, because Find returns 0 for it. With a
    // rook on a1 and the king on e1, e1d1 is such a move: d1 is still on the rook's line.
    Move expected;  // the whole word
  };
  // Builds a quiet move's word, to which the cases add their flags. For the king's e1g1 it would
  // give 4 | 6 << 6 = 0x184, plus 5 << 26 = 0x14000000, the same word the castling case spells out
  // as 0x14000184.
  auto word = [](const char* from, const char* to, PieceCode piece) {
    return static_cast<Move>(Sq(from) | Sq(to) << 6) | static_cast<Move>(piece) << 26;
  };
  // Indexed by piece code and already shifted into place. The literals are unsigned because codes
  // from 4 up reach bit 31.
  const Move captured[7] = {0, 1u << 29, 2u << 29, 3u << 29, 4u << 29, 5u << 29, 6u << 29};
  // The check flag covers more than the moved piece's own attack: the rook that castling brings to
  // f1, a line opened by the piece that left it, and the en passant on d6 that clears both d5 and
  // e5 between the rook on a5 and the king on h5. A promotion keeps Pawn as its moving piece, and
  // the new queen on b8 checks down the file through b7, the square the pawn has just left.
  const Case cases[] = {
      {"white short castle", "4k3/8/8/8/8/8/8/4K2R w K", "e1g1", 0x14000184},
      {"white long castle", "4k3/8/8/8/8/8/8/R3K3 w Q", "e1c1", 0x14000084},
      {"black short castle", "4k2r/8/8/8/8/8/8/4K3 b k", "e8g8", 0x14000FBC},
      {"black long castle", "r3k3/8/8/8/8/8/8/4K3 b q", "e8c8", 0x14000EBC},
      {"castling rook gives check",
       "5k2/8/8/8/8/8/8/4K2R w K",
       "e1g1",
       0x14000184 | MoveGivesCheck},
      {"long castling rook gives check",
       "3k4/8/8/8/8/8/8/R3K3 w Q",
       "e1c1",
       0x14000084 | MoveGivesCheck},
      {"en passant: capture bit, captured code 0",
       "4k3/8/8/3pP3/8/8/8/4K3 w - d6",
       "e5d6",
       word("e5", "d6", Pawn) | MoveEnPassant | MoveCapture},
      {"takes a pawn",
       "4k3/8/8/3p4/4P3/8/8/4K3 w",
       "e4d5",
       word("e4", "d5", Pawn) | MoveCapture | captured[Pawn]},
      {"takes a rook", "4k3/8/8/8/8/8/8/r3K3 w", "e1d1", 0},
      {"takes a knight",
       "4k3/8/8/8/8/8/3n4/4K3 w",
       "e1d2",
       word("e1", "d2", King) | MoveCapture | captured[Knight]},
      {"takes a bishop",
       "4k3/8/8/8/8/8/3b4/4K3 w",
       "e1d2",
       word("e1", "d2", King) | MoveCapture | captured[Bishop]},
      {"takes a queen, checks",
       "3qk3/8/8/8/8/8/8/3QK3 w",
       "d1d8",
       word("d1", "d8", Queen) | MoveCapture | captured[Queen] | MoveGivesCheck},
      {"takes a rook with a knight",
       "4k3/8/8/8/8/2r5/8/1N2K3 w",
       "b1c3",
       word("b1", "c3", Knight) | MoveCapture | captured[Rook]},
      {"knight check", "4k3/8/8/8/8/8/8/1N2K3 w", "b1d2", word("b1", "d2", Knight)},
      {"knight check",
       "4k3/8/8/1N6/8/8/8/4K3 w",
       "b5c7",
       word("b5", "c7", Knight) | MoveGivesCheck},
      {"discovered check by the rook behind a knight",
       "4k3/8/8/8/4N3/8/8/4RK2 w",
       "e4c3",
       word("e4", "c3", Knight) | MoveGivesCheck},
      {"no discovered check moving along the line",
       "4k3/8/8/8/8/4R3/8/4QK2 w",
       "e3e5",
       word("e3", "e5", Rook) | MoveGivesCheck},
      {"king move uncovers a check", "4k3/8/8/8/8/8/8/4K3 w", "e1d1", word("e1", "d1", King)},
      {"king move uncovers a check",
       "7k/8/8/8/3K4/8/1B6/8 w",
       "d4d5",
       word("d4", "d5", King) | MoveGivesCheck},
      {"pawn push checks",
       "4k3/8/5P2/8/8/8/8/4K3 w",
       "f6f7",
       word("f6", "f7", Pawn) | MoveGivesCheck},
      {"double push uncovers a bishop",
       "8/8/8/8/7k/8/5P2/4BK2 w",
       "f2f4",
       word("f2", "f4", Pawn) | MoveGivesCheck},
      {"en passant uncovers a rook through the taken pawn",
       "8/8/8/R2pP2k/8/8/8/4K3 w - d6",
       "e5d6",
       word("e5", "d6", Pawn) | MoveEnPassant | MoveCapture | MoveGivesCheck},
      {"promotion to queen checks along the file it opened",
       "8/1P6/8/8/8/8/8/1k2K3 w",
       "b7b8q",
       word("b7", "b8", Pawn) | MovePromotion | (6u << 12) | MoveGivesCheck},
      {"promotion capture to knight checks",
       "2r5/1P2k3/8/8/8/8/8/4K3 w",
       "b7c8n",
       word("b7", "c8", Pawn) | MovePromotion | (3u << 12) | MoveCapture | captured[Rook] |
           MoveGivesCheck},
  };
  for (const Case& c : cases) {
    const MoveList list = Generate(BoardFromFen(c.fen));
    EXPECT_EQ(Find(list, c.move), c.expected) << c.what << ": " << c.fen << " " << c.move;
  }
}

// The four words share their squares but not the check flag: from e8 a queen or a rook reaches the
// king on a8 along the rank, a bishop or a knight does not.
TEST_F(Generator, PromotionChecksDependOnThePiece) {
  const MoveList list = Generate(BoardFromFen("k7/4P3/8/8/8/8/8/4K3 w"));
  EXPECT_TRUE(GivesCheck(Find(list, "e7e8q")));
  EXPECT_TRUE(GivesCheck(Find(list, "e7e8r")));
  EXPECT_FALSE(GivesCheck(Find(list, "e7e8b")));
  EXPECT_FALSE(GivesCheck(Find(list, "e7e8n")));
  // A missing move would come back as 0, which has no check flag and would pass the two
  // expectations above, so these lines prove the moves exist.
  EXPECT_NE(Find(list, "e7e8b"), 0u);
  EXPECT_NE(Find(list, "e7e8n"), 0u);
}

// Each case gives the complete list, so an illegal extra move fails just like a missing legal one.
TEST_F(Generator, Legality) {
  struct Case {
    const char* what;
    const char* fen;
    std::vector<std::string> moves;  // the whole list
  };
  // En passant needs care because it empties two squares at once. With the king on a5 and a rook
  // on h5, b5c6 removes the pawns on both b5 and c5 and exposes the king, though neither pawn is
  // pinned alone. In the last case it is an answer to check: e4f3 lands on f3 but removes the
  // checking pawn on f4.
  const Case cases[] = {
      {"a rook pinned on the e-file keeps its file moves, the capture included",
       "4r2k/8/8/8/4R3/8/8/4K3 w",
       {"e4e2", "e4e3", "e4e5", "e4e6", "e4e7", "e4e8", "e1d1", "e1f1", "e1d2", "e1e2", "e1f2"}},
      {"en passant that empties the king's rank is not generated",
       "8/8/8/KPp4r/8/8/8/4k3 w - c6",
       {"b5b6", "a5a4", "a5a6", "a5b6"}},
      {"en passant that opens a diagonal through the taken pawn is not generated",
       "b3k3/8/8/3pP3/8/5K2/8/8 w - d6",
       {"e5e6", "f3e2", "f3f2", "f3g2", "f3e3", "f3g3", "f3f4", "f3g4"}},
      {"checkmate: no moves", "R5k1/5ppp/8/8/8/8/8/4K3 b", {}},
      {"stalemate: no moves", "7k/5Q2/6K1/8/8/8/8/8 b", {}},
      {"in check: block, capture or step aside",
       "4k3/8/8/8/1b6/8/8/1N2K2R w K",
       {"b1c3", "b1d2", "e1d1", "e1e2", "e1f1", "e1f2"}},
      {"double check: the king must move", "4k3/8/8/8/1b6/8/3N4/r3K3 w", {"e1e2", "e1f2"}},
      {"the king may not step along the checking line",
       "4k3/8/8/8/8/8/8/r3K3 w",
       {"e1d2", "e1e2", "e1f2"}},
      {"in check along a rank: the double push blocks, the single push does not",
       "4k3/8/8/8/r6K/8/2P5/8 w",
       {"c2c4", "h4g3", "h4h3", "h4g5", "h4h5"}},
      {"pinned pawns: along a file they push, along a diagonal they take the pinner",
       "k3r3/8/8/8/8/2b2p2/3PP3/4K3 w",
       {"d2c3", "e2e3", "e2e4", "e1d1", "e1f1", "e1f2"}},
      {"en passant takes the checking pawn",
       "8/8/8/4k3/4pP2/8/8/4K3 b - f3",
       {"e4f3", "e5d4", "e5d5", "e5d6", "e5e6", "e5f5", "e5f6", "e5f4"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> expected = c.moves;
    std::vector<std::string> got = Texts(Generate(BoardFromFen(c.fen)));
    // Order is the business of MoveOrder, so both sides are sorted here. Duplicates survive
    // sorting, so a move generated twice still fails.
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected) << c.what << ": " << c.fen;
  }
}

// Each case changes one condition and states the effect on both sides. The flag alone is not
// enough: king and rook must stand on their squares, the squares between them must be empty, and
// the king may not start on, cross or land on an attacked square. An attack on b1 does not matter,
// since only the rook passes it, but a piece on b1 blocks long castling.
TEST_F(Generator, Castling) {
  struct Case {
    const char* what;
    const char* fen;
    bool shortCastle;
    bool longCastle;
  };
  const Case cases[] = {
      {"both allowed", "4k3/8/8/8/8/8/8/R3K2R w KQ", true, true},
      {"flags cleared", "4k3/8/8/8/8/8/8/R3K2R w -", false, false},
      {"only the long flag", "4k3/8/8/8/8/8/8/R3K2R w Q", false, true},
      {"king not on its square", "4k3/8/8/8/8/8/8/R2K3R w KQ", false, false},
      {"king on its square and on another", "4k3/8/8/8/8/8/K7/R3K2R w KQ", false, false},
      {"rook missing", "4k3/8/8/8/8/8/8/4K2R w KQ", true, false},
      {"another piece on the corner", "4k3/8/8/8/8/8/8/n3K2R w KQ", true, false},
      {"f1 occupied", "4k3/8/8/8/8/8/8/R3KB1R w KQ", false, true},
      {"g1 occupied", "4k3/8/8/8/8/8/8/R3K1NR w KQ", false, true},
      {"b1 occupied", "4k3/8/8/8/8/8/8/RN2K2R w KQ", true, false},
      {"d1 occupied", "4k3/8/8/8/8/8/8/R2QK2R w KQ", true, false},
      {"in check", "4k3/8/8/8/4r3/8/8/R3K2R w KQ", false, false},
      {"crossing f1 attacked", "4k3/8/8/8/5r2/8/8/R3K2R w KQ", false, true},
      {"landing on g1 attacked", "4k3/8/8/8/6r1/8/8/R3K2R w KQ", false, true},
      {"crossing d1 attacked", "4k3/8/8/8/3r4/8/8/R3K2R w KQ", true, false},
      {"landing on c1 attacked", "4k3/8/8/8/2r5/8/8/R3K2R w KQ", true, false},
      {"b1 attacked: long castling stays", "4k3/8/8/8/1r6/8/8/R3K2R w KQ", true, true},
      {"black: both allowed", "r3k2r/8/8/8/8/8/8/4K3 b kq", true, true},
      {"black: b8 attacked", "r3k2r/8/8/8/8/8/8/1R2K3 b kq", true, true},
      {"black: f8 attacked", "r3k2r/8/8/8/8/8/8/4KR2 b kq", false, true},
  };
  for (const Case& c : cases) {
    const Board board = BoardFromFen(c.fen);
    const MoveList list = Generate(board);
    const bool white = board.whiteToMove != 0;
    // In these boards nothing but a king stands on e1 or e8, and a king goes two files only by
    // castling, so finding the text is proof of castling.
    EXPECT_EQ(Find(list, white ? "e1g1" : "e8g8") != 0, c.shortCastle) << c.what;
    EXPECT_EQ(Find(list, white ? "e1c1" : "e8c8") != 0, c.longCastle) << c.what;
  }
  // Short before long, after the ordinary king moves.
  const std::vector<std::string> texts =
      Texts(Generate(BoardFromFen("4k3/8/8/8/8/8/8/R3K2R w KQ")));
  // Must stop the test when it fails, because size() - 2 would wrap round on a shorter list.
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[texts.size() - 2], "e1g1");
  EXPECT_EQ(texts.back(), "e1c1");
}

// An en passant capture must count as a capture although its captured piece code is 0. The e5 pawn
// comes before the b7 pawn, as pawns are taken from the lower square up.
TEST_F(Generator, CaptureFlagsInListOrder) {
  const Board board = BoardFromFen("r3k3/1P6/8/3pP3/8/8/8/4K3 w - d6");
  const MoveList list = Generate(board);
  std::vector<std::string> captures;
  for (int i = 0; i < list.count; ++i) {
    if (IsCapture(list.moves[i])) captures.push_back(Text(list.moves[i]));
  }
  // The quiet promotion b7b8 is no capture; promotion captures and en passant are.
  EXPECT_EQ(captures, (std::vector<std::string>{"e5d6", "b7a8q", "b7a8r", "b7a8b", "b7a8n"}));
}

// A hand-made board with 223 legal moves: the full list keeps the first 218
// of them, and each selection is still the full list filtered, so the king's
// capture f1e1, which the full list drops, is dropped from the captures too.
TEST_F(Generator, SelectionsOfAFullListThatOverflows) {
  const Board board = BoardFromFen("R4Q1R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNNnKB1 w - -");
  const MoveList all = Generate(board);
  // The rest of the test means something only if the list really is full, so a lower count ends it
  // here.
  ASSERT_EQ(all.count, MaxMoves);
  // Pairs a selecting generator with the test that must pick the same moves, in the same order,
  // out of the full list.
  struct Case {
    void (*generate)(const Board&, MoveList*);
    bool (*keep)(Move);
  };
  const Case cases[] = {
      {GenerateCaptures, [](Move m) { return IsCapture(m); }},
      {GenerateQuietChecks, [](Move m) { return !IsCapture(m) && GivesCheck(m); }},
  };
  for (const Case& c : cases) {
    MoveList kept;
    kept.count = 0;
    for (int i = 0; i < all.count; ++i) {
      // The kept moves are a subset of a list that fits, so this list cannot overflow.
      if (c.keep(all.moves[i])) kept.moves[kept.count++] = all.moves[i];
    }
    MoveList selected;
    selected.count = 0;
    c.generate(board, &selected);
    EXPECT_EQ(Texts(selected), Texts(kept));
  }
}

// Moves are appended after what the list already holds.
TEST_F(Generator, AppendsAfterTheCurrentCount) {
  MoveList list;
  list.count = 1;
  // An arbitrary word standing for an earlier entry. It must survive, and the 20 opening moves
  // after it bring the count to 21.
  list.moves[0] = 12345;
  GenerateMoves(StartPosition, &list);
  EXPECT_EQ(list.count, 21);
  EXPECT_EQ(list.moves[0], 12345u);
  EXPECT_EQ(Text(list.moves[1]), "a2a3");
}

// Boards that a FEN can describe but no game reaches.
TEST_F(Generator, EnPassantFileThatNoCaptureCanUse) {
  struct Case {
    const char* what;
    const char* fen;
    std::vector<std::string> pawnMoves;
  };
  const Case cases[] = {
      {"target square occupied: an ordinary capture, no en passant",
       "4k3/8/3n4/3pP3/8/8/8/4K3 w - d6",
       {"e5e6", "e5d6"}},
      {"no pawn behind the target", "4k3/8/8/4P3/8/8/8/4K3 w - d6", {"e5e6"}},
      {"a piece other than a pawn behind the target", "4k3/8/8/3nP3/8/8/8/4K3 w - d6", {"e5e6"}},
  };
  for (const Case& c : cases) {
    const MoveList list = Generate(BoardFromFen(c.fen));
    std::vector<std::string> pawnMoves;
    for (int i = 0; i < list.count; ++i) {
      if (MovingPiece(list.moves[i]) == Pawn) pawnMoves.push_back(Text(list.moves[i]));
      // None of these boards allows en passant, although their FEN names d6 as the target. On the
      // first one e5d6 is still generated, as a plain capture of the knight.
      EXPECT_FALSE(IsEnPassant(list.moves[i])) << c.what;
    }
    EXPECT_EQ(pawnMoves, c.pawnMoves) << c.what;
  }
  const MoveList list = Generate(BoardFromFen("4k3/8/3n4/3pP3/8/8/8/4K3 w - d6"));
  // The text e5d6 would be the same for en passant, so the captured code is what shows that the
  // knight on d6 is taken.
  EXPECT_EQ(CapturedPiece(Find(list, "e5d6")), static_cast<std::uint32_t>(Knight));
}

// Two things are checked per board: the reason given for refusing it, and that the generator
// respects the list's limit even on a refused board.
TEST_F(Generator, UnsupportedBoards) {
  struct Case {
    const char* fen;
    const char* reason;  // nullptr: supported
  };
  // The board without kings shows that the white king is looked for first. The boards with a queen
  // on e7 differ only in the side to move: a check is accepted when the checked side is to move
  // and refused when it is not. The last board adds one queen to the 218-move board and no longer
  // fits.
  const Case cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", nullptr},
      {"R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w", nullptr},  // 218 moves: fits
      {"4k3/8/8/8/8/8/8/8 w", "no white king"},
      {"8/8/8/8/8/8/8/4K3 b", "no black king"},
      {"8/8/8/8/8/8/8/8 w", "no white king"},
      {"4k3/8/8/8/8/8/8/3KK3 w", "more than one white king"},
      {"3kk3/8/8/8/8/8/8/4K3 b", "more than one black king"},
      {"4k3/8/8/8/8/8/8/P3K3 w", "pawn on a back rank"},
      {"p3k3/8/8/8/8/8/8/4K3 w", "pawn on a back rank"},
      {"P3k3/8/8/8/8/8/8/4K3 w", "pawn on a back rank"},
      {"4k3/8/8/8/8/8/8/p3K3 b", "pawn on a back rank"},
      {"4k3/8/8/8/8/8/8/4K2r b", "side not to move is in check"},
      {"4k3/4Q3/8/8/8/8/8/4K3 w", "side not to move is in check"},
      {"4k3/4Q3/8/8/8/8/8/4K3 b", nullptr},  // in check on the move is a position
      {"R1Q4R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w", "too many moves"},
  };
  for (const Case& c : cases) {
    const Board board = BoardFromFen(c.fen);
    const char* reason = UnsupportedBoardReason(board);
    // EXPECT_STREQ accepts two null pointers as equal and tells null from any text, so supported
    // boards need no separate branch.
    EXPECT_STREQ(reason, c.reason) << c.fen;
    // Whatever the board, the generator stays inside the list.
    MoveList list;
    list.count = 0;
    GenerateMoves(board, &list);
    EXPECT_LE(list.count, MaxMoves) << c.fen;
    // Having a move is a fact about the supported boards of this table, not a general rule: the
    // mate and stalemate in Legality give empty lists.
    if (c.reason == nullptr) {
      EXPECT_GT(list.count, 0) << c.fen;
    }
  }
  // A FEN puts at most one piece on a square, so the overlap is made by hand: a black queen on e1,
  // where the white king already stands. The occupancy has to be refreshed after the direct change
  // to a piece set.
  Board overlap = StartPosition;
  overlap.blackQueens |= SquareBit(Sq("e1"));
  RefreshOccupancy(overlap);
  EXPECT_STREQ(UnsupportedBoardReason(overlap), "two pieces on one square");
  // The largest list that fits must come out whole, so a limit that is one too low shows up here.
  EXPECT_EQ(Generate(BoardFromFen("R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w")).count, 218);
}

}  // namespace
}  // namespace quendle::test
