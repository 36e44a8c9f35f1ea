/*
 * Maps output codes to the functions that build their chapters and runs the one a dispatched code
 * names. calc_lists_bind registers the builder and its query with the dispatcher, then lets each
 * chapter group enter its codes in the table held in the view's lists; a code without an entry is
 * logged and returns -1. The other functions turn wall face and nail records into names and
 * labels.
 */
#include "viewer/lists/calc_list.h"

#include <cstring>

#include "common/recfile/recfile.h"
#include "platform/plat_text.h"
#include "viewer/lists/calc_special.h"
#include "viewer/lists/dispatch.h"

int out_calc_list(int16_t code, int16_t item) {
  const result_case_fn fn = out_text_code(code) ? view().lists.calc_case[static_cast<size_t>(code)] : nullptr;
  if (!fn) {
    comp_logf("calculation chapter of code %d is not part of this build\n", code);
    return -1;
  }
  return result_list_run(code, item, fn);
}

void calc_case_bind(int16_t code, result_case_fn fn) {
  // The range test guards the table index; a code outside it is ignored silently, and a later bind
  // replaces an earlier one.
  if (out_text_code(code)) view().lists.calc_case[static_cast<size_t>(code)] = fn;
}

bool calc_case_has(int16_t code) {
  return out_text_code(code) && view().lists.calc_case[static_cast<size_t>(code)] != nullptr;
}

void calc_lists_bind() {
  list_family_bind(LIST_CALC, out_calc_list, calc_case_has);
  calc_walls_bind();
  calc_piers_bind();
  calc_anchor_bind();
  calc_capacity_bind();
  calc_policy_bind();
  calc_grade_bind();
  calc_lines_bind();
  calc_loads_bind();
  calc_secondary_bind();
  calc_floor_bind();
  calc_truss_bind();
  calc_overhang_bind();
  calc_basement_bind();
  calc_sketches_bind();
  calc_axial_bind();
  calc_ratio_bind();
}

// ---- Shared walks ------------------------------------------------------------------------

namespace {

// Appends the characters of s (n bytes) up to its first blank or NUL, whole characters only,
// while out is not longer than stop and at most take bytes of s are taken.
void append_name(std::string& out, const char* s, size_t n, size_t take, size_t stop) {
  size_t taken = 0;
  for (size_t i = 0; i < n;) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == 0 || c == ' ') break;
    const size_t w = plat_is_lead_byte(c) ? 2 : 1;
    // The length is tested before appending, so a name may pass stop by one character: at 18 bytes
    // with a stop of 18, a double-byte character still goes in, giving 20.
    if (i + w > n || taken + w > take || out.size() > stop) break;
    if (w == 2 && s[i + 1] == 0) break;  // a lead byte without its trail is no character
    out.append(s + i, w);
    taken += w;
    i += w;
  }
}

}  // namespace

std::string wall_name(const wk_seino_rec& a, const wk_seino_rec* b, wall_name_limits lim) {
  std::string out;
  const size_t a_len = std::min(sizeof a.name, static_cast<size_t>(lim.a));
  // Face A is limited by its bytes alone; SIZE_MAX switches the length stop off.
  append_name(out, a.name, a_len, a_len, SIZE_MAX);
  if (!b) return out;
  if (!out.empty()) out += '+';
  append_name(out, b->name, sizeof b->name, static_cast<size_t>(lim.b), static_cast<size_t>(lim.stop));
  return out;
}

std::string nail_label(const wk_seino_rec& face) {
  if (face.nail <= 0) return "";
  wk_kgtai_rec n{};
  if (view_read(WF_WK_KGTAI, face.nail - 1, n) < 0) return "";
  const char* kind = n.nail == 1 ? "BN" : n.nail == 2 ? "GN" : n.nail == 3 ? "CNZ" : n.nail == 4 ? "GNF" : "CN";
  return kind + std::to_string(n.size);
}

wk_seino_rec face_record(int32_t n) {
  wk_seino_rec f{};
  // Clearing again drops anything a failed read may have left in the record.
  if (n > 0 && view_read(WF_WK_SEINO, n - 1, f) < 0) f = wk_seino_rec{};
  return f;
}
