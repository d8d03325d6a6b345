// Piece codes, move text both ways, move identity and the move list.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "board/board.h"

namespace quendle::test {
namespace {

constexpr Move Squares(int from, int to) { return static_cast<Move>(from | (to << 6)); }

TEST(PieceCodes, LettersBothWays) {
  const char letters[] = {'p', 'r', 'n', 'b', 'k', 'q'};
  for (std::uint32_t code = 1; code <= 6; ++code) {
    EXPECT_EQ(PieceChar(code), letters[code - 1]);
    EXPECT_EQ(PieceFromChar(letters[code - 1]), code);
  }
  for (std::uint32_t code : {0u, 7u, 8u, 15u, 0xFFFFFFFFu}) EXPECT_EQ(PieceChar(code), ' ');
  // Only the lower-case piece letters count.
  for (char c : {'a', 'c', 'o', 's', 'z', 'P', 'Q', 'B', '\0', '-', '\x80', '\xff'}) {
    EXPECT_EQ(PieceFromChar(c), NoPiece) << static_cast<int>(c);
  }
}

// The first set in the order pawns, rooks, king, knights, bishops, queens
// names a square, so a hand-made board that stacks pieces plays and shows
// the same piece everywhere; the other colour's pieces never count.
TEST(PieceOn, NamesTheFirstSetInItsOrderThatHoldsTheSquare) {
  struct StackCase {
    std::vector<PieceCode> white;  // white pieces put on e4
    PieceCode named;
  };
  const StackCase cases[] = {
      {{}, NoPiece},
      {{Pawn}, Pawn},
      {{Rook}, Rook},
      {{Knight}, Knight},
      {{Bishop}, Bishop},
      {{King}, King},
      {{Queen}, Queen},
      {{Queen, Bishop, Knight, King, Rook, Pawn}, Pawn},
      {{Queen, Bishop, Knight, King, Rook}, Rook},
      {{Queen, Bishop, Knight, King}, King},
      {{Queen, Bishop, Knight}, Knight},
      {{Queen, Bishop}, Bishop},
  };
  constexpr int E4 = 28;
  for (const StackCase& c : cases) {
    Board board{};
    for (PieceCode kind : c.white) Pieces(board, White, kind) |= SquareBit(E4);
    Pieces(board, Black, Pawn) |= SquareBit(E4);  // a black piece there changes nothing
    EXPECT_EQ(PieceOn(board, White, E4), c.named) << c.white.size();
    EXPECT_EQ(PieceOn(board, White, E4 + 1), NoPiece);
    EXPECT_EQ(PieceOn(board, Black, E4), Pawn);
  }
}

struct TextCase {
  Move move;
  const char* text;
};

TEST(MoveToText, WritesLongAlgebraicText) {
  const TextCase cases[] = {
      {0x14000184u, "e1g1"},
      {0x14000084u, "e1c1"},
      {0x14000FBCu, "e8g8"},
      {0x14000EBCu, "e8c8"},
      {MovePromotion | (Queen << 12) | Squares(52, 60), "e7e8q"},
      {MovePromotion | (Knight << 12) | Squares(48, 56), "a7a8n"},
      {MovePromotion | (Rook << 12) | Squares(15, 6), "h2g1r"},
      {MovePromotion | (Bishop << 12) | Squares(9, 0), "b2a1b"},
      {Squares(0, 63), "a1h8"},
      {Squares(63, 0), "h8a1"},
      // Promotion flag without a piece (or with the unused code 7): a blank.
      {MovePromotion | Squares(52, 60), "e7e8 "},
      {MovePromotion | (7u << 12) | Squares(52, 60), "e7e8 "},
      // Bit 15 is not part of the letter.
      {MovePromotion | (0xEu << 12) | Squares(52, 60), "e7e8q"},
      // Flag bits other than the promotion flag do not show.
      {0xFFF00000u & ~MovePromotion, "a1a1"},
  };
  for (const TextCase& c : cases) {
    char buffer[6];
    std::memset(buffer, 'x', sizeof buffer);
    MoveToText(c.move, buffer);
    EXPECT_STREQ(buffer, c.text) << std::hex << c.move;
  }
}

// Converts a copy that ends exactly at its terminating zero, so that the
// sanitizer build catches any read past it.
Move ConvertExact(const char* text) {
  const std::size_t size = std::strlen(text) + 1;
  std::unique_ptr<char[]> copy(new char[size]);
  std::memcpy(copy.get(), text, size);
  return TextToMove(copy.get());
}

TEST(TextToMove, ReadsSquaresInEitherCaseAndThePromotionLetter) {
  const TextCase cases[] = {
      {0x70Cu, "e2e4"},
      {0x70Cu, "E2E4"},
      {0x70Cu, "e2E4"},
      {Squares(48, 56) | (Knight << 12) | MovePromotion, "a7a8n"},
      {Squares(52, 60) | (Queen << 12) | MovePromotion, "e7e8q"},
      // The promotion letter may be upper case too.
      {Squares(52, 60) | (Queen << 12) | MovePromotion, "e7e8Q"},
      {Squares(11, 2) | (Rook << 12) | MovePromotion, "d2c1R"},
      {Squares(9, 0) | (Bishop << 12) | MovePromotion, "b2a1B"},
      // Any fifth character sets the flag; only piece letters fill the code.
      {Squares(52, 60) | MovePromotion, "e7e8x"},
      {Squares(52, 60) | MovePromotion, "e7e8-"},
      {Squares(0, 63), "a1h8"},
      {Squares(63, 0), "H8A1"},
      // Only five characters are read.
      {Squares(52, 60) | (Queen << 12) | MovePromotion, "e7e8qq"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(ConvertExact(c.text), c.move) << c.text;
}

TEST(TextToMove, ShortOrMalformedTextStaysInsideTheWord) {
  // Nothing is read past the terminating zero, and the word never carries
  // bits outside the squares, the promotion field and its flag.
  const char* texts[] = {
      "", "e", "e2", "e2e", "z9z9", "i1a3", "\x80\xff\x01\x7f", "0000", "e2e4\x01"};
  for (const char* text : texts) {
    const Move move = ConvertExact(text);
    EXPECT_EQ(move & ~MoveIdentityMask, 0u) << text;
    EXPECT_EQ(move & 0x8000u, 0u) << text;
  }
  EXPECT_FALSE(IsPromotion(ConvertExact("e2e")));
  EXPECT_EQ(FromSquare(ConvertExact("e2")), 12);
}

TEST(TextToMove, RoundTripsEveryWellFormedMoveText) {
  for (int from = 0; from < 64; ++from) {
    for (int to = 0; to < 64; ++to) {
      for (std::uint32_t piece : {0u, 2u, 3u, 4u, 6u}) {
        const Move move = Squares(from, to) | (piece ? (MovePromotion | piece << 12) : 0u);
        char text[6];
        MoveToText(move, text);
        ASSERT_EQ(TextToMove(text), move) << text;
      }
    }
  }
}

TEST(SameMove, ComparesSquaresPromotionAndItsFlagOnly) {
  const Move text = TextToMove("e7e8q");
  // The generator's word for the same move carries more flag bits.
  const Move generated = text | MoveGivesCheck | MoveCapture | (Pawn << 26) | (Rook << 29);
  EXPECT_TRUE(SameMove(text, generated));
  EXPECT_FALSE(SameMove(text, TextToMove("e7e8n")));
  EXPECT_FALSE(SameMove(text, TextToMove("e7d8q")));
  EXPECT_FALSE(SameMove(TextToMove("e7e8"), TextToMove("e7e8 ")));
  EXPECT_TRUE(SameMove(TextToMove("e2e4"), TextToMove("E2E4") | MoveEnPassant));
}

TEST(MoveFlags, QuietMeansNoCheckCaptureOrPromotion) {
  EXPECT_TRUE(IsQuiet(TextToMove("e2e4")));
  EXPECT_TRUE(IsQuiet(TextToMove("e2e4") | MoveEnPassant | (Pawn << 26)));
  EXPECT_FALSE(IsQuiet(TextToMove("e2e4") | MoveGivesCheck));
  EXPECT_FALSE(IsQuiet(TextToMove("e2e4") | MoveCapture));
  EXPECT_FALSE(IsQuiet(TextToMove("e7e8q")));
}

// What the invariant checks after a move require of a board. The spoiled
// boards have their occupancy brought up to date, so that only the fault
// each names is there, except those whose fault is the occupancy itself.
TEST(IsWellFormed, HoldsForPlayableBoardsOnly) {
  struct Case {
    const char* name;
    void (*spoil)(Board&);
    bool refresh = true;
  };
  const Case cases[] = {
      {"a white knight on a black pawn's square",
       [](Board& b) { b.whiteKnights |= SquareBit(52); }},
      {"a rook and a bishop of one side on one square",
       [](Board& b) { b.blackBishops |= SquareBit(56); }},
      {"no white king", [](Board& b) { b.whiteKing = 0; }},
      {"two black kings", [](Board& b) { b.blackKing |= SquareBit(35); }},
      {"a white pawn on the last rank",
       [](Board& b) {
         b.whitePawns |= SquareBit(63);
         b.blackRooks &= ~SquareBit(63);
       }},
      {"a black pawn on the first rank",
       [](Board& b) {
         b.blackPawns |= SquareBit(3);
         b.whiteQueens = 0;
       }},
      {"a castling right of 2", [](Board& b) { b.blackShortCastle = 2; }},
      {"a side to move of 2", [](Board& b) { b.whiteToMove = 2; }},
      {"an en-passant file of 8", [](Board& b) { b.enPassantFile = 8; }},
      {"an en-passant file of -2", [](Board& b) { b.enPassantFile = -2; }},
      {"a white pawn missing from White's occupancy",
       [](Board& b) { b.whitePieces &= ~SquareBit(12); },
       false},
      {"an empty square in Black's occupancy",
       [](Board& b) { b.blackPieces |= SquareBit(36); },
       false},
      {"a white piece in Black's occupancy",
       [](Board& b) { b.blackPieces |= SquareBit(3); },
       false},
  };
  static_assert(IsWellFormed(StartPosition));
  Board kings{};
  kings.whiteKing = SquareBit(4);
  kings.blackKing = SquareBit(60);
  kings.enPassantFile = 4;
  RefreshOccupancy(kings);
  EXPECT_TRUE(IsWellFormed(kings)) << "two kings alone, an en-passant file";
  for (const Case& c : cases) {
    Board board = StartPosition;
    c.spoil(board);
    if (c.refresh) RefreshOccupancy(board);
    EXPECT_FALSE(IsWellFormed(board)) << c.name;
  }
}

}  // namespace
}  // namespace quendle::test
