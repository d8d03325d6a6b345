#include "engine/position.h"

#include <cstring>

#include "board/fen.h"
#include "io/output.h"
#include "movegen/movegen.h"

namespace quendle {

namespace {

bool IsFileChar(char c) { return (c >= 'a' && c <= 'h') || (c >= 'A' && c <= 'H'); }
bool IsRankChar(char c) { return c >= '1' && c <= '8'; }

void ReportUnsupported(const char* reason) {
  PrintFormatted("info string position not supported: %s\n", reason);
}

// A replay of move tokens keeps what the generator said about the position
// reached: why it cannot handle it (nullptr when it can) and, when it can,
// its legal moves. One generation per token serves both the token and the
// report on the position it leads to.
struct Replay {
  Game& game;
  const char* reason;
  MoveList legal;
};

void ExaminePosition(Replay& replay) {
  replay.reason = UnsupportedBoardReason(replay.game.board, replay.legal);
}

// Plays one move token; false when it is refused, which ends the replay
// with the position as reached before the token.
bool PlayMoveToken(Replay& replay, const char* token) {
  if (replay.reason != nullptr) {
    PrintFormatted("info string move %s refused: %s\n", token, replay.reason);
    return false;
  }
  const Move move = SpellsMove(token) ? FindMoveInList(replay.legal, TextToMove(token)) : 0;
  if (move == 0) {
    PrintFormatted("info string move %s refused: not a legal move here\n", token);
    return false;
  }
  PlayMove(replay.game, move);
  ExaminePosition(replay);
  if (replay.reason != nullptr) ReportUnsupported(replay.reason);
  return true;
}

void ReplayMoves(Replay& replay, char* text) {
  TrimBlanks(text);
  char* p = text;
  while (*p != '\0') {
    while (*p == ' ') ++p;
    if (*p == '\0') return;
    char* token = p;
    while (*p != '\0' && *p != ' ') ++p;
    if (*p == ' ') *p++ = '\0';
    if (!PlayMoveToken(replay, token)) return;
  }
}

}  // namespace

bool SpellsMove(const char* token) {
  const std::size_t length = std::strlen(token);
  if (length != 4 && length != 5) return false;
  return IsFileChar(token[0]) && IsRankChar(token[1]) && IsFileChar(token[2]) &&
         IsRankChar(token[3]);
}

void TrimBlanks(char* text) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  std::size_t start = 0;
  while (blank(text[start])) ++start;
  std::size_t length = std::strlen(text + start);
  if (start > 0) std::memmove(text, text + start, length + 1);
  while (length > 0 && blank(text[length - 1])) text[--length] = '\0';
}

void SetPositionStart(Game& game, char* rest) {
  TrimBlanks(rest);
  StartGame(game, StartPosition);
  char* moves = std::strstr(rest, "moves");
  if (moves == nullptr) return;
  Replay replay{game, nullptr, {}};
  ExaminePosition(replay);
  ReplayMoves(replay, moves + std::strlen("moves"));
}

void SetPositionFen(Game& game, char* rest) {
  char* moves = std::strstr(rest, "moves");
  if (moves != nullptr) {
    *moves = '\0';
    moves += std::strlen("moves");
  }
  TrimBlanks(rest);
  Board board;
  const bool understood = ReadFen(rest, board);
  StartGame(game, board);
  Replay replay{game, nullptr, {}};
  ExaminePosition(replay);
  if (!understood) {
    WriteText("info string fen not understood: fewer than four fields, empty board set up\n");
  } else if (replay.reason != nullptr) {
    ReportUnsupported(replay.reason);
  }
  if (moves != nullptr) ReplayMoves(replay, moves);
}

}  // namespace quendle
