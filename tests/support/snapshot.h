// Test support: a dialog or window image kept as a PNG beside its test.
//
// snapshot_check(img, "tests/common/window/snapshots/111.png") compares the image with the
// kept PNG: same size, and at most `tolerance` of the pixels differing (font rendering may
// differ slightly between library versions). It returns the assertion result.
// A missing kept file fails in continuous integration (environment CI set to "true" or "1"),
// where nothing is written. Elsewhere the image is written there and the check passes with a
// note on the console that names the new reference; KOBU_UPDATE_SNAPSHOTS=1 rewrites the kept
// files the same way (also ignored in CI). A failing check writes the new image beside the
// build's working folder for inspection.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/plat_png.h"
#include "platform/plat_surface.h"
#include "toolkit/raster.h"
#include "tests/support/temp_root.h"

namespace kobu_test {

// True under continuous integration (CI=true or CI=1).
inline bool in_ci() {
  const char* ci = std::getenv("CI");
  return ci && (std::string(ci) == "true" || std::string(ci) == "1");
}

inline ::testing::AssertionResult snapshot_check(const plat_surface& img,
                                                 const std::string& repo_path,
                                                 double tolerance = 0.01) {
  const std::string kept = source_dir() + "/" + repo_path;
  const char* upd = std::getenv("KOBU_UPDATE_SNAPSHOTS");
  const bool update = upd && std::string(upd) == "1";
  const bool missing = !std::filesystem::exists(kept);
  if (in_ci() && missing)
    return ::testing::AssertionFailure()
           << repo_path << ": no kept image (CI writes none: make it locally and commit it)";
  if (!in_ci() && (update || missing)) {
    std::filesystem::create_directories(std::filesystem::path(kept).parent_path());
    if (!plat_save_png(img, kept)) return ::testing::AssertionFailure() << "cannot write " << kept;
    std::printf("[ SNAPSHOT ] %s %s: check it and commit it\n",
                missing ? "new reference written" : "reference rewritten", repo_path.c_str());
    ::testing::Test::RecordProperty("snapshot_written", repo_path);
    return ::testing::AssertionSuccess();
  }
  plat_surface ref;
  if (!ras_load_png(kept, ref)) return ::testing::AssertionFailure() << "cannot read " << kept;
  const std::string fresh = std::filesystem::path(kept).filename().string() + ".new.png";
  if (ref.width != img.width || ref.height != img.height) {
    plat_save_png(img, fresh);
    return ::testing::AssertionFailure()
           << repo_path << ": size " << img.width << "x" << img.height << ", kept "
           << ref.width << "x" << ref.height << " (new image in " << fresh << ")";
  }
  size_t diff = 0;
  for (size_t i = 0; i < img.px.size(); ++i)
    if ((img.px[i] & 0xFFFFFF) != (ref.px[i] & 0xFFFFFF)) ++diff;
  if (static_cast<double>(diff) > tolerance * static_cast<double>(img.px.size())) {
    plat_save_png(img, fresh);
    return ::testing::AssertionFailure() << repo_path << ": " << diff << " of " << img.px.size()
                                         << " pixels differ (new image in " << fresh << ")";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace kobu_test
