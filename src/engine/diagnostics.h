// Console views of the current Board for the engine's developers.
#pragma once

namespace quendle {

void PrintBoard();
void ListMoves();
void ShowSortedMoves();
void ClearScreen();

}  // namespace quendle
