// "printboard" over real pipes: the board text with "\r\n" inside, then the
// flag lines.
#include <gtest/gtest.h>

#include <string>

#include "support/engine_process.h"

namespace quendle::test {
namespace {

// The rank lines, underscores and file letters, each ending in "\r\n", with
// the empty line before and the extra "\n" after.
std::string BoardText(const char* const ranks[8]) {
  std::string text = "\n";
  for (int row = 0; row < 8; ++row) {
    text += std::to_string(8 - row) + "| " + ranks[row] + " |\r\n";
  }
  text += "  ________________  \r\n";
  text += "   a b c d e f g h  \r\n";
  text += "\n";
  return text;
}

struct PrintBoardCase {
  const char* name;
  const char* commands;
  const char* ranks[8];
  const char* flags;
};

TEST(PrintBoard, ExactText) {
  const PrintBoardCase cases[] = {
      {"start position",
       "printboard\n",
       {"r n b q k b n r",
        "p p p p p p p p",
        ". . . . . . . .",
        ". . . . . . . .",
        ". . . . . . . .",
        ". . . . . . . .",
        "P P P P P P P P",
        "R N B Q K B N R"},
       "White oo: True   White ooo: True\n"
       "Black oo: True   Black ooo: True\n"
       "Fifty Move Variable = 0\n"
       "Enpassant Rank No = -1\n"
       "Side To Move = White\n"},
      // No black pawn can take on e3, so no en-passant file.
      {"after e2e4",
       "position startpos moves e2e4\nprintboard\n",
       {"r n b q k b n r",
        "p p p p p p p p",
        ". . . . . . . .",
        ". . . . . . . .",
        ". . . . P . . .",
        ". . . . . . . .",
        "P P P P . P P P",
        "R N B Q K B N R"},
       "White oo: True   White ooo: True\n"
       "Black oo: True   Black ooo: True\n"
       "Fifty Move Variable = 0\n"
       "Enpassant Rank No = -1\n"
       "Side To Move = Black\n"},
      {"castling K and q only",
       "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w Kq - 0 1\nprintboard\n",
       {"r n b q k b n r",
        "p p p p p p p p",
        ". . . . . . . .",
        ". . . . . . . .",
        ". . . . . . . .",
        ". . . . . . . .",
        "P P P P P P P P",
        "R N B Q K B N R"},
       "White oo: True   White ooo: False\n"
       "Black oo: False   Black ooo: True\n"
       "Fifty Move Variable = 0\n"
       "Enpassant Rank No = -1\n"
       "Side To Move = White\n"},
      // The en-passant line shows the file number; the counter as given.
      {"en-passant file and fifty-move counter",
       "position fen 4k3/8/8/3pP3/8/8/8/4K3 w - d6 37 60\nprintboard\n",
       {". . . . k . . .",
        ". . . . . . . .",
        ". . . . . . . .",
        ". . . p P . . .",
        ". . . . . . . .",
        ". . . . . . . .",
        ". . . . . . . .",
        ". . . . K . . ."},
       "White oo: False   White ooo: False\n"
       "Black oo: False   Black ooo: False\n"
       "Fifty Move Variable = 37\n"
       "Enpassant Rank No = 3\n"
       "Side To Move = White\n"},
  };
  for (const PrintBoardCase& c : cases) {
    SCOPED_TRACE(c.name);
    const EngineRun run = RunEngine(std::string(c.commands) + "quit\n");
    EXPECT_EQ(run.out, BoardText(c.ranks) + c.flags);
    EXPECT_EQ(run.exitCode, 0);
  }
}

}  // namespace
}  // namespace quendle::test
