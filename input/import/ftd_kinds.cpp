/*
 * Builds the constant tables that tell the reader and the dump where each key's value lies in a
 * record. The field lists of ftd_tree.h are expanded through FTD_FIELD into arrays of name, type
 * and offset; the kind tables join these with a tag and a record size, and the member-list tables
 * do the same for lists inside a framing record. Callers get spans over these arrays and work by
 * position, so the order of rows has to agree with the arrays of the tree and with the numbers
 * used in the reader.
 */
#include "input/import/ftd_kinds.h"

#include <iterator>

// Makes one table row from a struct member: FTD_FIELD(ftd_tfhsr, DATAID, U) gives the name
// "DATAID", the type FT_U and the member's offset. The name is also the file key after "//", so
// renaming a member changes which key is read. The comma at the end lets rows follow one another
// without a separator.
#define FTD_FIELD(R, name, t) {#name, FT_##t, static_cast<uint32_t>(offsetof(R, name))},

namespace {

// ---- FXINFO --------------------------------------------------------------------------------
constexpr ftd_field kJoho[] = {FTD_F_JOHO(FTD_FIELD, ftd_fxinfo)};
constexpr ftd_field kInit[] = {FTD_F_INIT(FTD_FIELD, ftd_fxinfo)};
// These offsets count from one ftd_storey, not from ftd_fxinfo; the reader adds them to the storey
// chosen by the number line after /KAIJOHO.
constexpr ftd_field kStorey[] = {FTD_F_STOREY(FTD_FIELD, ftd_storey)};
constexpr ftd_field kGrid[] = {FTD_F_GRID(FTD_FIELD, ftd_fxinfo)};
constexpr ftd_field kStudsize[] = {FTD_F_STUDSIZE(FTD_FIELD, ftd_fxinfo)};
constexpr ftd_field kGhnthk[] = {FTD_F_GHNTHK(FTD_FIELD, ftd_fxinfo)};
constexpr ftd_field kRank[] = {FTD_F_RANK(FTD_FIELD, ftd_fxinfo)};
constexpr ftd_field kGaibcommon[] = {FTD_F_GAIBCOMMON(FTD_FIELD, ftd_fxinfo)};

// The reader keeps the open kind as row index + 1, so /JOHO is 1 and 0 means none is open. The
// plain rows all fill the same ftd_fxinfo, each with its own part of the fields.
constexpr ftd_kind kFxinfo[] = {
    {"/JOHO", sizeof(ftd_fxinfo), kJoho, FTD_PLAIN},
    {"/INIT", sizeof(ftd_fxinfo), kInit, FTD_PLAIN},
    {"/KAIJOHO", sizeof(ftd_storey), kStorey, FTD_STOREY},
    {"/GRID", sizeof(ftd_fxinfo), kGrid, FTD_PLAIN},
    {"/STUDSIZE", sizeof(ftd_fxinfo), kStudsize, FTD_PLAIN},
    {"/GHNTHK", sizeof(ftd_fxinfo), kGhnthk, FTD_PLAIN},
    {"/RANK", sizeof(ftd_fxinfo), kRank, FTD_PLAIN},
    {"/GAIBCOMMON", sizeof(ftd_fxinfo), kGaibcommon, FTD_PLAIN},
};

// ---- Records -------------------------------------------------------------------------------
constexpr ftd_field kGridm[] = {FTD_F_GRIDM(FTD_FIELD, ftd_gridm)};
// The grid, drawing and annotation arrays serve the plan, framing and foundation tables alike, so
// a field added to one is read and dumped in each of these sections. Within an array, the order of
// point fields counts: the reader takes the first name that is a prefix of the line, so a longer
// name must come before a shorter one it starts with.
constexpr ftd_field kGridl[] = {FTD_F_GRIDL(FTD_FIELD, ftd_gridl)};
constexpr ftd_field kDrwarea[] = {FTD_F_DRWAREA(FTD_FIELD, ftd_drwarea)};
constexpr ftd_field kScale[] = {FTD_F_SCALE(FTD_FIELD, ftd_scale)};
constexpr ftd_field kHojopoint[] = {FTD_F_HOJOPOINT(FTD_FIELD, ftd_hojopoint)};
constexpr ftd_field kHojoline[] = {FTD_F_HOJOLINE(FTD_FIELD, ftd_hojoline)};
constexpr ftd_field kMeasure[] = {FTD_F_MEASURE(FTD_FIELD, ftd_measure)};
constexpr ftd_field kHeya[] = {FTD_F_HEYA(FTD_FIELD, ftd_heya)};
constexpr ftd_field kBrixo[] = {FTD_F_BRIXO(FTD_FIELD, ftd_brixo)};
constexpr ftd_field kTorisin[] = {FTD_F_TORISIN(FTD_FIELD, ftd_torisin)};
constexpr ftd_field kHasira[] = {FTD_F_HASIRA(FTD_FIELD, ftd_hasira)};
constexpr ftd_field kKabe[] = {FTD_F_KABE(FTD_FIELD, ftd_kabe)};
constexpr ftd_field kSujikai[] = {FTD_F_SUJIKAI(FTD_FIELD, ftd_sujikai)};
constexpr ftd_field kDmkabe[] = {FTD_F_DMKABE(FTD_FIELD, ftd_dmkabe)};
constexpr ftd_field kKaiko[] = {FTD_F_KAIKO(FTD_FIELD, ftd_kaiko)};
constexpr ftd_field kBlcny[] = {FTD_F_BLCNY(FTD_FIELD, ftd_blcny)};
constexpr ftd_field kVeranda[] = {FTD_F_VERANDA(FTD_FIELD, ftd_veranda)};
constexpr ftd_field kLoft[] = {FTD_F_LOFT(FTD_FIELD, ftd_loft)};
constexpr ftd_field kYukaSiag[] = {FTD_F_YUKA_SIAG(FTD_FIELD, ftd_yuka_siag)};
constexpr ftd_field kKabeSiag[] = {FTD_F_KABE_SIAG(FTD_FIELD, ftd_kabe_siag)};
// From the second //HNYKIKU_BASE after a count line on, the reader looks up HNYKIKU_BASE2 here by
// name, so both names must stay in the table.
constexpr ftd_field kHnykiku[] = {FTD_F_HNYKIKU(FTD_FIELD, ftd_hnykiku)};
constexpr ftd_field kDryarea[] = {FTD_F_DRYAREA(FTD_FIELD, ftd_dryarea)};
constexpr ftd_field kWall[] = {FTD_F_WALL(FTD_FIELD, ftd_wall)};
constexpr ftd_field kLouver[] = {FTD_F_LOUVER(FTD_FIELD, ftd_louver)};
constexpr ftd_field kSodekabe[] = {FTD_F_SODEKABE(FTD_FIELD, ftd_sodekabe)};
constexpr ftd_field kTategu[] = {FTD_F_TATEGU(FTD_FIELD, ftd_tategu)};
constexpr ftd_field kTfttw[] = {FTD_F_TFTTW(FTD_FIELD, ftd_tfttw)};
constexpr ftd_field kTfhrzn[] = {FTD_F_TFHRZN(FTD_FIELD, ftd_tfhrzn)};
constexpr ftd_field kTfincline[] = {FTD_F_TFINCLINE(FTD_FIELD, ftd_tfincline)};
constexpr ftd_field kMetal[] = {FTD_F_METAL(FTD_FIELD, ftd_metal)};
constexpr ftd_field kNuno[] = {FTD_F_NUNO(FTD_FIELD, ftd_nuno)};
constexpr ftd_field kCrnr[] = {FTD_F_CRNR(FTD_FIELD, ftd_crnr)};
constexpr ftd_field kDkrt[] = {FTD_F_DKRT(FTD_FIELD, ftd_dkrt)};
constexpr ftd_field kBlk[] = {FTD_F_BLK(FTD_FIELD, ftd_blk)};
constexpr ftd_field kConc[] = {FTD_F_CONC(FTD_FIELD, ftd_conc)};
constexpr ftd_field kTukas[] = {FTD_F_TUKAS(FTD_FIELD, ftd_tukas)};
constexpr ftd_field kCncblk[] = {FTD_F_CNCBLK(FTD_FIELD, ftd_cncblk)};
constexpr ftd_field kKankiko[] = {FTD_F_KANKIKO(FTD_FIELD, ftd_kankiko)};
constexpr ftd_field kKutus[] = {FTD_F_KUTUS(FTD_FIELD, ftd_kutus)};
constexpr ftd_field kAnkb[] = {FTD_F_ANKB(FTD_FIELD, ftd_ankb)};
constexpr ftd_field kPackn[] = {FTD_F_PACKN(FTD_FIELD, ftd_packn)};
constexpr ftd_field kNgrm[] = {FTD_F_NGRM(FTD_FIELD, ftd_ngrm)};
constexpr ftd_field kDannthira[] = {FTD_F_DANNTHIRA(FTD_FIELD, ftd_dannthira)};
// In the member arrays from here on, offsets count from the start of one list member; the reader
// and the dump first add the list's offset and the member's index times its size.
constexpr ftd_field kTfhsrTtw[] = {FTD_F_TFHSR_TTW(FTD_FIELD, ftd_tfhsr_ttw)};
constexpr ftd_field kTfhsrKaig[] = {FTD_F_TFHSR_KAIG(FTD_FIELD, ftd_tfhsr_kaig)};
constexpr ftd_field kTfhsrGkg[] = {FTD_F_TFHSR_GKG(FTD_FIELD, ftd_tfhsr_gkg)};
// For the /TFMGS lists the field names also steer the counting: //TOKYU closes a member of lists 1
// to 6 only when the open list has a TOKYU field. Without that row the count would stay put and
// the next member would overwrite this one.
constexpr ftd_field kTfmgsMgs[] = {FTD_F_TFMGS_MGS(FTD_FIELD, ftd_tfmgs_mgs)};
constexpr ftd_field kTfmgsMgsuk[] = {FTD_F_TFMGS_MGSUK(FTD_FIELD, ftd_tfmgs_mgsuk)};
constexpr ftd_field kTfmgsTtw[] = {FTD_F_TFMGS_TTW(FTD_FIELD, ftd_tfmgs_ttw)};
constexpr ftd_field kTfmgsMdw[] = {FTD_F_TFMGS_MDW(FTD_FIELD, ftd_tfmgs_mdw)};
constexpr ftd_field kTfmgsMdd[] = {FTD_F_TFMGS_MDD(FTD_FIELD, ftd_tfmgs_mdd)};
constexpr ftd_field kTfmgsMduk[] = {FTD_F_TFMGS_MDUK(FTD_FIELD, ftd_tfmgs_mduk)};
// Lists 7 and 8 are closed by //STUD_HGT instead, so their arrays need that field for the count to
// advance.
constexpr ftd_field kTfmgsGhnv[] = {FTD_F_TFMGS_GHNV(FTD_FIELD, ftd_tfmgs_ghnv)};
constexpr ftd_field kTfmgsGhnh[] = {FTD_F_TFMGS_GHNH(FTD_FIELD, ftd_tfmgs_ghnh)};
// The record's own fields, without those of its lists. Keys of this kind are first checked against
// kTfhsrKeys in the reader, so a field added here is filled only when its name is listed there
// too; for kTfmgs the lists are kTfmgsKeys and kTfmgsOpen.
constexpr ftd_field kTfhsr[] = {FTD_F_TFHSR_OWN(FTD_FIELD, ftd_tfhsr)
                                FTD_FIELD(ftd_tfhsr, DATAID, U)};
constexpr ftd_field kTfmgs[] = {FTD_F_TFMGS_OWN(FTD_FIELD, ftd_tfmgs)
                                FTD_FIELD(ftd_tfmgs, DATAID, U)};

// Row k describes t.plan[k], and the row's size is what the reader allocates per item. Positions
// differ between sections: /TORISIN is row 9 here but row 4 in the framing and foundation tables.
constexpr ftd_kind kPlan[] = {
    {"/GRIDM", sizeof(ftd_gridm), kGridm, FTD_PLAIN},
    {"/GRIDL", sizeof(ftd_gridl), kGridl, FTD_PLAIN},
    {"/DRWAREA", sizeof(ftd_drwarea), kDrwarea, FTD_PLAIN},
    {"/SCALE", sizeof(ftd_scale), kScale, FTD_PLAIN},
    {"/HOJOPOINT", sizeof(ftd_hojopoint), kHojopoint, FTD_PLAIN},
    {"/HOJOLINE", sizeof(ftd_hojoline), kHojoline, FTD_PLAIN},
    {"/MEASURE", sizeof(ftd_measure), kMeasure, FTD_PLAIN},
    {"/HEYA", sizeof(ftd_heya), kHeya, FTD_PLAIN},
    {"/BRIXO", sizeof(ftd_brixo), kBrixo, FTD_PLAIN},
    {"/TORISIN", sizeof(ftd_torisin), kTorisin, FTD_PLAIN},
    {"/HASIRA", sizeof(ftd_hasira), kHasira, FTD_PLAIN},
    {"/KABE", sizeof(ftd_kabe), kKabe, FTD_PLAIN},
    {"/SUJIKAI", sizeof(ftd_sujikai), kSujikai, FTD_PLAIN},
    {"/DMKABE", sizeof(ftd_dmkabe), kDmkabe, FTD_PLAIN},
    {"/KAIKO", sizeof(ftd_kaiko), kKaiko, FTD_PLAIN},
    {"/BLCNY", sizeof(ftd_blcny), kBlcny, FTD_PLAIN},
    {"/VERANDA", sizeof(ftd_veranda), kVeranda, FTD_PLAIN},
    {"/LOFT", sizeof(ftd_loft), kLoft, FTD_PLAIN},
    {"/YUKA_SIAG", sizeof(ftd_yuka_siag), kYukaSiag, FTD_PLAIN},
    {"/KABE_SIAG", sizeof(ftd_kabe_siag), kKabeSiag, FTD_PLAIN},
    {"/HNYKIKU", sizeof(ftd_hnykiku), kHnykiku, FTD_HNYKIKU},
    {"/DRYAREA", sizeof(ftd_dryarea), kDryarea, FTD_PLAIN},
    {"/WALL", sizeof(ftd_wall), kWall, FTD_PLAIN},
    {"/LOUVER", sizeof(ftd_louver), kLouver, FTD_PLAIN},
    {"/SODEKABE", sizeof(ftd_sodekabe), kSodekabe, FTD_PLAIN},
    {"/TATEGU", sizeof(ftd_tategu), kTategu, FTD_PLAIN},
};
// Checks the number of rows only; two swapped rows would still compile. The same constant bounds
// the loops that free and clear the block.
static_assert(std::size(kPlan) == ftd_plan::kinds);

// The grid, drawing and annotation kinds that open the framing and foundation blocks.
#define FTD_GRID_KINDS                                            \
    {"/GRIDM", sizeof(ftd_gridm), kGridm, FTD_PLAIN},             \
    {"/GRIDL", sizeof(ftd_gridl), kGridl, FTD_PLAIN},             \
    {"/DRWAREA", sizeof(ftd_drwarea), kDrwarea, FTD_PLAIN},       \
    {"/SCALE", sizeof(ftd_scale), kScale, FTD_PLAIN},             \
    {"/TORISIN", sizeof(ftd_torisin), kTorisin, FTD_PLAIN},       \
    {"/HOJOPOINT", sizeof(ftd_hojopoint), kHojopoint, FTD_PLAIN}, \
    {"/HOJOLINE", sizeof(ftd_hojoline), kHojoline, FTD_PLAIN},    \
    {"/MEASURE", sizeof(ftd_measure), kMeasure, FTD_PLAIN},

// The eight shared kinds put /TFHSR at row 8 and /TFMGS at row 10. The reader finds both through
// ftd_frame::tfhsr and ftd_frame::tfmgs, and opening an item of /TFHSR or a later row resets its
// open member list, so a moved row needs these constants changed with it.
constexpr ftd_kind kFrame[] = {
    FTD_GRID_KINDS
    {"/TFHSR", sizeof(ftd_tfhsr), kTfhsr, FTD_TFHSR},
    {"/TFTTW", sizeof(ftd_tfttw), kTfttw, FTD_PLAIN},
    {"/TFMGS", sizeof(ftd_tfmgs), kTfmgs, FTD_TFMGS},
    {"/TFHRZN", sizeof(ftd_tfhrzn), kTfhrzn, FTD_PLAIN},
    {"/TFINCLINE", sizeof(ftd_tfincline), kTfincline, FTD_PLAIN},
    {"/METAL", sizeof(ftd_metal), kMetal, FTD_PLAIN},
};
static_assert(std::size(kFrame) == ftd_frame::kinds);

// Serves two blocks of the tree, kisofuse and tfkisofs, which have separate arrays but the same
// kinds.
constexpr ftd_kind kKiso[] = {
    FTD_GRID_KINDS
    {"/NUNO", sizeof(ftd_nuno), kNuno, FTD_PLAIN},
    {"/CRNR", sizeof(ftd_crnr), kCrnr, FTD_PLAIN},
    {"/DKRT", sizeof(ftd_dkrt), kDkrt, FTD_PLAIN},
    {"/BLK", sizeof(ftd_blk), kBlk, FTD_PLAIN},
    {"/CONC", sizeof(ftd_conc), kConc, FTD_PLAIN},
    {"/TUKAS", sizeof(ftd_tukas), kTukas, FTD_PLAIN},
    {"/CNCBLK", sizeof(ftd_cncblk), kCncblk, FTD_PLAIN},
    {"/KANKIKO", sizeof(ftd_kankiko), kKankiko, FTD_PLAIN},
    {"/KUTUS", sizeof(ftd_kutus), kKutus, FTD_PLAIN},
    {"/ANKB", sizeof(ftd_ankb), kAnkb, FTD_PLAIN},
    {"/PACKN", sizeof(ftd_packn), kPackn, FTD_PLAIN},
    {"/NGRM", sizeof(ftd_ngrm), kNgrm, FTD_PLAIN},
    {"/DANNTHIRA", sizeof(ftd_dannthira), kDannthira, FTD_PLAIN},
};
static_assert(std::size(kKiso) == ftd_kiso::kinds);

// The size is that of one member, the step from one to the next: the member at index 2 starts at
// offset + 2 * size. sizeof does not evaluate rec::member[0], so no object is needed.
#define FTD_LIST(rec, member, fields) \
  {fields, static_cast<uint32_t>(offsetof(rec, member)),  \
   static_cast<uint32_t>(sizeof(rec::member[0]))}
// List l of the reader is row l - 1 here and counts[l - 1] in the record: ttw is 1, kaig 2 and gkg
// 3.
constexpr ftd_member_list kTfhsrLists[] = {
    FTD_LIST(ftd_tfhsr, ttw, kTfhsrTtw),
    FTD_LIST(ftd_tfhsr, kaig, kTfhsrKaig),
    FTD_LIST(ftd_tfhsr, gkg, kTfhsrGkg),
};
// The order must match kTfmgsOpen in the reader, which also uses fixed numbers: KIJUNH_A_NOKI goes
// to list 3 (ttw), STUD_DIFFFLAG and STUD_PILENO to list 1 (mgs).
constexpr ftd_member_list kTfmgsLists[] = {
    FTD_LIST(ftd_tfmgs, mgs, kTfmgsMgs),     FTD_LIST(ftd_tfmgs, mgsuk, kTfmgsMgsuk),
    FTD_LIST(ftd_tfmgs, ttw, kTfmgsTtw),     FTD_LIST(ftd_tfmgs, mdw, kTfmgsMdw),
    FTD_LIST(ftd_tfmgs, mdd, kTfmgsMdd),     FTD_LIST(ftd_tfmgs, mduk, kTfmgsMduk),
    FTD_LIST(ftd_tfmgs, ghnv, kTfmgsGhnv),   FTD_LIST(ftd_tfmgs, ghnh, kTfmgsGhnh),
};

}  // namespace

// The span covers a static array and stays valid for the whole run. The reader caches keys by the
// address of a row, so a kind has to be passed on by reference to the row itself, not as a copy.
std::span<const ftd_kind> ftd_fxinfo_kinds() { return kFxinfo; }

std::span<const ftd_kind> ftd_section_kinds(int section) {
  switch (section) {
    case 1: return kPlan;
    case 2: return kFrame;
    case 3: return kKiso;
    // Other section numbers give an empty span, over which a caller's loop does nothing.
    default: return {};
  }
}

std::span<const ftd_member_list> ftd_tfhsr_lists() { return kTfhsrLists; }
std::span<const ftd_member_list> ftd_tfmgs_lists() { return kTfmgsLists; }
