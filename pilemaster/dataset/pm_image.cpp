/*
 * Finds the storage and files of the two pile masters and gives a fresh image its default content.
 * Texts live in fixed-width byte fields, so reading and writing them goes by the field width, not
 * by a NUL. pm_af_init lays its own record sizes over the table that af_init prepares.
 */
#include "pilemaster/dataset/pm_image.h"

#include <cstring>

#include "common/afile/afile.h"
#include "pilemaster/dataset/cmftdset.h"
#include "platform/plat_text.h"

int pmas_dataset(int set) { return set == 0 ? PMAS_SET_1991 : PMAS_SET_2001; }
int pmas_file(int set) { return set == 0 ? AF_PMAS : AF_PMAS2; }

pmas_rec* pmas_image(int set) { return static_cast<pmas_rec*>(cmft_data(pmas_dataset(set))); }

std::string_view pm_field(const char* field, size_t width) {
  return {field, strnlen(field, width)};
}

void pm_field_put(char* field, size_t width, std::string_view text) {
  // The cut counts bytes: six bytes put into a field of four leave the first four and no NUL.
  const size_t n = text.size() < width ? text.size() : width;
  std::memcpy(field, text.data(), n);
  std::memset(field + n, 0, width - n);
}

void pmas_defaults(pmas_rec* image) {
  static const char* const kNames[PMAS_RECORDS] = {
      "構造設計指針（東京都）", "構造設計指針（神奈川）", "構造設計指針（大阪）  ",
      "構造設計指針（学会）  ", "認定工法（既成杭）    ", "（なし）              "};
  std::memset(image, 0, PMAS_IMAGE_BYTES);
  auto dashes = [](char* field, size_t width) { std::memset(field, '-', width); };
  for (int r = 0; r < PMAS_RECORDS; ++r) {
    pmas_rec& rec = image[r];
    // Number 5 matters beyond the name: mas_syu answers 9 for it, whatever the group's kind.
    rec.gl_no = static_cast<int8_t>(r < 5 ? r + 1 : 0);
    pm_field_put(rec.gl_name, sj(kNames[r]));
    rec.reserved2 = 1;
    for (pmas_kind& g : rec.groups) {
      // Dashes fill the field to its last byte, so these texts have no NUL and must be read with
      // their width.
      dashes(g.kind_name, sizeof g.kind_name);
      dashes(g.kind_subname, sizeof g.kind_subname);
      for (pmas_item& it : g.items) {
        dashes(it.name, sizeof it.name);
        dashes(it.short_name, sizeof it.short_name);
        dashes(it.approval_no, sizeof it.approval_no);
        dashes(it.approval_date, sizeof it.approval_date);
      }
    }
  }
}

int pm_af_init() {
  af_init();
  struct size_row {
    int no, size;
  };
  static constexpr size_row kOwn[] = {
      {52, 140},   {54, 116},   {99, 348},   {265, 60},   {275, 180},  {281, 52},   {305, 40},
      {307, 2852}, {310, 164},  {318, 664},  {350, 2852}, {403, 292},  {443, 412},  {445, 304},
      {446, 304},  {467, 1236}, {468, 1236}, {469, 1236}, {480, 12},   {481, 12},
      // TSGBR.DAT: the records its data set member and field layout hold.
      {255, 264}};
  for (const size_row& r : kOwn) af_table[r.no].recsize = r.size;
  return 0;
}
