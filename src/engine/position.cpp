#include "engine/position.h"

#include <cstring>

#include "board/keys.h"
#include "board/make_move.h"
#include "engine/input.h"
#include "engine/output.h"
#include "movegen/movegen.h"
#include "search/tt.h"

namespace quendle {

namespace {

inline constexpr int MaxFenLength = 255;
inline constexpr int MaxFenFields = 8;
// Placement, side, castling, en passant: what a position cannot do without.
inline constexpr int RequiredFenFields = 4;

// The FEN copy cut into fields: every blank ends one, up to eight fields.
struct FenFields {
  char text[MaxFenLength + 1];
  const char* field[MaxFenFields];
  int count;
};

void SplitFen(const char* source, FenFields& fen) {
  std::strncpy(fen.text, source, MaxFenLength);
  fen.text[MaxFenLength] = '\0';
  fen.field[0] = fen.text;
  fen.count = 1;
  for (char* p = fen.text; *p != '\0' && fen.count < MaxFenFields; ++p) {
    if (*p != ' ') continue;
    *p = '\0';
    fen.field[fen.count++] = p + 1;
  }
}

char LowerCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Row 0 is rank 8. Missing rows stay empty; squares a row describes beyond
// the h-file are dropped rather than spilling into the next rank.
void ReadPlacement(const char* placement, Board& board) {
  int row = 0;
  int file = 0;
  for (const char* p = placement; *p != '\0'; ++p) {
    if (*p == '/') {
      if (++row >= 8) return;
      file = 0;
    } else if (*p >= '1' && *p <= '8') {
      file += *p - '0';
    } else {
      // Capitals are White's pieces; letters that name no piece are skipped.
      const PieceCode kind = PieceFromChar(LowerCase(*p));
      const Colour colour = *p == LowerCase(*p) ? Black : White;
      if (kind != NoPiece && file < 8)
        Pieces(board, colour, kind) |= SquareBit(MakeSquare(file, 7 - row));
      ++file;
    }
    if (file > 8) file = 8;  // keeps the counter small however long the row
  }
}

void ReadCastling(const char* field, Board& board) {
  if (std::strchr(field, 'K') != nullptr) board.whiteShortCastle = 1;
  if (std::strchr(field, 'Q') != nullptr) board.whiteLongCastle = 1;
  if (std::strchr(field, 'k') != nullptr) board.blackShortCastle = 1;
  if (std::strchr(field, 'q') != nullptr) board.blackLongCastle = 1;
}

// Only the file letter counts; anything that is not a file means none.
std::int8_t ReadEnPassantFile(const char* field) {
  if (field[0] >= 'a' && field[0] <= 'h') return static_cast<std::int8_t>(field[0] - 'a');
  return -1;
}

// The leading decimal number of the field, modulo 256; 0 without digits.
std::uint8_t ReadHalfMoves(const char* field) {
  unsigned value = 0;
  for (const char* p = field; *p >= '0' && *p <= '9'; ++p) {
    value = (value * 10 + static_cast<unsigned>(*p - '0')) & 255u;
  }
  return static_cast<std::uint8_t>(value);
}

// Position of the first occurrence of word, letters compared without case.
char* FindNoCase(char* text, const char* word) {
  const std::size_t length = std::strlen(word);
  for (char* p = text; *p != '\0'; ++p) {
    std::size_t i = 0;
    while (i < length && p[i] != '\0' && LowerCase(p[i]) == LowerCase(word[i])) ++i;
    if (i == length) return p;
  }
  return nullptr;
}

bool IsFileChar(char c) { return (c >= 'a' && c <= 'h') || (c >= 'A' && c <= 'H'); }
bool IsRankChar(char c) { return c >= '1' && c <= '8'; }

// Two squares and at most a promotion letter; anything else names no move.
bool SpellsMove(const char* token) {
  const std::size_t length = std::strlen(token);
  if (length != 4 && length != 5) return false;
  return IsFileChar(token[0]) && IsRankChar(token[1]) && IsFileChar(token[2]) &&
         IsRankChar(token[3]);
}

// The generator's word for the move the token names, or 0 when the token
// names no legal move of the board.
Move LegalMoveOfToken(const Board& board, const char* token) {
  if (!SpellsMove(token)) return 0;
  return FindLegalMove(board, TextToMove(token));
}

void ReportUnsupported(const char* reason) {
  PrintFormatted("info string position not supported: %s\n", reason);
}

// Plays one move token on the current position; false when it is refused,
// which ends the replay with the position as reached before the token.
bool PlayMoveToken(const char* token) {
  const char* reason = UnsupportedBoardReason(CurrentBoard);
  if (reason != nullptr) {
    PrintFormatted("info string move %s refused: %s\n", token, reason);
    return false;
  }
  const Move move = LegalMoveOfToken(CurrentBoard, token);
  if (move == 0) {
    PrintFormatted("info string move %s refused: not a legal move here\n", token);
    return false;
  }
  MakeMove(CurrentBoard, move, CurrentKey);
  HistoryPush(CurrentKey);
  reason = UnsupportedBoardReason(CurrentBoard);
  if (reason != nullptr) ReportUnsupported(reason);
  return true;
}

void ReplayMoves(char* text) {
  TrimBlanks(text);
  char* p = text;
  while (*p != '\0') {
    while (*p == ' ') ++p;
    if (*p == '\0') return;
    char* token = p;
    while (*p != '\0' && *p != ' ') ++p;
    if (*p == ' ') *p++ = '\0';
    if (!PlayMoveToken(token)) return;
  }
}

char* CopyLine(const char* line) {
  static char copy[MaxLineLength + 1];  // 16 KiB: kept off the stack
  std::strncpy(copy, line, MaxLineLength);
  copy[MaxLineLength] = '\0';
  return copy;
}

}  // namespace

bool FenUnderstood(const char* text) {
  FenFields fen;
  SplitFen(text, fen);
  return fen.count >= RequiredFenFields;
}

Board ParseFen(const char* text) {
  Board board{};
  FenFields fen;
  SplitFen(text, fen);
  if (fen.count < RequiredFenFields) return board;
  ReadPlacement(fen.field[0], board);
  board.whiteToMove = LowerCase(fen.field[1][0]) == 'w' ? 1u : 0u;
  ReadCastling(fen.field[2], board);
  board.enPassantFile = ReadEnPassantFile(fen.field[3]);
  board.fiftyMoveCounter = fen.count > RequiredFenFields ? ReadHalfMoves(fen.field[4]) : 0;
  return board;
}

void TrimBlanks(char* text) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  std::size_t start = 0;
  while (blank(text[start])) ++start;
  std::size_t length = std::strlen(text + start);
  if (start > 0) std::memmove(text, text + start, length + 1);
  while (length > 0 && blank(text[length - 1])) text[--length] = '\0';
}

void SetPositionStart(const char* line) {
  char* copy = CopyLine(line);
  char* found = FindNoCase(copy, "startpos");
  if (found == nullptr) return;
  char* rest = found + std::strlen("startpos");
  TrimBlanks(rest);
  CurrentBoard = StartPosition;
  ResetCurrentKeyAndHistory();
  char* moves = std::strstr(rest, "moves");
  if (moves != nullptr) ReplayMoves(moves + std::strlen("moves"));
  TTClear();
}

void SetPositionFen(const char* line) {
  char* copy = CopyLine(line);
  char* found = FindNoCase(copy, "fen");
  if (found == nullptr) return;
  char* fenText = found + std::strlen("fen");
  char* moves = std::strstr(fenText, "moves");
  if (moves != nullptr) {
    *moves = '\0';
    moves += std::strlen("moves");
  }
  TrimBlanks(fenText);
  CurrentBoard = ParseFen(fenText);
  ResetCurrentKeyAndHistory();
  if (!FenUnderstood(fenText)) {
    WriteText("info string fen not understood: fewer than four fields, empty board set up\n");
  } else if (const char* reason = UnsupportedBoardReason(CurrentBoard); reason != nullptr) {
    ReportUnsupported(reason);
  }
  if (moves != nullptr) ReplayMoves(moves);
  TTClear();
}

}  // namespace quendle
