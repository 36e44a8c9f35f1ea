// Fixture of the member-load tests: a headless project with records written through the
// store (wfc_writ). Fixture-making stays here so that it can move to the building builder of
// test support.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/model/model.h"
#include "common/recfile/recfile.h"
#include "common/memload/kj.h"
#include "common/memload/partition.h"
#include "tests/common/recfile/fixture.h"

class MemLoad : public Install {
 protected:
  void SetUp() override {
    Install::SetUp();
    memload_reset();
    ap_state_reset();
  }
  void TearDown() override {
    memload_reset();
    model_release(g_model);
    Install::TearDown();
  }
  // The project's model files into the program's model (the walks of the load passes read it).
  void load_model() {
    const std::string fault = model_load_lattice(g_model, nullptr);
    if (!fault.empty()) ADD_FAILURE() << fault;
  }
  // Writes the records as records 0 .. n-1 of work file n (the file replaced).
  template <class T>
  void put_records(int n, const std::vector<T>& recs) {
    wfc_clear(n);
    ASSERT_GE(wfc_writ(n, 0, static_cast<int32_t>(recs.size()), recs.data()), 0) << n;
  }
  template <class T>
  T get_record(int n, int32_t r) {
    T rec{};
    EXPECT_GE(wfc_read(n, r, 1, &rec, sizeof rec), 0) << n << " " << r;
    return rec;
  }
  // The run log with its CR LF line ends read as LF.
  std::string log_lf() {
    std::string s = runlog();
    std::erase(s, '\r');
    return s;
  }
};
