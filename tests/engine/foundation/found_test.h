// Fixture of the foundation tests: the engine fixture with the foundation module reset and a
// building whose records the foundation stage reads.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/found.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/memload.h"
#include "engine/foundation/found.h"
#include "engine/foundation/zcmft.h"
#include "tests/engine/control/engine_test.h"

class FoundTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    found_reset();
  }
  void TearDown() override {
    found_reset();
    EngineTest::TearDown();
  }
  using EngineTest::put;
  template <class T>
  static void put(int file, const std::vector<T>& recs) {
    Building::put(file, recs);
  }
  template <class T>
  static std::vector<T> get(int file) {
    std::vector<T> v(static_cast<size_t>(std::max(wfc_rcnt(file), 0)));
    if (!v.empty()) wfc_read(file, 0, static_cast<int32_t>(v.size()), v.data());
    return v;
  }
  // The snow region of the project (SNOWS record 0): kind 0 none, 1 general area, 2 multi-snow
  // area, with the installed factors 0.7 long-term, 1.0 short-term, 0.35 with the earthquake
  // and with the wind.
  static void snow_region(int16_t kind) {
    snows_rec s{};
    s.kind = kind;
    s.f_long = 0.7f, s.f_short = 1.0f, s.f_seismic_beam = 0.35f, s.f_seismic = 0.35f, s.f_wind = 0.35f;
    put(WF_SNOWS, std::vector<snows_rec>{s});
  }
  static kslist_rec entry(const char* name, int16_t ftftin) {
    kslist_rec k{};
    std::strncpy(k.name, name, sizeof k.name - 1);
    k.ftftin = ftftin;
    return k;
  }
};
