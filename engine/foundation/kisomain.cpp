// kisomain: the foundation stage after the mat and strip ground pressure. It builds one footing
// record per pile footing, loads the pile masters, hands the arrays to the pile and footing
// steps in gravitational units, converts their results back to SI units, stamps and stores
// them, and runs the ground reaction and the design of the foundation beams.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/afile/afile.h"
#include "common/afile/pmas.h"
#include "common/numerics/frame/frame_work.h"
#include "common/recfile/memtrace.h"
#include "common/recfile/reccheck_layout.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/masters.h"
#include "engine/control/calc_io.h"
#include "engine/foundation/found.h"
#include "engine/foundation/si_conv.h"
#include "engine/foundation/zcmft.h"
#include "platform/plat_file.h"
#include "platform/plat_path.h"
#include "platform/plat_text.h"

namespace {

constexpr int16_t kErrRead = 20001;
constexpr int16_t kErrNotBuilt = 7020;  // the foundation stage's not-built code
constexpr int kMasterKinds = 8;         // pile kind numbers 1-8
constexpr int64_t kMasterBytes =
    AF_HEADER_SIZE + static_cast<int64_t>(PMAS_RECORDS) * static_cast<int64_t>(sizeof(pmas_rec));

// The not-built message of a step kisomain would call.
int not_built(found_step s) {
  progress_line((std::string(err_message(kErrNotBuilt)) + "\n").c_str());
  comp_logf("%s: not built\n", found_step_name(s));
  err_regist(kErrNotBuilt, -1, -1, -1);
  return -1;
}

int run_step(found_step s) {
  found_step_fn fn = found().steps[s];
  return fn ? fn() : not_built(s);
}

int32_t be32(const unsigned char* p) {
  return static_cast<int32_t>((uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) |
                              (uint32_t{p[2]} << 8) | uint32_t{p[3]});
}

// Why an image in native order is no pile master a sound file holds: "record r byte b: why"
// (bytes counted in the record) at the first kind, guideline number or value at fault; ""
// when it is sound. Its values are those of a work file: finite and of their magnitude.
std::string image_fault(const pmas_rec* recs) {
  auto at = [](int r, size_t byte, const std::string& why) {
    return "record " + std::to_string(r) + " byte " + std::to_string(byte) + ": " + why;
  };
  for (int r = 0; r < PMAS_RECORDS; ++r) {
    if (recs[r].gl_no < 0 || recs[r].gl_no > PMAS_RECORDS)
      return at(r, offsetof(pmas_rec, gl_no), std::to_string(recs[r].gl_no) + " is outside 0-6");
    for (int g = 0; g < PMAS_GROUPS; ++g) {
      const pmas_kind& k = recs[r].groups[g];
      const size_t group = offsetof(pmas_rec, groups) + g * sizeof(pmas_kind);
      if (k.kind_no < 0 || k.kind_no > kMasterKinds)
        return at(r, group + offsetof(pmas_kind, kind_no), std::to_string(k.kind_no) + " is outside 0-8");
      for (int i = 0; i < PMAS_ITEMS; ++i)
        for (int v = 0; v < PMAS_ITEM_FLOATS; ++v) {
          if (rc_number_sound(k.items[i].f[v], sizeof(float))) continue;
          const std::string why = rc_number_why(k.items[i].f[v], sizeof(float));
          if (!why.empty())
            return at(r, group + offsetof(pmas_kind, items) + i * sizeof(pmas_item) + offsetof(pmas_item, f) + 4 * v,
                      why);
        }
    }
  }
  return "";
}

// A pile master file of the project: missing (count 0, nothing is created), empty (a header
// with count 0), or six whole records in the right order with sound values. Anything else is
// refused with a message, before the stage writes anything.
enum class master_state { missing, empty, whole, damaged };

// The file is read whole once: the stage loads its records from the bytes checked here.
master_state master_probe(int no, std::string& bytes, std::string& why) {
  char dir[160];
  if (!wfc_project_dir(wfc_bukno(0), dir, sizeof dir)) return master_state::missing;
  const std::string path = std::string(dir) + "\\" + af_table[no].name;
  if (!plat_exists(path)) return master_state::missing;
  if (!plat_file_read_all(path, bytes)) {
    why = "cannot be read";
    return master_state::damaged;
  }
  if (bytes.size() < static_cast<size_t>(AF_HEADER_SIZE)) {
    why = std::to_string(bytes.size()) + " bytes, shorter than its header";
    return master_state::damaged;
  }
  const int32_t count = be32(reinterpret_cast<const unsigned char*>(bytes.data()));
  if (count == 0 && bytes.size() == static_cast<size_t>(AF_HEADER_SIZE))
    return master_state::empty;
  if (count != PMAS_RECORDS || bytes.size() != static_cast<size_t>(kMasterBytes)) {
    why = "counts " + std::to_string(count) + " records in " + std::to_string(bytes.size()) + " bytes, not 6 in " +
          std::to_string(kMasterBytes);
    return master_state::damaged;
  }
  auto* image = static_cast<pmas_rec*>(mem_alloc(sizeof(pmas_rec) * PMAS_RECORDS));
  if (!image) {
    why = "no memory for its image";
    return master_state::damaged;
  }
  std::memcpy(image, bytes.data() + AF_HEADER_SIZE, sizeof(pmas_rec) * PMAS_RECORDS);
  pmas_swap(image, PMAS_RECORDS);
  why = image_fault(image);
  mem_free(image);
  return why.empty() ? master_state::whole : master_state::damaged;
}

// A damaged pile master stops the stage before it writes anything: the message, error 20001
// naming the file, record and byte in the register and the run log.
bool master_refused(const std::string& file, const std::string& why) {
  const std::string where = file + ": " + why;
  progress_linef(sj("杭マスター %s が壊れています\n"), where.c_str());
  comp_logf("pile master %s; the foundation stage stops\n", where.c_str());
  err_regist_at(kErrRead, where.c_str());
  return false;
}

// The two pile master files as their check read them.
struct pile_masters {
  master_state state[2] = {master_state::missing, master_state::missing};
  std::string bytes[2];
};

// Both pile master files sound (or absent), and the image an earlier run stored in place of
// a missing FTPMAS2.DAT; otherwise master_refused.
bool masters_sound(pile_masters& m) {
  master_state* state = m.state;
  const int files[2] = {AF_PMAS, AF_PMAS2};
  for (int i = 0; i < 2; ++i) {
    af_init();
    std::string why;
    state[i] = master_probe(files[i], m.bytes[i], why);
    if (state[i] == master_state::damaged) return master_refused(af_table[files[i]].name, why);
  }
  if (state[1] != master_state::whole && wfc_rcnt(WF_SISIN_MAST) == PMAS_RECORDS) {
    std::vector<pmas_rec> image(PMAS_RECORDS);
    if (calc_read(WF_SISIN_MAST, 0, PMAS_RECORDS, image.data()) != PMAS_RECORDS)
      return master_refused("SISIN_MAST", "cannot be read");
    if (const std::string why = image_fault(image.data()); !why.empty()) return master_refused("SISIN_MAST", why);
  }
  return true;
}

template <class T>
int32_t read_all(int n, zc_array<T>& a) {
  return a.empty() ? 0 : calc_read(n, 0, a.count, a.data);
}

template <class T>
void write_all(int n, const zc_array<T>& a, int32_t count) {
  if (count > a.count) count = a.count;
  if (count > 0) calc_write(n, 0, count, a.data);
}

// The records of a pile master file from the bytes its check read, converted as the file
// layer converts what it reads; its header's count (0 for an empty file).
int32_t master_records(int no, const std::string& bytes, pmas_rec* recs, bool& loaded) {
  if (bytes.size() < static_cast<size_t>(AF_HEADER_SIZE)) return 0;
  const int32_t count = be32(reinterpret_cast<const unsigned char*>(bytes.data()));
  if (count == 0) return 0;
  const size_t len = sizeof(pmas_rec) * PMAS_RECORDS;
  loaded = recs && count == PMAS_RECORDS && bytes.size() == AF_HEADER_SIZE + len;
  if (loaded) {
    std::memcpy(recs, bytes.data() + AF_HEADER_SIZE, len);
    af_conv(no, len, 0, recs);
    af_fcv_si(no, PMAS_RECORDS, recs);
  }
  return count;
}

// Steps 10 to 13: the two pile master images.
void masters_load(const pile_masters& m) {
  const master_state* state = m.state;
  zcmft_rec& z = zcmft();
  af_init();
  const int16_t project = wfc_bukno(0);
  af_bset(project);
  progress_linef("af_bset( %d )\n", project);
  const std::string where = std::string(wfc_drive()) + "/" + wfc_folder();
  // A missing file is not created: its count is 0.
  bool loaded = false;
  const int32_t n1 = state[0] == master_state::missing ? 0 : master_records(AF_PMAS, m.bytes[0], z.pmas.data, loaded);
  progress_linef("Wks_rcnt2(FFTPMAS,%s)  = %d\n", where.c_str(), n1);
  if (n1 != 0) z.pmas_loaded = loaded;
  loaded = false;
  const int32_t n2 = state[1] == master_state::missing ? 0 : master_records(AF_PMAS2, m.bytes[1], z.pmas2.data, loaded);
  progress_linef("Wks_rcnt2(FFT2PMAS,%s) = %d\n", where.c_str(), n2);
  if (n2 != 0) {
    z.pmas2_loaded = loaded;
    if (z.pmas2_loaded) {
      pmas_si_conv(0);
      progress_linef("wfc_writ( F_SISIN_MAST, %3d, %3d, zcmft.pmas2 )\n", 0, PMAS_RECORDS);
      calc_write(WF_SISIN_MAST, 0, PMAS_RECORDS, z.pmas2.data);
    }
  }
  af_closeall();
}

// Step 20: the pile type number of each specification from the 2001 master image.
void pile_types_set() {
  zcmft_rec& z = zcmft();
  for (int32_t i = 0; i < z.plst.count; ++i) {
    ftpil_rec& p = z.plst.data[i];
    for (int s = 0; s < FTPIL_SPECS; ++s) {
      const int g = p.master, t = p.group[s];
      const bool in = g >= 1 && g <= PMAS_RECORDS && t >= 1 && t <= PMAS_GROUPS;
      p.kind_code[s] = in ? static_cast<uint8_t>(z.pmas2.data[g - 1].groups[t - 1].kind_no) : 0;
    }
  }
}

// Index of the footing whose link (1-based) names result record i, or -1.
int32_t footing_of(int32_t i, int16_t ftoutp_rec::*link) {
  const zcmft_rec& z = zcmft();
  for (int32_t f = 0; f < z.outp.count; ++f)
    if (z.outp.data[f].*link == i + 1) return f;
  return -1;
}

// Step 30: each result record carries the name, grid line and KSLIST number of the footing
// whose link names it.
template <class R>
void stamp(zc_array<R>& a, int file, int16_t ftoutp_rec::*link, void (*set)(R&, const ftoutp_rec&)) {
  const int32_t n = std::min(wfc_rcnt(file), a.count);
  for (int32_t i = 0; i < n; ++i) {
    const int32_t f = footing_of(i, link);
    if (f >= 0) set(a.data[i], zcmft().outp.data[f]);
  }
}

void keys_copy() {
  zcmft_rec& z = zcmft();
  stamp<s_kihon_rec>(z.skihon, WF_S_KIHON, &ftoutp_rec::shon, [](s_kihon_rec& r, const ftoutp_rec& o) {
    r.try_ = o.try_;
    r.ksl = o.ksl;
    std::memcpy(r.name, o.name, sizeof o.name);
  });
  stamp<fts_sui_rec>(z.ssui, WF_FTS_SUI, &ftoutp_rec::ssui, [](fts_sui_rec& r, const ftoutp_rec& o) {
    r.x = static_cast<uint8_t>(o.ksl & 0xff);
    std::memcpy(r.name, o.name, sizeof o.name);
  });
  stamp<k_psan_rec>(z.psan, WF_K_PSAN, &ftoutp_rec::psan, [](k_psan_rec& r, const ftoutp_rec& o) {
    r.try_ = o.try_;
    r.ksl = o.ksl;
    std::memcpy(r.name, o.name, sizeof o.name);
  });
}

// The four FTSIGX (FTSIGY) records of each footing, as many as the file holds.
void sig_read(int file, zc_array<zc_sig_rec>& a) {
  if (a.data) calc_read(file, 0, a.count * FTSIG_PER_FOOTING, a.data->r);
}
void sig_write(int file, const zc_array<zc_sig_rec>& a) {
  if (!a.data) return;
  const int32_t n = std::min(wfc_rcnt(file), a.count * FTSIG_PER_FOOTING);
  if (n > 0) calc_write(file, 0, n, a.data->r);
}

void pile_calc() {
  progress_line(sj("杭計算: 鉛直支持力の計算 (算定) \n"));
  run_step(FS_PILE_VERTICAL);
  progress_line(sj("杭計算: 水平力の計算 (算定) \n"));
  run_step(FS_PILE_HORIZONTAL);
  progress_line(sj("杭計算: 杭・断面算定        \n"));
  run_step(FS_PILE_SECTION);
}

}  // namespace

int kisomain() {
  zcmft_rec& z = zcmft();
  trace_msg("***** Start  kisomain *****\n");
  // Every step of the stage must be there before anything is written.
  for (int s = 0; s < FOUND_STEPS; ++s)
    if (!found().steps[s]) return not_built(static_cast<found_step>(s));
  pile_masters masters;
  if (!masters_sound(masters)) return -1;

  kslist_column_check();
  z.outp_cnt = z.outp_pos = 0;
  wkibo_rec kibo{};
  if (calc_read(WF_WKIBO, 0, 1, &kibo) != 1) {
    err_regist(kErrRead, -1, -1, -1);
    comp_logf("<<< Error >>> WFC_READ( F_WKIBO, REC[%3d] )", 0);
    return -1;
  }
  progress_linef(sj("＊＊＊ 杭の計算 : 階数[%2d]  Ｘスパン[%2d] Ｙスパン[%2d] ＊＊＊\n"),
                 kibo.storeys + kibo.basements, kibo.xspans, kibo.yspans);
  // Footing numbers of the foundation lists start at 0 in every run.
  const int32_t nks = wfc_rcnt(WF_KSLIST);
  for (int32_t i = 0; i < nks; ++i) {
    kslist_rec k{};
    if (calc_read(WF_KSLIST, i, 1, &k) != 1) break;
    k.footing = 0;
    if (calc_write(WF_KSLIST, i, 1, &k) != 0) break;
  }
  Kisod_set(0, 0);
  Kisod_set(0, 1);
  if (z.outp_cnt == 0) progress_line(sj("フーチングデータが有りません！"));
  if (zcmft_alloc(1) == -1) {
    zcmft_alloc(0);
    return -1;
  }

  masters_load(masters);

  progress_linef("wfc_read( F_SISIN_MAST, %3d, %3d, zcmft.pmas2 )\n", 0, PMAS_RECORDS);
  progress_linef("wfc_read( F_FTPIL,  %3d, %3d, zcmft.plst )\n", 0, z.plst.count);
  progress_linef("wfc_read( F_FTPIND, %3d, %3d, zcmft.pind )\n", 0, z.pind.count);
  // A project without FTPMAS2.DAT uses the image an earlier run stored.
  if (read_all(WF_SISIN_MAST, z.pmas2) == PMAS_RECORDS) z.pmas2_loaded = z.pmas2_si = true;
  read_all(WF_FTPIL, z.plst);
  read_all(WF_FTPIND, z.pind);
  for (int32_t i = 0; i < z.pind.count; ++i) {
    progress_linef("wfc_read( F_FTPIND, %3d, %3d, &zcmft.pind[%3d] )\n", i, 1, i);
    calc_read(WF_FTPIND, i, 1, z.pind.data + i);
  }
  progress_linef("wfc_read( F_KSLIST, %3d, %3d, zcmft.kslst )\n", 0, z.kslst.count);
  read_all(WF_KSLIST, z.kslst);
  for (int32_t i = 0; i < z.kslst.count; ++i) calc_read(WF_KSLIST, i, 1, z.kslst.data + i);
  progress_linef("wfc_read( F_KST,    %3d, %3d, zcmft.kst )\n", 0, z.kst.count);
  read_all(WF_KST, z.kst);
  for (int32_t i = 0; i < z.cgrp.count; ++i) {
    z.cgrp.data[i].cg = static_cast<uint8_t>(i + 1);
    z.cgrp.data[i].flag = 1;
    progress_linef("zcmft.cgrp[%3d].cg=%3d\n", i, i + 1);
  }
  if (wfc_rcnt(WF_FTKYOPI) > 0) {
    progress_linef("wfc_read( F_FTKYOPI,%3d, %3d, zcmft.kyopi )\n", 0, 1);
    calc_read(WF_FTKYOPI, 0, 1, z.kyopi.data);
  }
  z.kyopi.data->pile_master = 1;
  pile_types_set();

  progress_line(sj("KISO_MAIN: --<< 架構外データにセット >>--\n"));
  Kisod_set(1, 0);
  Kisod_set(1, 1);
  lbgrp_set();
  wfc_clear(WF_FTOUTP);
  write_all(WF_FTOUTP, z.outp, z.outp_cnt);

  kyopi_si_conv(1);
  pmas_si_conv(1);
  plst_si_conv(1);
  lbgrp_si_conv(1);
  outp_si_conv(1);
  pile_calc();
  pile_footing_check();
  run_step(FS_DKISO);
  run_step(FS_BETA_SLAB);

  read_all(WF_K_PSAN, z.psan);
  read_all(WF_S_KIHON, z.skihon);
  read_all(WF_FTS_SUI, z.ssui);
  sig_read(WF_FTSIGX, z.sigx);
  sig_read(WF_FTSIGY, z.sigy);
  outp_si_conv(0);
  psan_si_conv(0);
  skihon_si_conv(0);
  ssui_si_conv(0);
  sig_si_conv(0);
  keys_copy();
  write_all(WF_FTOUTP, z.outp, wfc_rcnt(WF_FTOUTP));
  write_all(WF_K_PSAN, z.psan, wfc_rcnt(WF_K_PSAN));
  write_all(WF_S_KIHON, z.skihon, wfc_rcnt(WF_S_KIHON));
  write_all(WF_FTS_SUI, z.ssui, wfc_rcnt(WF_FTS_SUI));
  sig_write(WF_FTSIGX, z.sigx);
  sig_write(WF_FTSIGY, z.sigy);

  progress_line(sj("KISO_MAIN: --<< データ領域開放 >>--\n"));
  zcmft_alloc(0);
  ground_reaction_calc();
  run_step(FS_HARI_DAN_KISO);
  run_step(FS_HARI_DAN_KISO_HOYU);
  progress_line(sj("KISO_MAIN: --<< 計算終了 >>--\n"));
  return 0;
}
