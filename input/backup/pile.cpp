// Pile data transfer: the pile master image into SISIN_MAST (in SI units), and its values into
// the pile list, which the foundation stage reads in SI units.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/afile/afile.h"
#include "common/afile/pmas.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/found.h"
#include "common/recfile/records/limits.h"
#include "common/recfile/records/pile.h"
#include "input/backup/backup.h"
#include "platform/plat_path.h"
#include "platform/plat_text.h"

namespace {

// The merged section values of cast-in-place piles are defined with this value.
constexpr double kPi = KOBU_PI_11;

// The values of size entry k of master entry it (group kind code g) into block b.
void merge_size(ftpil_size_rec& b, const pmas_item& it, int k, int g) {
  const float dia = it.size(k, PMAS_DIA);
  b.dia = dia;
  b.dia2 = g == PK_PHC_DRIVEN || g == PK_PHC_BORED || g == PK_CAST ? dia
           : g == PK_SC || g == PK_TB                             ? it.size(k, PMAS_PIPE_THICK)
           : g == PK_NODE                                         ? it.size(k, PMAS_NODE_DIA)
                                                                  : it.size(k, PMAS_THICK);
  b.e_conc = g == PK_STEEL_PIPE ? it.f[PMAS_E_STEEL] : it.f[PMAS_E_CONC];
  b.e_steel = it.f[PMAS_E_STEEL];
  if (g == PK_CAST) {
    // Cast-in-place piles give the diameter in metres: the section of the circle in cm.
    const double d = pile_dia_cm(g, dia);
    b.area = static_cast<float>(kPi * (d / 2.0) * (d / 2.0));
    b.inertia = static_cast<float>(kPi * d * d * d * d / 64.0 + 0.00001);
  } else {
    b.area = it.size(k, PMAS_AE);
    b.inertia = it.size(k, PMAS_IE);
  }
  // kh = 0.8 E0 D^-3/4 with D in cm; a size without a diameter gets none.
  const double d_cm = pile_dia_cm(g, dia);
  b.kh = b.e0 == 0.0f || !(d_cm > 0.0)
             ? 0.0f
             : static_cast<float>(0.8 * static_cast<double>(b.e0) * std::pow(d_cm, -0.75));
}

}  // namespace

int pile_master_pull() {
  af_init();
  const int16_t project = wfc_bukno(0);
  af_bset(project);
  char dir[160];
  int result = 1;
  // A project without the file gets none made for it.
  if (wfc_project_dir(project, dir, sizeof dir) &&
      plat_exists(std::string(dir) + "\\" + af_table[AF_PMAS2].name) &&
      Wks_rcnt2(AF_PMAS2, "%szd%03d\\%s") >= PMAS_RECORDS) {
    std::vector<pmas_rec> image;
    try {
      image.resize(PMAS_RECORDS);
    } catch (const std::bad_alloc&) {
      af_closeall();
      return -1;
    }
    result = -1;
    if (af_readn(AF_PMAS2, 0, image.data(), PMAS_RECORDS) == PMAS_RECORDS) {
      // The master keeps gravitational units; SISIN_MAST holds the SI copy, as the foundation
      // stage writes it, so that the merge puts SI moduli into the pile list.
      pmas_si_conv(image.data(), PMAS_RECORDS, 0);
      if (wfc_writ(WF_SISIN_MAST, 0, PMAS_RECORDS, image.data()) < 0 || wfc_setfile(WF_SISIN_MAST) < 0)
        comp_log("SISIN_MAST cannot be written\n");
      else
        result = 0;
    } else {
      comp_log("FTPMAS2.DAT cannot be read\n");
    }
  }
  af_closeall();
  return result;
}

int pile_list_merge() {
  if (wfc_rcnt(WF_SISIN_MAST) < PMAS_RECORDS || wfc_recsize(WF_SISIN_MAST) != sizeof(pmas_rec)) {
    comp_log("SISIN_MAST holds no pile master image: the pile list is left as it is\n");
    return 0;
  }
  const int32_t count = wfc_rcnt(WF_FTPIL);
  if (count <= 0 || wfc_recsize(WF_FTPIL) != sizeof(ftpil_rec)) return 0;
  std::vector<pmas_rec> image;
  std::vector<ftpil_rec> list;
  try {
    image.resize(PMAS_RECORDS);
    list.resize(static_cast<size_t>(count));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  if (wfc_read(WF_SISIN_MAST, 0, PMAS_RECORDS, image.data(), image.size() * sizeof(pmas_rec)) < 0 ||
      wfc_read(WF_FTPIL, 0, count, list.data(), list.size() * sizeof(ftpil_rec)) < 0) {
    comp_log("SISIN_MAST or FTPIL cannot be read: the pile list is left as it is\n");
    return 0;
  }
  for (ftpil_rec& r : list) {
    const int c = r.master;
    if (c < 1 || c > PMAS_RECORDS) continue;
    for (int j = 0; j < FTPIL_SPECS; ++j) {
      const int d = r.group[j], e = r.entry[j];
      if (d < 1 || d > PMAS_GROUPS || e < 1 || e > PMAS_ITEMS) continue;
      const pmas_item* item = pmas_item_at(image.data(), PMAS_RECORDS, c - 1, d - 1, e - 1);
      const int g = static_cast<uint8_t>(image[c - 1].groups[d - 1].kind_no);
      r.kind_code[j] = static_cast<uint8_t>(g);
      for (int k = 0; k < FTPIL_SIZES; ++k) merge_size(r.size[j][k], *item, k, g);
    }
  }
  if (wfc_writ(WF_FTPIL, 0, count, list.data()) < 0 || wfc_setfile(WF_FTPIL) < 0)
    comp_log("FTPIL cannot be written\n");
  return 0;
}

int pile_transfer() {
  if (!mbox_yesno(sj("転送しますか"))) return 0;
  pile_transfer_said(pile_master_pull());
  pile_list_merge();
  return 0;
}

void pile_transfer_said(int pulled) {
  if (pulled == 1)
    mbox_warn(sj("この物件の杭マスター（FTPMAS2.DAT）がないため、杭マスターは転送できません。"));
  else if (pulled < 0)
    mbox_warn(sj("物件の杭マスター（FTPMAS2.DAT）を読み込めないため、転送できません。"));
  else if (wfc_rcnt(WF_FTPIL) <= 0)
    mbox_warn(sj("杭リストに入力がないため、杭マスターの値を移す杭がありません。\n杭リスト（杭）を入力してから、もう一度転送してください。"));
}
