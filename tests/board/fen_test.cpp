// The FEN reader and the blank trimmer, as units.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

#include "board/board.h"
#include "board/board_matchers.h"
#include "board/fen.h"
#include "engine/position.h"

namespace quendle::test {
namespace {

// Checks that position texts, odd ones included, become exactly the expected boards, and that
// blanks are trimmed in place. Most cases are rows of one table, each pairing a text with a board
// built by small helpers from two kings or the start position; a parameterised test reads the text
// and compares field by field. The expected boards never pass through the reader, so a mistake in
// it cannot cancel out. Separate tests cover texts with too few fields, the limit on characters
// read, and the trimmer.
constexpr const char* StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// The counter is eight bits wide, so rows give the value after wrapping: 300 in the text is 300 -
// 256 = 44 here.
Board WithCounter(Board board, std::uint8_t counter) {
  board.fiftyMoveCounter = counter;
  return board;
}

// Kings on e1 and e8, White to move, nothing else: the base of most cases.
Board Kings() {
  Board board{};
  board.whiteKing = SquareBit(4);
  board.blackKing = SquareBit(60);
  board.whiteToMove = 1;
  // The zeroed board would name the a-file, which is file 0, so "none" has to be set.
  board.enPassantFile = -1;
  RefreshOccupancy(board);
  return board;
}

// The name also becomes part of the test's name, so it must stay unique once everything but
// letters and digits is dropped.
struct FenCase {
  const char* name;
  const char* fen;
  Board expected;
};

// The change is a plain function pointer, so the lambdas passed in cannot capture anything.
// Occupancy is refreshed afterwards, which lets a row edit the piece sets alone.
Board Modified(Board board, void (*change)(Board&)) {
  change(board);
  RefreshOccupancy(board);
  return board;
}

// The rows are built before main runs, so the helpers must not depend on anything set up at run
// time. In the row with twenty nines, 10^20 is a multiple of 256, so 10^20 - 1 leaves 255.
const FenCase FenCases[] = {
    {"full start position", StartFen, StartPosition},
    {"four fields read as a full position with counter 0",
     "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
     StartPosition},
    {"fifth field empty reads as counter 0",
     "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - ",
     StartPosition},
    {"fields beyond the fifth ignored",
     "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 extra words here",
     StartPosition},
    {"half-move counter stored modulo 256",
     "4k3/8/8/8/8/8/8/4K3 w - - 300 80",
     WithCounter(Kings(), 44)},
    {"half-move counter read up to the first non-digit",
     "4k3/8/8/8/8/8/8/4K3 w - - 12abc 1",
     WithCounter(Kings(), 12)},
    {"half-move counter without digits is 0", "4k3/8/8/8/8/8/8/4K3 w - - x 1", Kings()},
    {"very long half-move counter wraps without overflow",
     "4k3/8/8/8/8/8/8/4K3 w - - 99999999999999999999 1",
     WithCounter(Kings(), 255)},
    {"upper-case W is White", "4k3/8/8/8/8/8/8/4K3 W - - 0 1", Kings()},
    {"b is Black",
     "4k3/8/8/8/8/8/8/4K3 b - - 0 1",
     Modified(Kings(), [](Board& b) { b.whiteToMove = 0; })},
    {"any other side letter is Black",
     "4k3/8/8/8/8/8/8/4K3 x - - 0 1",
     Modified(Kings(), [](Board& b) { b.whiteToMove = 0; })},
    {"castling letters anywhere, others ignored",
     "4k3/8/8/8/8/8/8/4K3 w xqZK - 0 1",
     Modified(Kings(),
              [](Board& b) {
                // Of the letters x, q, Z and K only two name a right: K is White's short castling
                // and q Black's long.
                b.whiteShortCastle = 1;
                b.blackLongCastle = 1;
              })},
    {"en-passant file kept without a capturing pawn",
     "4k3/8/8/8/4P3/8/8/4K3 b - e3 0 1",
     Modified(Kings(),
              [](Board& b) {
                b.whitePawns = SquareBit(28);
                b.whiteToMove = 0;
                // The reader keeps file e although no black pawn stands on d4 or f4; whether the
                // file counts is decided later, by ComputeKey.
                b.enPassantFile = 4;
              })},
    {"en-passant rank digit not read",
     "4k3/8/8/8/8/8/8/4K3 w - h9 0 1",
     Modified(Kings(), [](Board& b) { b.enPassantFile = 7; })},
    {"en-passant field in upper case reads as none", "4k3/8/8/8/8/8/8/4K3 w - E3 0 1", Kings()},
    {"en-passant field beyond h reads as none", "4k3/8/8/8/8/8/8/4K3 w - i3 0 1", Kings()},
    {"en-passant field of a digit reads as none", "4k3/8/8/8/8/8/8/4K3 w - 3 0 1", Kings()},
    {"empty en-passant field (two blanks) reads as none", "4k3/8/8/8/8/8/8/4K3 w -  0 1", Kings()},
    {"missing rows stay empty",
     "4k3 w - - 0 1",
     Modified(Kings(), [](Board& b) { b.whiteKing = 0; })},
    {"rows beyond the eighth ignored", "4k3/8/8/8/8/8/8/4K3/QQQQQQQQ w - - 0 1", Kings()},
    {"squares beyond the eighth of a row dropped", "4k3QQ/8/8/8/8/8/8/4K3p w - - 0 1", Kings()},
    {"digits beyond the row width do not spill into the next rank",
     "8Q/7Q/8/8/8/8/8/4K2k w - - 0 1",
     Modified(Kings(),
              [](Board& b) {
                // In "8Q" the digit fills the row and the queen is dropped. In "7Q" seven squares
                // are skipped and the queen lands on h7, 6 * 8 + 7 = 55.
                b.whiteQueens = SquareBit(55);
                b.blackKing = SquareBit(7);
              })},
    {"unknown characters take a square each", "x3k3/8/8/8/8/8/8/4K3 w - - 0 1", Kings()},
    {"digits 0 and 9 take a square each",
     "09k5/8/8/8/8/8/8/4K3 w - - 0 1",
     Modified(Kings(), [](Board& b) { b.blackKing = SquareBit(58); })},
    {"every piece letter lands in its own set",
     "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b - - 0 1",
     Modified(Board(StartPosition),
              [](Board& b) {
                // The text has the start placement but Black to move and "-" for castling, so
                // these fields must differ from StartPosition.
                b.whiteToMove = 0;
                b.whiteLongCastle = b.whiteShortCastle = 0;
                b.blackLongCastle = b.blackShortCastle = 0;
              })},
};

class ParseFenCases : public ::testing::TestWithParam<FenCase> {};

TEST_P(ParseFenCases, GivesTheExpectedBoard) {
  EXPECT_TRUE(SameBoard(ParseFen(GetParam().fen), GetParam().expected)) << GetParam().fen;
}

INSTANTIATE_TEST_SUITE_P(Fen, ParseFenCases, ::testing::ValuesIn(FenCases),
                         [](const ::testing::TestParamInfo<FenCase>& param) {
                           std::string name;
                           for (const char* p = param.param.name; *p != '\0'; ++p) {
                             // gtest allows no blanks or punctuation in these names: "b is Black"
                             // becomes "bisBlack". The cast matters because isalnum is undefined
                             // for negative char values.
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           }
                           return name;
                         });

TEST(ParseFen, FewerThanFourFieldsGiveTheAllZeroBoard) {
  const char* shortTexts[] = {
      "",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq",
  };
  for (const char* text : shortTexts) {
    // The all-zero board has en-passant file 0, not -1, so it differs even from a board read from
    // an empty placement.
    EXPECT_TRUE(SameBoard(ParseFen(text), Board{})) << '"' << text << '"';
    EXPECT_FALSE(FenUnderstood(text)) << '"' << text << '"';
  }
  // Four fields are enough, even for a placement without kings.
  EXPECT_TRUE(FenUnderstood("8/8/8/8/8/8/8/8 w - -"));
}

TEST(ParseFen, ReadsNoMoreThan255Characters) {
  // The placement alone fills the characters read, so the side and the
  // other fields fall beyond them.
  std::string fen = "4k3/8/8/8/8/8/8/4K3";
  // The placement has 19 characters, so 236 ones bring it to 255 and the blank before "w" is the
  // 256th. Only one field is then seen, fewer than the four needed.
  fen.append(255 - fen.size(), '1');
  fen += " w - - 0 1";
  EXPECT_TRUE(SameBoard(ParseFen(fen.c_str()), Board{}));
  EXPECT_FALSE(FenUnderstood(fen.c_str()));
}

struct TrimCase {
  const char* text;
  const char* trimmed;
};

TEST(TrimBlanks, RemovesLeadingAndTrailingBlanksAndTabs) {
  const TrimCase cases[] = {
      {"abc", "abc"},
      {"  a b  ", "a b"},
      {"\t \tx\ty \t", "x\ty"},
      {"", ""},
      {" \t  ", ""},
      {"e2e4\t", "e2e4"},
  };
  for (const TrimCase& c : cases) {
    // Trimming works in place, so it needs a writable copy and not the literal. A row's text may
    // have at most 31 characters besides its terminating zero.
    char buffer[32];
    std::strcpy(buffer, c.text);
    TrimBlanks(buffer);
    EXPECT_STREQ(buffer, c.trimmed) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace quendle::test
