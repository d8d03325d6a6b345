// How the helpers of a threaded search spread over the depths: the main
// worker searches every one, each helper about half of them, and a few
// helpers together every one.
#include <gtest/gtest.h>

#include "search/think.h"

namespace quendle {
namespace {

constexpr int Depths = 48;

TEST(HelperDepths, MainSearchesEveryDepthAndHelpersHalf) {
  for (int depth = 1; depth <= Depths; ++depth) EXPECT_FALSE(SkipsDepth(0, depth)) << depth;
  for (int helper = 1; helper <= 40; ++helper) {
    int searched = 0;
    for (int depth = 1; depth <= Depths; ++depth) searched += SkipsDepth(helper, depth) ? 0 : 1;
    EXPECT_GE(searched, Depths / 3) << "helper " << helper;
    EXPECT_LE(searched, 2 * Depths / 3) << "helper " << helper;
  }
}

TEST(HelperDepths, TheFirstTwoHelpersTakeEveryDepthBetweenThem) {
  for (int depth = 1; depth <= Depths; ++depth) {
    EXPECT_NE(SkipsDepth(1, depth), SkipsDepth(2, depth)) << depth;
  }
}

}  // namespace
}  // namespace quendle
