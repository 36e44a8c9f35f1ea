// Fixture of the start-up tests: the viewer's installation with its template folder and a
// project made with the test builder.
#pragma once
#include <cstring>

#include "common/model/model.h"
#include "tests/support/building.h"
#include "tests/viewer/viewer_test.h"
#include "viewer/shell/startup.h"
#include "viewer/shell/view_main.h"

class Shell : public ViewerTest {
 protected:
  void SetUp() override {
    ViewerTest::SetUp();
    viewer_reset();
    view().job.project = 1;
    plat_mkdir("C:\\KOBU\\wsdir");
  }
  void TearDown() override {
    viewer_reset();
    ViewerTest::TearDown();
  }
  // Project 1 as b, current, with the viewer state reset.
  void make(const kobu_test::building& b) {
    ASSERT_EQ(kobu_test::make_project(b, 1), "");
    ASSERT_EQ(wfc_project_set(1), 0);
    viewer_reset();
    view().job.project = 1;
    view().job.wsdir = "C:\\KOBU\\wsdir";
  }
  // The model of project 1 loaded as the start-up loads it.
  void load() {
    ASSERT_EQ(M_INIT(), 0) << viewlog();
  }
  static ccpm_rec ccpm_with(int32_t done, const char* date = "", const char* time = "") {
    ccpm_rec c{};
    c.done = done;
    std::memcpy(c.date, date, std::strlen(date) < sizeof c.date ? std::strlen(date) : sizeof c.date);
    std::memcpy(c.time, time, std::strlen(time) < sizeof c.time ? std::strlen(time) : sizeof c.time);
    return c;
  }
};
