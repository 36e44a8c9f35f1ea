// The walls of the column benchmarks' generated two-storey houses: bearing walls on every 2nd
// grid line of a square grid of `spans` spans, each line's walls cut into piers of four edges
// by an edge left open after every fourth, so that the piers grow in number with the house
// (10 x 10 spans: 48 piers, 30 x 30: 384), each of the same length. The wall edges added are
// counted into `edges`.
#pragma once
#include "tests/support/building.h"

inline void pier_walls(kobu_test::building& b, int spans, double& edges) {
  for (int z = 1; z <= 2; ++z)
    for (int line = 0; line <= spans; line += 2)
      for (int k = 0; k < spans; ++k) {
        if (k % 5 == 4) continue;
        b.wall(kobu_test::x_edge(k, line, z)).wall(kobu_test::y_edge(line, k, z));
        edges += 2;
      }
}
