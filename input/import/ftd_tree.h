// The ftd/fx house-plan file read into memory: the parse tree.
//
// The file is tagged text of five sections: FXINFO (project, storeys, grid, sizes), HEIMENZU
// (the plan view: grid lines, rooms, walls, openings, fittings, balconies, finishes),
// TFTTWKFS (the framing) and the foundation plans KISOFUSE and TFKISOFS. Each section but
// FXINFO has a header part (one tag line and a count line per record kind), the line
// "FXDTDTL" and a detail part of items (tag line, item number from 1, key and value line
// pairs, "ENDSEC"). Every record kind of a section has one array, allocated zero-filled at
// its header count; a field whose key never comes reads 0 or an empty text.
//
// Unknown and misplaced lines are passed over (a file holds much the import does not use).
// What the reader refuses to store because the tree has no room for it (an item number
// beyond its kind's count, a point number beyond 512, a storey number beyond 16, a member
// beyond 32, a count beyond the reader's limits) or a number it cannot hold is told in the
// tree's notes, line by line, for the import's log. A file that is no whole ftd/fx text is
// refused whole (`refused`, with its line): one without any section (empty or junk), one with
// a byte that is not CP932, one that ends inside a section (a file cut short). Nothing of a
// refused file is imported.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/recfile/records/limits.h"
#include "input/import/ftd_fields.h"

using ftd_text = char[FTD_TEXT_BYTES];
using ftd_ints = int32_t[FTD_POINTS];
using ftd_nums = double[FTD_POINTS];
#define FTD_TYPE_T ftd_text
#define FTD_TYPE_I int32_t
#define FTD_TYPE_U uint32_t
#define FTD_TYPE_N double
#define FTD_TYPE_PI ftd_ints
#define FTD_TYPE_PN ftd_nums
#define FTD_MEMBER(R, name, t) FTD_TYPE_##t name;
#define FTD_RECORD(rec, FIELDS) \
  struct rec {                  \
    FIELDS(FTD_MEMBER, rec)     \
  };

// ---- FXINFO --------------------------------------------------------------------------------
FTD_RECORD(ftd_storey, FTD_F_STOREY)

struct ftd_fxinfo {
  FTD_F_JOHO(FTD_MEMBER, ftd_fxinfo)
  FTD_F_INIT(FTD_MEMBER, ftd_fxinfo)
  ftd_storey storey[FTD_STOREYS];  // storey number n at [n - 1]
  FTD_F_GRID(FTD_MEMBER, ftd_fxinfo)
  FTD_F_STUDSIZE(FTD_MEMBER, ftd_fxinfo)
  FTD_F_GHNTHK(FTD_MEMBER, ftd_fxinfo)
  FTD_F_RANK(FTD_MEMBER, ftd_fxinfo)
  FTD_F_GAIBCOMMON(FTD_MEMBER, ftd_fxinfo)
};

// ---- Records -------------------------------------------------------------------------------
FTD_RECORD(ftd_gridm, FTD_F_GRIDM)
FTD_RECORD(ftd_gridl, FTD_F_GRIDL)
FTD_RECORD(ftd_drwarea, FTD_F_DRWAREA)
FTD_RECORD(ftd_scale, FTD_F_SCALE)
FTD_RECORD(ftd_hojopoint, FTD_F_HOJOPOINT)
FTD_RECORD(ftd_hojoline, FTD_F_HOJOLINE)
FTD_RECORD(ftd_measure, FTD_F_MEASURE)
FTD_RECORD(ftd_torisin, FTD_F_TORISIN)
FTD_RECORD(ftd_brixo, FTD_F_BRIXO)
FTD_RECORD(ftd_hasira, FTD_F_HASIRA)
FTD_RECORD(ftd_kabe, FTD_F_KABE)
FTD_RECORD(ftd_sujikai, FTD_F_SUJIKAI)
FTD_RECORD(ftd_dmkabe, FTD_F_DMKABE)
FTD_RECORD(ftd_sodekabe, FTD_F_SODEKABE)
FTD_RECORD(ftd_wall, FTD_F_WALL)
FTD_RECORD(ftd_kaiko, FTD_F_KAIKO)
FTD_RECORD(ftd_tategu, FTD_F_TATEGU)
FTD_RECORD(ftd_louver, FTD_F_LOUVER)
FTD_RECORD(ftd_hnykiku, FTD_F_HNYKIKU)
FTD_RECORD(ftd_heya, FTD_F_HEYA)
FTD_RECORD(ftd_yuka_siag, FTD_F_YUKA_SIAG)
FTD_RECORD(ftd_kabe_siag, FTD_F_KABE_SIAG)
FTD_RECORD(ftd_loft, FTD_F_LOFT)
FTD_RECORD(ftd_blcny, FTD_F_BLCNY)
FTD_RECORD(ftd_veranda, FTD_F_VERANDA)
FTD_RECORD(ftd_dryarea, FTD_F_DRYAREA)

FTD_RECORD(ftd_tfttw, FTD_F_TFTTW)
FTD_RECORD(ftd_tfhrzn, FTD_F_TFHRZN)
FTD_RECORD(ftd_tfincline, FTD_F_TFINCLINE)
FTD_RECORD(ftd_metal, FTD_F_METAL)
FTD_RECORD(ftd_tfhsr_ttw, FTD_F_TFHSR_TTW)
FTD_RECORD(ftd_tfhsr_kaig, FTD_F_TFHSR_KAIG)
FTD_RECORD(ftd_tfhsr_gkg, FTD_F_TFHSR_GKG)
FTD_RECORD(ftd_tfmgs_mgs, FTD_F_TFMGS_MGS)
FTD_RECORD(ftd_tfmgs_mgsuk, FTD_F_TFMGS_MGSUK)
FTD_RECORD(ftd_tfmgs_ttw, FTD_F_TFMGS_TTW)
FTD_RECORD(ftd_tfmgs_mdw, FTD_F_TFMGS_MDW)
FTD_RECORD(ftd_tfmgs_mdd, FTD_F_TFMGS_MDD)
FTD_RECORD(ftd_tfmgs_mduk, FTD_F_TFMGS_MDUK)
FTD_RECORD(ftd_tfmgs_ghnv, FTD_F_TFMGS_GHNV)
FTD_RECORD(ftd_tfmgs_ghnh, FTD_F_TFMGS_GHNH)

// A framed unit with three member lists: studs (1), lintels (2) and headers (3).
struct ftd_tfhsr {
  FTD_F_TFHSR_OWN(FTD_MEMBER, ftd_tfhsr)
  int32_t counts[3];  // members read of lists 1-3
  ftd_tfhsr_ttw ttw[FTD_LIST_MEMBERS];
  ftd_tfhsr_kaig kaig[FTD_LIST_MEMBERS];
  ftd_tfhsr_gkg gkg[FTD_LIST_MEMBERS];
  uint32_t DATAID;
};

// A framed unit with eight member lists.
struct ftd_tfmgs {
  FTD_F_TFMGS_OWN(FTD_MEMBER, ftd_tfmgs)
  int32_t counts[8];  // members read of lists 1-8
  ftd_tfmgs_mgs mgs[FTD_LIST_MEMBERS];
  ftd_tfmgs_mgsuk mgsuk[FTD_LIST_MEMBERS];
  ftd_tfmgs_ttw ttw[FTD_LIST_MEMBERS];
  ftd_tfmgs_mdw mdw[FTD_LIST_MEMBERS];
  ftd_tfmgs_mdd mdd[FTD_LIST_MEMBERS];
  ftd_tfmgs_mduk mduk[FTD_LIST_MEMBERS];
  ftd_tfmgs_ghnv ghnv[FTD_LIST_MEMBERS];
  ftd_tfmgs_ghnh ghnh[FTD_LIST_MEMBERS];
  uint32_t DATAID;
};

FTD_RECORD(ftd_nuno, FTD_F_NUNO)
FTD_RECORD(ftd_crnr, FTD_F_CRNR)
FTD_RECORD(ftd_dkrt, FTD_F_DKRT)
FTD_RECORD(ftd_blk, FTD_F_BLK)
FTD_RECORD(ftd_conc, FTD_F_CONC)
FTD_RECORD(ftd_tukas, FTD_F_TUKAS)
FTD_RECORD(ftd_cncblk, FTD_F_CNCBLK)
FTD_RECORD(ftd_kankiko, FTD_F_KANKIKO)
FTD_RECORD(ftd_kutus, FTD_F_KUTUS)
FTD_RECORD(ftd_ankb, FTD_F_ANKB)
FTD_RECORD(ftd_packn, FTD_F_PACKN)
FTD_RECORD(ftd_ngrm, FTD_F_NGRM)
FTD_RECORD(ftd_dannthira, FTD_F_DANNTHIRA)

// ---- Record kinds of each section, by their place in the section's block (kind number - 1)
namespace ftd_plan {
enum : int {
  gridm, gridl, drwarea, scale, hojopoint, hojoline, measure, heya, brixo, torisin, hasira,
  kabe, sujikai, dmkabe, kaiko, blcny, veranda, loft, yuka_siag, kabe_siag, hnykiku, dryarea,
  wall, louver, sodekabe, tategu, kinds
};
}
namespace ftd_frame {
enum : int {
  gridm, gridl, drwarea, scale, torisin, hojopoint, hojoline, measure, tfhsr, tfttw, tfmgs,
  tfhrzn, tfincline, metal, kinds
};
}
namespace ftd_kiso {
enum : int {
  gridm, gridl, drwarea, scale, torisin, hojopoint, hojoline, measure, nuno, crnr, dkrt, blk,
  conc, tukas, cncblk, kankiko, kutus, ankb, packn, ngrm, dannthira, kinds
};
}

// The items of one record kind: count as its header count line gave it (below 1: no items),
// room the records allocated for it.
struct ftd_items {
  int32_t count = 0;
  int32_t room = 0;
  uint32_t size = 0;  // bytes of one record
  void* data = nullptr;
};

// The records of a kind, as many as both its count and its room allow.
template <class R>
std::span<const R> ftd_records(const ftd_items& k) {
  if (k.count < 1 || !k.data || k.size != sizeof(R)) return {};
  return {static_cast<const R*>(k.data), static_cast<size_t>(k.count < k.room ? k.count : k.room)};
}

struct ftd_tree {
  ftd_fxinfo info;
  // Times each section was opened: HEIMENZU, TFTTWKFS, KISOFUSE, TFKISOFS.
  int32_t opened[4];
  ftd_items plan[ftd_plan::kinds];
  ftd_items framing[ftd_frame::kinds];
  ftd_items kisofuse[ftd_kiso::kinds];
  ftd_items tfkisofs[ftd_kiso::kinds];
  // What the reader refused or could not hold, a line each (CP932), for the import's log.
  std::vector<std::string> notes;
  // Why the whole file is refused (CP932, from its line), "" when it was read.
  std::string refused;
  int64_t bytes = 0;  // held by the record arrays

  ftd_tree();
  ~ftd_tree();
  ftd_tree(const ftd_tree&) = delete;
  ftd_tree& operator=(const ftd_tree&) = delete;
};

// Reads the file (Windows-style path) into the tree, which is emptied first. 0 when it was
// read, -1 when it cannot be opened (the tree then stays empty).
int ftd_parse(std::string_view win_path, ftd_tree& tree);
// The same for the bytes of a file in memory; always 0.
int ftd_parse_bytes(std::string_view bytes, ftd_tree& tree);
// Releases every record array of the tree; counts and the other fields stay. Returns 0.
int ftd_tree_free(ftd_tree& tree);

// The tree as text: the FXINFO fields and, section by section, each kind's count and the
// fields of its items that are not 0 or empty, one "name=value" a line (array elements as
// name[point]); numbers in their shortest exact form. For tests and for looking into a file.
std::string ftd_tree_dump(const ftd_tree& tree);
