// The model of the generation run: the checked load with the edge numbering and the element
// table, the save, the element accessor and the run stamp.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "common/numerics/projection.h"
#include "common/progress/progress.h"
#include "common/recfile/recfile.h"
#include "common/recfile/version.h"
#include "modelgen/modelgen.h"
#include "platform/plat_text.h"

namespace {

// CCPM bytes of the last generation's stamp (date, time, version text).
constexpr size_t kDateAt = 264, kTimeAt = 276, kVersionAt = 288;

int load_fail(const char* text) {
  mbox_fatal(text);
  plan_reset();
  return -1;
}

char* ccpm_bytes(size_t at) { return reinterpret_cast<char*>(&g_model.ccpm) + at; }

void ccpm_stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  plat_snprintf(ccpm_bytes(kDateAt), 12, "%02d/%02d/%02d", (t.tm_mon + 1) % 100, t.tm_mday % 100,
                t.tm_year % 100);
  plat_snprintf(ccpm_bytes(kTimeAt), 12, "%02d:%02d:%02d", t.tm_hour % 100, t.tm_min % 100,
                t.tm_sec % 100);
  std::memset(ccpm_bytes(kVersionAt), 0, 8);
  const std::string version = installed_version_text();
  std::memcpy(ccpm_bytes(kVersionAt), version.data(), std::min(version.size(), KOBU_VERSION_MAX));
}

// The model files, in the load order, with the text of an empty one.
struct seg_file {
  int number;
  const char* undefined;
};
constexpr seg_file kSegs[] = {{WF_IDSEG, "IDSEG Undefined"}, {WF_PSEG, "P_SEG Undefined"},
                              {WF_WSEG, "W_SEG Undefined"},  {WF_WSEG2, "W_SEG2 Undefined"},
                              {WF_SSEG, "S_SEG Undefined"},  {WF_ASEG, "A_SEG Undefined"}};

}  // namespace

int32_t run_stamp() {
  int (*draw)() = plan().rand_fn ? plan().rand_fn : std::rand;
  void (*seed)(unsigned) = plan().srand_fn ? plan().srand_fn : std::srand;
  seed(static_cast<unsigned>(std::time(nullptr)));
  const int r = draw() % 10;
  for (int i = 0; i < r; ++i) draw();
  int32_t v = 0;
  for (int i = 0; i < 5; ++i) v = v * 10 + draw() % 10;
  return v;
}

int grid_load() {
  plan_state& p = plan();
  mem_free(p.elm);
  p.elm = nullptr;
  p.elm_count = 0;
  if (wfc_rcnt(WF_WKIBO) <= 0) return load_fail(sj("規模データエラー"));
  for (const seg_file& f : kSegs)
    if (wfc_rcnt(f.number) <= 0) return load_fail(f.undefined);
  const char* no_memory = nullptr;
  const std::string bad = model_load(g_model, p.kibo, &no_memory);
  if (!bad.empty()) return load_fail(bad.c_str());

  // Plan view of the top level, which the initialisation view shows.
  prj_view.kind = 0;
  prj_view.grid_x = 1;
  prj_view.grid_y = 1;
  prj_view.floor = static_cast<int16_t>(g_model.rcnt.nz - 1);

  // Element numbers: the X edges (y odd) line by line over all levels, then the Y edges.
  const int nx2 = g_model.rcnt.nx2, ny2 = g_model.rcnt.ny2, nz = g_model.rcnt.nz;
  int32_t n = 0;
  for (int y = 1; y <= ny2 - 2; y += 2)
    for (int z = 0; z < nz; ++z)
      for (int x = 0; x <= nx2 - 1; x += 2) g_model.at(x, y, z).element = n++;
  for (int x = 1; x <= nx2 - 2; x += 2)
    for (int z = 0; z < nz; ++z)
      for (int y = 0; y <= ny2 - 1; y += 2) g_model.at(x, y, z).element = n++;
  p.elm = static_cast<elm_rec*>(mem_alloc(static_cast<size_t>(n) * sizeof(elm_rec)));
  if (!p.elm && n > 0) return load_fail(sj("壁自動(1) Malloc Er0ror!"));
  p.elm_count = n;

  char name[sizeof p.kibo.name + 1] = {};
  std::memcpy(name, p.kibo.name, sizeof p.kibo.name);
  progress_title_set(name);
  g_model.ccpm.run = run_stamp();
  ccpm_stamp();
  return 0;
}

int grid_save(bool elements) {
  plan_state& p = plan();
  if (!g_model.idseg) return 0;
  bool ok = wfc_writ(WF_IDSEG, 0, g_model.rcnt.idseg_count, g_model.idseg) >= 0;
  ok = wfc_writ(WF_PSEG, 0, g_model.rcnt.pseg_count, g_model.pseg) >= 0 && ok;
  if (elements && p.elm_count > 0) ok = wfc_writ(WF_WL_ELM, 0, p.elm_count, p.elm) >= 0 && ok;
  ok = wfc_writ(WF_CCPM, 0, 1, &g_model.ccpm) >= 0 && ok;
  if (!ok) comp_log("grid_save write error\n");
  return ok ? 0 : -1;
}

elm_rec* ELMI(int x, int y, int z) {
  const idseg_rec* c = plan_cell(x, y, z);
  if (!c) {
    char t[96];
    plat_snprintf(t, sizeof t, sj("ELMI Access Error 位置(%d,%d,%d)\n"), x, y, z);
    mbox_fatal(t);
    return nullptr;
  }
  // A damaged or stale cell must not lead outside the table.
  const plan_state& p = plan();
  if (c->kind != CELL_EDGE || c->element < 0 || c->element >= p.elm_count || !p.elm) {
    comp_logf("ELMI Element Error (%d,%d,%d) %d\n", x, y, z, static_cast<int>(c->element));
    return nullptr;
  }
  return &p.elm[c->element];
}
