// The "position" command: setting up the current Board, its key and the
// game history, and replaying (or refusing) the moves after "moves".
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "board/board.h"
#include "board/board_matchers.h"
#include "board/fen.h"
#include "board/keys.h"
#include "engine/dispatcher.h"
#include "engine/engine.h"
#include "engine/key_lines.h"
#include "movegen/attack_tables.h"
#include "movegen/movegen.h"
#include "search/tt.h"
#include "support/engine_process.h"

namespace quendle::test {
namespace {

constexpr PositionKey StartKey = 0x463B96181691FC9CULL;
constexpr PositionKey AfterE2E4Key = 0x823C9B50FD114196ULL;
constexpr const char* AfterE2E4Fen = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";
// The same position as played: no black pawn can take on e3, so the move
// leaves no en-passant file.
constexpr const char* AfterE2E4Played =
    "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1";

// One engine for the whole file; allocated once, it is too large for the stack.
Engine& TheEngine() {
  static const auto engine = std::make_unique<Engine>();
  return *engine;
}

void Position(const std::string& line) { DispatchCommand(TheEngine(), line.c_str()); }

class PositionCommand : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitAttackTables(); }
  void SetUp() override { StartOver(); }
  void TearDown() override { StartOver(); }

  static void StartOver() { StartGame(TheEngine().game, StartPosition); }
  // Something other than the start position, to see that a command resets it.
  static void SetUpOtherPosition() {
    Position("position fen 4k3/8/8/8/8/8/8/4K3 b - - 7 40 moves e8d8 e1d1");
  }

  // The key is right and is the last one of a history of the given length.
  static ::testing::AssertionResult KeysConsistent(int historyCount) {
    const Game& game = TheEngine().game;
    if (game.key != ComputeKey(game.board)) {
      return ::testing::AssertionFailure() << "the game's key differs from the key from scratch";
    }
    if (game.history.count != historyCount) {
      return ::testing::AssertionFailure() << "history holds " << game.history.count << " keys";
    }
    if (game.history.keys[game.history.count - 1] != game.key) {
      return ::testing::AssertionFailure() << "last history key is not the game's key";
    }
    return ::testing::AssertionSuccess();
  }
};

TEST_F(PositionCommand, StartposMovesRecordEveryKeyReached) {
  Position("position startpos moves e2e4 e7e5");
  ASSERT_TRUE(KeysConsistent(3));
  EXPECT_EQ(TheEngine().game.history.keys[0], StartKey);
  EXPECT_EQ(TheEngine().game.history.keys[1], AfterE2E4Key);
  EXPECT_TRUE(SameBoard(TheEngine().game.board,
                        ParseFen("rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2")));
}

TEST_F(PositionCommand, StartposWithoutMovesGivesTheStartAndOneKey) {
  const char* lines[] = {
      "position startpos",
      "position startpos   ",
      "position startpos moves",
      "position startpos moves    ",
      "position startpos \tmoves\t",
      // "moves" is only recognised in lower case.
      "position startpos Moves e2e4",
      "position startpos MOVES e2e4",
  };
  for (const char* line : lines) {
    SetUpOtherPosition();
    Position(line);
    EXPECT_TRUE(SameBoard(TheEngine().game.board, StartPosition)) << line;
    EXPECT_EQ(TheEngine().game.key, StartKey) << line;
    EXPECT_TRUE(KeysConsistent(1)) << line;
  }
}

TEST_F(PositionCommand, FenSetsTheBoardKeyAndHistory) {
  struct FenLine {
    const char* line;
    const char* fen;  // what the current Board must equal
    int historyCount;
  };
  const FenLine cases[] = {
      {"position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
       "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
       1},
      // Four fields are a whole position with the counter at 0.
      {"position fen rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3", AfterE2E4Fen, 1},
      {"position fen rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 moves e7e5",
       "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2",
       2},
      {"position fen 4k3/8/8/8/8/8/8/4K3 w - - 300 1", "4k3/8/8/8/8/8/8/4K3 w - - 44 1", 1},
      {"position   fen   4k3/8/8/8/8/8/8/4K3 w - - 3 1   ", "4k3/8/8/8/8/8/8/4K3 w - - 3 1", 1},
      // Written in another case, "moves" falls into the ignored fields.
      {"position fen 4k3/8/8/8/8/8/8/4K3 w - - 3 1 Moves e1e2", "4k3/8/8/8/8/8/8/4K3 w - - 3 1", 1},
      {"position fen 4k3/8/8/8/8/8/8/4K3 w - - 3 1 moves", "4k3/8/8/8/8/8/8/4K3 w - - 3 1", 1},
      {"position fen 4k3/8/8/8/8/8/8/4K3 w - - 3 1 moves e1e2 e8d7",
       "8/3k4/8/8/8/8/4K3/8 w - - 5 1",
       3},
  };
  for (const FenLine& c : cases) {
    SetUpOtherPosition();
    Position(c.line);
    EXPECT_TRUE(SameBoard(TheEngine().game.board, ParseFen(c.fen))) << c.line;
    EXPECT_TRUE(KeysConsistent(c.historyCount)) << c.line;
  }
}

TEST_F(PositionCommand, UnusableEnPassantSquareThenAMoveKeepsTheKeyRight) {
  Position(std::string("position fen ") + AfterE2E4Fen + " moves g8f6");
  EXPECT_TRUE(KeysConsistent(2));
  EXPECT_EQ(TheEngine().game.history.keys[0], AfterE2E4Key);
  EXPECT_EQ(TheEngine().game.board.enPassantFile, -1);
  EXPECT_EQ(TheEngine().game.board.fiftyMoveCounter, 1);
}

TEST_F(PositionCommand, MoveTextInEitherCase) {
  struct CaseLine {
    const char* line;
    const char* fen;
  };
  const CaseLine cases[] = {
      {"position startpos moves E2E4", AfterE2E4Played},
      {"position startpos moves e2E4", AfterE2E4Played},
      {"position startpos moves E2E4 G8F6 g1F3",
       "rnbqkb1r/pppppppp/5n2/8/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 2 2"},
      {"position fen 4k3/2P5/8/8/8/8/8/4K3 w - - 0 1 moves c7c8Q",
       "2Q1k3/8/8/8/8/8/8/4K3 b - - 0 1"},
      {"position fen 4k3/2P5/8/8/8/8/8/4K3 w - - 0 1 moves c7c8n",
       "2N1k3/8/8/8/8/8/8/4K3 b - - 0 1"},
      {"position fen 4k3/2P5/8/8/8/8/8/4K3 w - - 0 1 moves C7C8R",
       "2R1k3/8/8/8/8/8/8/4K3 b - - 0 1"},
      {"position fen 4k3/8/8/8/8/8/2p5/4K3 b - - 0 1 moves c2c1B",
       "4k3/8/8/8/8/8/8/2b1K3 w - - 0 1"},
  };
  for (const CaseLine& c : cases) {
    Position(c.line);
    EXPECT_TRUE(SameBoard(TheEngine().game.board, ParseFen(c.fen))) << c.line;
  }
}

// A refused token ends the replay: the position stays as reached before it,
// and the keys and the history stay those of that position.
struct RefusedLine {
  const char* line;
  const char* fenReached;
  int historyCount;
};

constexpr const char* StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr const char* PawnOnC7 = "4k3/2P5/8/8/8/8/8/4K3 w - - 0 1";

const RefusedLine RefusedLines[] = {
    {"position startpos moves e2e4 e2e4 d7d5", AfterE2E4Played, 2},
    {"position startpos moves e2e5 e2e4", StartFen, 1},
    {"position startpos moves e2e4 zz e7e5", AfterE2E4Played, 2},
    {"position startpos moves e2e4 e7 e7e5", AfterE2E4Played, 2},
    {"position startpos moves e2e4 e7e5qq", AfterE2E4Played, 2},
    {"position startpos moves e2e4 e7e5q", AfterE2E4Played, 2},
    {"position startpos moves e2e4 e7e5\tg1f3", AfterE2E4Played, 2},
    // Text that would wrap onto a real square (i1 past h1 is a2).
    {"position startpos moves i1a3", StartFen, 1},
    {"position startpos moves a0a3", StartFen, 1},
    {"position startpos moves a2a3\xff", StartFen, 1},
    // A piece of the side not to move, an empty square, castling through
    // pieces, a null move.
    {"position startpos moves e7e5", StartFen, 1},
    {"position startpos moves e3e4", StartFen, 1},
    {"position startpos moves e1g1", StartFen, 1},
    {"position startpos moves a1a1", StartFen, 1},
    // A promotion needs its letter, and only a promotion takes one.
    {"position fen 4k3/2P5/8/8/8/8/8/4K3 w - - 0 1 moves c7c8", PawnOnC7, 1},
    {"position fen 4k3/2P5/8/8/8/8/8/4K3 w - - 0 1 moves c7c8k", PawnOnC7, 1},
    {"position fen 4k3/2P5/8/8/8/8/8/4K3 w - - 0 1 moves c7c8p", PawnOnC7, 1},
    {"position fen 4k3/2P5/8/8/8/8/8/4K3 w - - 0 1 moves c7c8x", PawnOnC7, 1},
    {"position fen 4k3/2P5/8/8/8/8/8/4K3 w - - 0 1 moves e1e2q", PawnOnC7, 1},
    // Into check, out of a pin, and a lost castling right.
    {"position fen 4k3/8/8/8/8/8/r7/4K3 w - - 0 1 moves e1e2", "4k3/8/8/8/8/8/r7/4K3 w - - 0 1", 1},
    {"position fen 4k3/4r3/8/8/8/8/4B3/4K3 w - - 0 1 moves e2d3",
     "4k3/4r3/8/8/8/8/4B3/4K3 w - - 0 1",
     1},
    {"position fen 4k3/8/8/8/8/8/8/R3K2R w K - 0 1 moves e1c1",
     "4k3/8/8/8/8/8/8/R3K2R w K - 0 1",
     1},
    // En passant only where the FEN or the last move allows it.
    {"position fen 4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1 moves e5d6",
     "4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1",
     1},
};

void PrintTo(const RefusedLine& c, std::ostream* os) { *os << '"' << c.line << '"'; }

class RefusedMoves : public PositionCommand, public ::testing::WithParamInterface<RefusedLine> {};

TEST_P(RefusedMoves, StopTheReplayAtTheRefusedToken) {
  const RefusedLine& c = GetParam();
  Position(c.line);
  EXPECT_TRUE(SameBoard(TheEngine().game.board, ParseFen(c.fenReached))) << c.line;
  EXPECT_TRUE(KeysConsistent(c.historyCount)) << c.line;
}

INSTANTIATE_TEST_SUITE_P(Position, RefusedMoves, ::testing::ValuesIn(RefusedLines));

TEST_F(PositionCommand, LegalMovesOfEveryKindAreReplayed) {
  struct PlayedLine {
    const char* line;
    const char* fen;
  };
  const PlayedLine cases[] = {
      {"position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 5 1 moves e1g1 e8c8",
       "2kr3r/8/8/8/8/8/8/R4RK1 w - - 7 2"},
      {"position fen 4k3/3p4/8/4P3/8/8/8/4K3 b - - 0 1 moves d7d5 e5d6",
       "4k3/8/3P4/8/8/8/8/4K3 b - - 0 2"},
      {"position fen 4k3/8/8/8/3p4/8/4P3/4K3 w - - 0 1 moves e2e4 d4e3",
       "4k3/8/8/8/8/4p3/8/4K3 w - - 0 2"},
      {"position fen 1r2k3/2P5/8/8/8/8/8/4K3 w - - 0 1 moves c7b8q",
       "1Q2k3/8/8/8/8/8/8/4K3 b - - 0 1"},
  };
  for (const PlayedLine& c : cases) {
    Position(c.line);
    EXPECT_TRUE(SameBoard(TheEngine().game.board, ParseFen(c.fen))) << c.line;
    EXPECT_EQ(TheEngine().game.key, ComputeKey(TheEngine().game.board)) << c.line;
  }
}

TEST_F(PositionCommand, FenOfFewerThanFourFieldsGivesTheEmptyBoard) {
  const char* lines[] = {
      "position fen",
      "position fen   ",
      "position fen 4k3/8/8/8/8/8/8/4K3 w -",
      "position fen 4k3/8/8/8/8/8/8/4K3 w - moves e1e2",
      "position fen moves e2e4",
  };
  for (const char* line : lines) {
    SetUpOtherPosition();
    Position(line);
    EXPECT_TRUE(SameBoard(TheEngine().game.board, Board{})) << line;
    EXPECT_EQ(TheEngine().game.key, 0u) << line;
    EXPECT_TRUE(KeysConsistent(1)) << line;
  }
}

// Boards outside what the move generator handles are set up as given, and
// no move is replayed on them.
TEST_F(PositionCommand, UnsupportedBoardsAreSetUpButGetNoMoves) {
  const char* fens[] = {
      "8/8/8/8/8/8/4P3/8 w - - 0 1",        // no kings at all
      "4k3/8/8/8/8/8/4P3/8 w - - 0 1",      // no white king
      "4k3/8/8/8/8/8/4P3/3KK3 w - - 0 1",   // two white kings
      "4k3/8/8/8/8/8/4P3/4K1kk b - - 0 1",  // three black kings
      "4k3/8/8/8/8/8/8/P3K3 w - - 0 1",     // a pawn on the first rank
      "p3k3/8/8/8/8/8/4P3/4K3 w - - 0 1",   // a pawn on the eighth rank
  };
  for (const char* fen : fens) {
    const Board given = ParseFen(fen);
    ASSERT_NE(UnsupportedBoardReason(given), nullptr) << fen;
    Position(std::string("position fen ") + fen + " moves e2e3 e8d8 e3e4");
    EXPECT_TRUE(SameBoard(TheEngine().game.board, given)) << fen;
    EXPECT_TRUE(KeysConsistent(1)) << fen;
  }
}

TEST_F(PositionCommand, SideNotToMoveInCheckGetsNoMoves) {
  // White to move could take the king on e8.
  const char* checked = "4k3/8/8/8/8/8/4R3/4K3 w - - 0 1";
  ASSERT_NE(UnsupportedBoardReason(ParseFen(checked)), nullptr);
  Position(std::string("position fen ") + checked + " moves e2e8");
  EXPECT_TRUE(SameBoard(TheEngine().game.board, ParseFen(checked)));
  EXPECT_TRUE(KeysConsistent(1));
}

TEST_F(PositionCommand, BoardWithMoreCandidatesThanTheListHoldsIsRefused) {
  // The well-known board of 218 legal moves with one more queen in place of
  // a knight.
  const char* crowded = "R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNQ1KB1 w - - 0 1";
  ASSERT_NE(UnsupportedBoardReason(ParseFen(crowded)), nullptr);
  Position(std::string("position fen ") + crowded + " moves d1e1");
  EXPECT_TRUE(SameBoard(TheEngine().game.board, ParseFen(crowded)));
  EXPECT_TRUE(KeysConsistent(1));
}

TEST_F(PositionCommand, UciNewGameKeepsTheBoardWithAHistoryOfOneKey) {
  Position("position startpos moves e2e4 e7e5 g1f3");
  const Board played = TheEngine().game.board;
  ASSERT_TRUE(KeysConsistent(4));
  EXPECT_FALSE(DispatchCommand(TheEngine(), "ucinewgame"));
  EXPECT_TRUE(SameBoard(TheEngine().game.board, played));
  EXPECT_TRUE(KeysConsistent(1));
}

TEST_F(PositionCommand, EveryPositionCommandEmptiesTheTranspositionTable) {
  ASSERT_TRUE(TTAllocate(TheEngine().table));
  const char* lines[] = {
      "position startpos",
      "position startpos",  // the same position again
      "position startpos moves e2e4 e7e5",
      "position startpos moves e2e5",
      "position fen 4k3/8/8/8/8/8/8/4K3 w - - 0 1",
      "position fen 4k3/8/8/8/8/8/8/4K3 w - - 0 1 moves a1a2",
      "position fen 4k3/8/8/8/8/8/8/4K3",
      "position fen 8/8/8/8/8/8/8/8 w - - 0 1 moves e2e4",
  };
  for (const char* line : lines) {
    TTStore(TheEngine().table, StartKey, 17, BoundExact, 4, TextToMove("e2e4"));
    TTEntry entry;
    ASSERT_TRUE(TTProbe(TheEngine().table, StartKey, &entry));
    Position(line);
    EXPECT_FALSE(TTProbe(TheEngine().table, StartKey, &entry)) << line;
  }
}

TEST_F(PositionCommand, LongLinesOfMovesKeepEveryKey) {
  // Knights out and back: every fourth position repeats the start.
  std::string line = "position startpos moves";
  const int rounds = 200;
  for (int i = 0; i < rounds; ++i) line += " g1f3 g8f6 f3g1 f6g8";
  Position(line);
  ASSERT_TRUE(KeysConsistent(4 * rounds + 1));
  // 800 half-moves without a capture or pawn move: the counter wraps to 32.
  EXPECT_TRUE(SameBoard(TheEngine().game.board,
                        ParseFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 32 1")));
  EXPECT_TRUE(IsRepetition(TheEngine().game.history, StartKey));
  for (int i = 0; i <= rounds; ++i) EXPECT_EQ(TheEngine().game.history.keys[4 * i], StartKey);
}

// Over real pipes, as a GUI sends them.

TEST(PositionOverPipe, ExactReplies) {
  InitAttackTables();  // UnsupportedBoardReason in this process needs them
  const std::string notUnderstood =
      "info string fen not understood: fewer than four fields, empty board set up\n";
  struct Case {
    const char* what;
    std::string input;
    std::string expected;
  };
  const Case cases[] = {
      {"refused moves are named on an info line",
       "position startpos moves e2e4 e2e4 d7d5\nboardkey\n"
       "position startpos moves zz\nboardkey\n"
       "position startpos moves e2e4 e7e5 e1g1\n",
       "info string move e2e4 refused: not a legal move here\n" + KeyLines("823c9b50fd114196") +
           "info string move zz refused: not a legal move here\n" + KeyLines("463b96181691fc9c") +
           "info string move e1g1 refused: not a legal move here\n"},
      {"a short fen is reported and leaves the empty board",
       "position fen 4k3/8/8/8/8/8/8/4K3 w -\nboardkey\nposition fen\nboardkey\n"
       "position fen 8/8 w moves e2e4\nboardkey\n",
       notUnderstood + KeyLines("0") + notUnderstood + KeyLines("0") + notUnderstood +
           "info string move e2e4 refused: " + UnsupportedBoardReason(Board{}) + "\n" +
           KeyLines("0")},
      {"well-formed positions print nothing",
       "position startpos\nposition startpos moves e2e4 e7e5 g1f3\n"
       "position fen 4k3/8/8/8/8/8/8/4K3 w - - 0 1 moves e1e2\n"
       "position fen 4k3/8/8/8/8/8/8/4K3 w - -\n"
       "position startpos moves\n",
       ""},
      {"ucinewgame keeps the board and prints nothing",
       "position startpos moves e2e4\nucinewgame\nboardkey\nucinewgame\nquit\n",
       KeyLines("823c9b50fd114196")},
  };
  for (const Case& c : cases) {
    const EngineRun run = RunEngine(c.input);
    EXPECT_EQ(run.out, c.expected) << c.what;
    EXPECT_EQ(run.exitCode, 0) << c.what;
  }
}

TEST(PositionOverPipe, UnsupportedBoardIsReportedAndGetsNoMoves) {
  const char* fens[] = {
      "8/8/8/8/8/8/4P3/8 w - - 0 1",
      "4k3/8/8/8/8/8/4P3/3KK3 w - - 0 1",
      "4k3/8/8/8/8/8/8/P3K3 w - - 0 1",
      "4k3/8/8/8/8/8/4R3/4K3 w - - 0 1",
  };
  InitAttackTables();  // the check test of this process needs them
  for (const char* fen : fens) {
    const char* reason = UnsupportedBoardReason(ParseFen(fen));
    ASSERT_NE(reason, nullptr) << fen;
    const std::string unsupported = std::string("info string position not supported: ") + reason;
    const EngineRun run = RunEngine(std::string("position fen ") + fen + "\nboardkey\n" +
                                    "position fen " + fen + " moves e2e3 e7e6\nboardkey\n");
    const std::string key = StaticKey(run.out.substr(run.out.find("static")));
    EXPECT_EQ(run.out,
              unsupported + "\n" + KeyLines(key) + unsupported + "\n" +
                  "info string move e2e3 refused: " + reason + "\n" + KeyLines(key))
        << fen;
  }
}

}  // namespace
}  // namespace quendle::test
