/*
 * Keeps the warnings of a run in one record in memory: a flag and a value per warning number, plus
 * second values in slots. warn_stage_clear reads the record from its file and clears the numbers
 * that belong to the given stage and the rows after it. The setters then change the memory copy,
 * and warn_save writes it back. The clear has to come first: it replaces whatever was set before
 * it, and without it warn_save writes nothing.
 */
#include "engine/control/warn.h"

#include <cstring>

#include "common/recfile/recfile.h"
#include "common/recfile/records/engine.h"
#include "engine/control/calc_io.h"

namespace {

warn_state g_warn;

// Invalidation table: rows of warning numbers, -1 ends a row, 99 ends the clearing.
constexpr int16_t kRows[13][15] = {
    {0, 1, 2, 3, 4, 5, 6, 7, 8, -1},
    {16, 17, 18, 19, 20, -1},
    {9, 10, 68, 69, 70, 71, 72, 63, 64, 65, 8, -1},
    {11, 12, 13, 14, 15, 58, 59, -1},
    {22, 23, 62, 26, 27, -1},
    {24, 25, -1},
    {30, 31, 35, 36, -1},
    {32, 33, 34, 37, 55, -1},
    {40, 41, 46, 47, -1},
    {42, 43, 44, 45, -1},
    {38, 39, 48, 49, 50, 51, 52, 53, 54, 56, 57, 60, 61, -1},
    {80, -1},
    {99},
};
constexpr int16_t kAlways[15] = {21, 26, 27, 28, 29, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
constexpr int16_t kAlwaysFrom = 73;

// First row cleared by a stage code.
int first_row(int16_t code) {
  // Clearing runs from this row to the end of the table, so code 7 clears rows 5 to 11.
  switch (code) {
    case 0: case 1: return 1;
    case 2: return 2;
    case 3: case 4: case 5: return 3;
    case 6: return 4;
    case 7: return 5;
    case 8: case 9: return 7;
    case 10: return 8;
    case 11: return 9;
    case 12: return 10;
    default: return 11;
  }
}

bool number_ok(int16_t n) { return n >= 0 && n < KW_WARNINGS; }

void clear(int16_t n) {
  g_warn.rec.flag[n] = 0;
  g_warn.rec.value[n] = 0.0f;
}

}  // namespace

warn_state& warn_record() { return g_warn; }
void warn_reset() { g_warn = warn_state{}; }

int warn_stage_clear(int16_t code) {
  // Loads and clears once; later calls do nothing, whatever their code, until warn_reset.
  if (g_warn.loaded) return 0;
  g_warn.rec = kw_warn_rec{};
  calc_read(WF_KW_WARN, 0, 1, &g_warn.rec);
  for (int16_t n : kAlways) {
    if (n == -1) break;
    clear(n);
  }
  for (int16_t n = kAlwaysFrom; n < KW_WARNINGS; ++n) clear(n);
  g_warn.loaded = true;
  // Code 99 clears only the fixed numbers above.
  if (code == 99) return 0;
  for (int row = first_row(code); row < 13; ++row)
    for (int16_t n : kRows[row]) {
      if (n == -1) break;
      if (n == 99) return 0;
      clear(n);
    }
  return 0;
}

int warn_save() {
  if (!g_warn.loaded) return 0;
  return calc_write(WF_KW_WARN, 0, 1, &g_warn.rec);
}

int warn_set(int16_t n, double value) {
  if (!number_ok(n)) return 0;
  // These two carry their value in the flag byte, truncated (2.7 gives 2), and leave the value
  // field untouched.
  if (n == 52 || n == 53)
    g_warn.rec.flag[n] = static_cast<uint8_t>(static_cast<int>(value));
  else {
    g_warn.rec.flag[n] = 1;
    g_warn.rec.value[n] = static_cast<float>(value);
  }
  return 0;
}

int warn_set2(int16_t n, double value, double second, int16_t slot) {
  if (!number_ok(n) || slot < 0 || slot >= KW_WARN_SECONDS) return 0;
  g_warn.rec.flag[n] = 1;
  g_warn.rec.value[n] = static_cast<float>(value);
  float s = static_cast<float>(second);
  kw_warn_second_put(g_warn.rec, slot, &s);
  return 0;
}

float warn_get(int16_t n) { return number_ok(n) ? g_warn.rec.value[n] : 0.0f; }

int warn_max(int16_t n, double value) {
  if (!number_ok(n)) return 0;
  g_warn.rec.flag[n] = 1;
  const float v = static_cast<float>(value);
  // After a clear the stored value is 0, so a negative value raises the flag but leaves 0. The
  // negated test also lets a stored NaN be replaced.
  if (!(g_warn.rec.value[n] > v)) g_warn.rec.value[n] = v;
  return 0;
}

int warn_add(int16_t n, int16_t count) {
  if (!number_ok(n)) return 0;
  g_warn.rec.flag[n] = 1;
  g_warn.rec.value[n] = g_warn.rec.value[n] + static_cast<float>(count);
  return 0;
}

int warn_pair_set(int16_t direction, const int16_t pair[2]) {
  if (direction != 0 && direction != 1) return 0;
  // Slots 8 and 9 take two 16-bit numbers instead of a float, and no flag is raised.
  kw_warn_second_put(g_warn.rec, 8 + direction, pair);
  return 0;
}
