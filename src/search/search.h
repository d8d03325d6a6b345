// The main alpha-beta search.
#pragma once

#include <cstdint>

#include "board/board.h"

namespace quendle {

extern std::uint64_t NodeCount;
extern std::int32_t IterationDepth;
extern std::uint32_t SingleReply;

std::int32_t Search(const Board& board, int depth, std::int32_t alpha, std::int32_t beta,
                    PositionKey key, int parentPly);

}  // namespace quendle
