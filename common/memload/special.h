// Special loads on members: a TLIST entry laid along a load line becomes a plan outline and a
// few point loads (tlist_shape), the outline is cut to the stretch one member occupies
// (span_clip), and the member routines integrate it into fixed-end terms or cantilever root
// values and add them, scaled by the entry's two load values, into the member's load record.
//
// Both builds share one implementation: module A's routines (special_beam_load,
// special_column_load, special_cant_beam_load) and module B's (WHT_TKG, wht_tkg2, TOKUTOKUCG,
// WJ_WHT_TKCG) differ only in the fixed-end routine, in module A's optional load-file record
// and in module B's warnings. Every result, the deflection term included, is scaled by the
// load value of its set; point loads add their deflection term as well.
#pragma once
#include <cstdint>

#include "common/numerics/geom.h"
#include "common/recfile/records/memload.h"
#include "common/memload/profile.h"

// Point loads of a shape: value1/value2 the loads of the entry's first and second value,
// pos the positions along the line (m); only the first count slots mean anything.
struct shape_loads {
  double value1[4], value2[4], pos[4];
  int32_t count;
};

// Room a caller gives an outline: tlist_shape writes at most 13 points, span_clip adds two.
inline constexpr int kOutlineCap = 64;

// Outline of entry laid along a line of length x(line[1]) - x(line[0]) (metres), points in
// the line's frame (x along it, y the distance from it), first two on the line. Shape 14 is
// rewritten in entry to shape 1 with w0 = 1000 mm. Returns the point count, 0 for point-load
// and unknown shapes; loads.count is always set.
int tlist_shape(tlist_load_rec& entry, const pt2d line[2], pt2d* out, shape_loads& loads);
// Cuts the closed outline of n points to sx <= x <= ex (span[0].x, span[1].x) in place;
// out needs room for n + 2 points. Returns the new count.
int span_clip(const pt2d span[2], pt2d* pts, int n);
// The cut of span_clip at x = sx (unless flags & 1) and x = ex (unless flags & 2), against cut
// lines reaching h either side of the axis.
int band_clip(double sx, double ex, double h, int flags, pt2d* pts, int n);

// A request for one member, in the member's axes (only x is read; metres).
struct member_load_req {
  double line_start[2], line_end[2];
  double member_start[2], member_end[2];
  void* target;          // kjgw_rec (beam routines) or kjcw_rec (column routine)
  int32_t res;
  int16_t entry;         // 1-based entry of tkj (span routines) or ctkj (cantilever routines)
  uint8_t res2;
  uint8_t cant_root;     // 0 span member, 1 rooted at the member start, 2 at the member end
};

// Module A. mode 0: the special load is tkj[entry - 1] and only the target changes; mode
// != 0: the special load is *entry_rec and the results are also added into record recno of
// the file set's girder (column) load file: 1 KW_KJG2, 2 KW_KJGB, 3 KW_KJGJ, other KW_KJG.
// Always 0 (an entry outside tkj adds nothing and is logged).
int special_beam_load(const member_load_req& req, int mode, const tlist_load_rec* entry_rec,
                   int32_t recno, int file_set);
int special_column_load(const member_load_req& req, int mode, const tlist_load_rec* entry_rec,
                     int32_t recno, int file_set);
// Cantilever special load ctkj[entry - 1] at the root end. 0; -2 for a root or entry below 1,
// an entry beyond ctkj or a length not positive; -1 for a kind other than 1-3. Nothing is
// changed on -2 or -1.
int special_cant_beam_load(const member_load_req& req);

// Module B: the same loads into the same fields (target only). WHT_TKG also handles a
// cantilever root (outline moment about the member start, point positions from the line
// start). WJ_WHT_TKCG sets warning 18, and 19 when a load value is below -0.00001.
// The warnings of a special load that module B puts on a member: 16 always, and 17 (with the
// lowest value) when a load value of the entry is below -0.00001 (for the point-load shapes
// 15-18 the second point value and the four first point values, else the two load values).
// WHT_TKG and wht_tkg2 run it for their entry. 0.
int kj_neg_warn(const tlist_load_rec& entry);
int WHT_TKG(const member_load_req& req);
int wht_tkg2(const member_load_req& req);
int WJ_WHT_TKCG(const member_load_req& req);
int TOKUTOKUCG(int root_flag, int16_t entry, int32_t length_mm, kjgw_rec* rec);
// Module A's counterpart of TOKUTOKUCG (root flag 1 for a beam pointing in -X or -Y).
int special_cant_beam_entry(int root_flag, int16_t entry, int32_t length_mm, kjgw_rec* rec);

// The warning register of the program (warn_set of the engine); unbound, warnings go to the
// run log only.
void memload_set_warn(int (*fn)(int16_t n, double value));
