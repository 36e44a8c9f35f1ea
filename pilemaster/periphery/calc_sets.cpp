/*
 * Loads, allocates and frees the data members of three sets, each member described by one table
 * row. CM2DSET, OP1DSET and CMTDSET all go to dispatch, which finds the row by mno and then frees
 * (mode 0), reads from the af file (mode 1) or allocates for new data (mode 2). Blocks and record
 * counts sit in one shared cs_state, at the index the row has in its table, and cs_data and
 * cs_count look them up there. A filled slot is not loaded or allocated again until it is emptied.
 * Files are read from the current af folder, so that has to be set first.
 */
#include "pilemaster/periphery/calc_sets.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/afile/afile.h"
#include "pilemaster/dataset/cmftdset.h"
#include "pilemaster/dataset/ds_read.h"
#include "pilemaster/dataset/pm_trace.h"

namespace {

// Describes one grid dimension by factors for nx, ny and nst and a constant to add. The factors
// are kept in 8 bits, but the constant needs 16: GRSL and CRSL use 402, which does not fit a
// signed byte.
constexpr cs_dim D(int nx, int ny, int nst, int add) {
  return {static_cast<int8_t>(nx), static_cast<int8_t>(ny), static_cast<int8_t>(nst), static_cast<int16_t>(add)};
}
// Fills the dimensions a member does not have: all six of a flat member, and the third of both
// groups in a two-level grid.
constexpr cs_dim kZero = D(0, 0, 0, 0);

// A flat member is one block of equal records. Its length is not part of the row: load takes it
// from a file's record count and alloc_empty mostly from nst. tag goes into the message when
// memory runs out in mode 1; tag2, where given, replaces it in mode 2.
cs_member F(int mno, const char* name, int file, const char* fname, int size, const char* tag, cs_m2 m2,
            const char* tag2) {
  return {static_cast<int16_t>(mno), static_cast<int16_t>(file), name, fname, size, cs_shape::flat,
          {kZero, kZero, kZero}, {kZero, kZero, kZero}, tag, m2, tag2};
}
// A grid has two groups of dimensions: the first sizes the allocation, the second says how much is
// read from the file. The rows of the tables use the same factors in both and a smaller constant
// for reading, as LO2 does with D(1, 1, 0, 4) against D(1, 1, 0, 2). A new row has to keep the
// read part within the allocated one.
cs_member G2(int mno, const char* name, int file, const char* fname, int size, cs_dim rows, cs_dim cols,
             cs_dim read_rows, cs_dim read_cols, const char* tag, cs_m2 m2, const char* tag2 = nullptr) {
  return {static_cast<int16_t>(mno), static_cast<int16_t>(file), name, fname, size, cs_shape::grid2,
          {rows, cols, kZero}, {read_rows, read_cols, kZero}, tag, m2, tag2};
}
// In the X and Y pairs the first dimension is the frame, the second the level and the third the
// position along the frame. So an X member takes its first from ny and its third from nx, and the
// Y member swaps the two.
cs_member G3(int mno, const char* name, int file, const char* fname, int size, cs_dim a, cs_dim b, cs_dim c,
             cs_dim r1, cs_dim r2, cs_dim r3, const char* tag, cs_m2 m2, const char* tag2 = nullptr) {
  return {static_cast<int16_t>(mno), static_cast<int16_t>(file), name, fname, size, cs_shape::grid3,
          {a, b, c}, {r1, r2, r3}, tag, m2, tag2};
}

// The ZCM2 set: flat members, the X/Y pairs of three-level grids (X: frame, level, position
// along X), the other three-level grids and the two-level grids.
const std::vector<cs_member>& zcm2() {
  // mno is the key callers use and need not equal the file number: CNEL is member 18 in file 127.
  // A row's position is its index in cs_state, and index_of stops at the first match, so an mno
  // may stand only once in a table. WHQX, WHQY and WHQT share file 131 and are read from different
  // places in it. Members 19, 40, 75, 76, 123, 129, 135 and 212 are also tested by number in the
  // code below, so renumbering one means changing its test too.
  static const std::vector<cs_member> t = {
    F(18, "CNEL", 127, "Q5CNEL.DAT", 328, "frmdset(FCNEL)", cs_m2::alloc, nullptr),
    F(19, "CNT", 121, "Q5CNT.DAT", 48, "frmdset(FCNT)", cs_m2::alloc, nullptr),
    F(21, "WWL", 81, "Q5WWL.DAT", 68, "frmdset(WWL)", cs_m2::none, nullptr),
    F(22, "WLL", 83, "Q5WLL.DAT", 104, "frmdset(WLL)", cs_m2::none, nullptr),
    F(23, "BOW", 77, "Q5BOW.DAT", 184, "frmdset(FBOW)", cs_m2::none, nullptr),
    F(24, "SOW", 78, "Q5SOW.DAT", 248, "frmdset(FSOW)", cs_m2::none, nullptr),
    F(25, "CWD", 67, "Q5CWD.DAT", 64, "frmdset(FCWD)", cs_m2::none, nullptr),
    F(26, "CSW", 68, "Q5CSW.DAT", 128, "frmdset(FCSW)", cs_m2::none, nullptr),
    F(27, "CGD", 51, "Q5CGD.DAT", 100, "frmdset(FCGD)", cs_m2::none, nullptr),
    F(28, "CBMQ", 122, "Q5CBMQ.DAT", 248, "frmdset(FCBMQ)", cs_m2::alloc, nullptr),
    F(29, "GCMQ", 123, "Q5GCMQ.DAT", 1016, "frmdset(FGCMQ0)", cs_m2::alloc, "frmdset(FGCMQ)"),
    F(30, "CNF", 125, "Q5CNF.DAT", 232, "frmdset(FCNF)", cs_m2::alloc, nullptr),
    F(31, "HKOU", 7, "Q5HKOU.DAT", 160, "frmdset(HKOU)", cs_m2::none, nullptr),
    F(32, "WSL", 82, "Q5WSL.DAT", 24, "frmdset(WSL)", cs_m2::none, nullptr),
    F(33, "KJM", 18, "Q5KAJU.DAT", 1328, "frmdset(KJM)", cs_m2::none, nullptr),
    F(34, "CCO", 53, "Q5CCO.DAT", 44, "frmdset(cco)", cs_m2::none, nullptr),
    F(35, "GCO", 55, "Q5GCO.DAT", 44, "frmdset(gco)", cs_m2::none, nullptr),
    F(36, "CRG", 153, "Q5CRG.DAT", 332, "frmdset(crg)", cs_m2::alloc, "frmdset(FCRG)"),
    F(37, "GRG", 152, "Q5GRG.DAT", 168, "frmdset(grg)", cs_m2::alloc, nullptr),
    F(40, "FLR", 132, "Q5FLR.DAT", 4004, "frmdset(flr)", cs_m2::alloc, "frmdset(FFLR)"),
    F(55, "LO1", 140, "Q5LOC1.DAT", 68, "cm2dset(lo1)", cs_m2::alloc, nullptr),
    F(77, "BSP", 79, "Q5BSP.DAT", 88, "frmdset(FBSP)", cs_m2::none, nullptr),
    F(78, "BSL", 99, "Q5BSL.DAT", 348, "frmdset(FBSL)", cs_m2::none, nullptr),
    F(79, "BML", 38, "Q5BML.DAT", 56, "frmdset(FBML)", cs_m2::none, nullptr),
    F(80, "SWL", 41, "Q5SWL.DAT", 104, "frmdset(FSWL)", cs_m2::none, nullptr),
    F(81, "SPL", 43, "Q5SPL.DAT", 324, "frmdset(FSPL)", cs_m2::none, nullptr),
    F(82, "JZAK", 179, "Q5JZAKU.DAT", 72, "frmdset(FJZAKU)", cs_m2::alloc, nullptr),
    F(83, "KRL", 177, "Q5KRL.DAT", 24, "frmdset(krl)", cs_m2::none, nullptr),
    F(84, "AAB", 178, "Q5AAB.DAT", 24, "frmdset(aab)", cs_m2::none, nullptr),
    F(87, "SEN_M", 5, "Q5SENH.DAT", 128, "frmdset(sen_m)", cs_m2::none, nullptr),
    F(88, "JYU_M", 6, "Q5JYUS.DAT", 136, "frmdset(jyu_m)", cs_m2::none, nullptr),
    F(90, "BOLT_M", 3, "Q5BOLT.DAT", 192, "frmdset(bolt_m)", cs_m2::none, nullptr),
    F(91, "JOINT_M", 4, "Q5JOIN.DAT", 172, "frmdset(joint_m)", cs_m2::none, nullptr),
    F(92, "SUM_M", 8, "Q5SUMI.DAT", 160, "frmdset(sum_m)", cs_m2::none, nullptr),
    F(93, "CMQ2", 128, "Q5GCMQ2.DAT", 104, "frmdset(cmq2)", cs_m2::alloc_nf, nullptr),
    F(94, "DAN", 23, "Q5COM3.DAT", 268, "frmdset(dan)", cs_m2::none, nullptr),
    F(95, "GKAI", 30, "Q5FCDG.DAT", 280, "frmdset(gkai)", cs_m2::none, nullptr),
    F(96, "MBG", 180, "Q5MBG.DAT", 232, "frmdset(mbg)", cs_m2::none, nullptr),
    F(101, "JOILK", 26, "Q5STA2.DAT", 16, "frmdset(joilk)", cs_m2::none, nullptr),
    F(102, "GRCL", 89, "Q5GRCL.DAT", 48, "frmdset(Grcl)", cs_m2::alloc, nullptr),
    F(104, "SRL", 42, "Q5SRL.DAT", 32, "frmdset(srl)", cs_m2::none, nullptr),
    F(105, "GLB", 98, "Q5GLB.DAT", 32, "frmdset(glb)", cs_m2::none, nullptr),
    F(106, "RCG", 183, "Q5RCG.DAT", 1268, "frmdset(rcG)", cs_m2::alloc, nullptr),
    F(107, "RCGK", 184, "Q5RCGK.DAT", 1672, "frmdset(rcGk)", cs_m2::alloc, nullptr),
    F(108, "RCG2", 185, "Q5RCG2.DAT", 464, "frmdset(rcG2)", cs_m2::alloc, nullptr),
    F(109, "SRCG", 186, "Q5SRCG.DAT", 3368, "frmdset(srcG)", cs_m2::alloc, nullptr),
    F(110, "SRCGK", 187, "Q5SRCGK.DAT", 4336, "frmdset(srcGk)", cs_m2::alloc, nullptr),
    F(111, "SSG", 188, "Q5SSG.DAT", 4420, "frmdset(ssG)", cs_m2::alloc, nullptr),
    F(112, "SSGK", 189, "Q5SSGK.DAT", 3364, "frmdset(ssGk)", cs_m2::alloc, nullptr),
    F(113, "CKAI", 31, "Q5FCDC.DAT", 212, "frmdset(ckai)", cs_m2::none, nullptr),
    F(114, "MBC", 181, "Q5MBC.DAT", 288, "frmdset(mbc)", cs_m2::none, nullptr),
    F(120, "SPGKO", 97, "Q5SKG.DAT", 64, "frmdset(spGko)", cs_m2::none, nullptr),
    F(121, "SPCKO", 96, "Q5SKC.DAT", 64, "frmdset(spCko)", cs_m2::none, nullptr),
    F(122, "CRCL", 87, "Q5CRCL.DAT", 44, "frmdset(Crcl)", cs_m2::alloc, nullptr),
    F(124, "RCC", 190, "Q5RCC.DAT", 1736, "frmdset(rcC)", cs_m2::alloc, nullptr),
    F(125, "RCCK", 191, "Q5RCCK.DAT", 2128, "frmdset(rcCk)", cs_m2::alloc, nullptr),
    F(126, "RCC2", 192, "Q5RCC2.DAT", 596, "frmdset(rcC2)", cs_m2::alloc, nullptr),
    F(127, "SRCC", 193, "Q5SRCC.DAT", 2012, "frmdset(srcC)", cs_m2::alloc, nullptr),
    F(128, "SRCCK", 194, "Q5SRCCK.DAT", 2240, "frmdset(srcCk)", cs_m2::alloc, nullptr),
    F(129, "SSC", 195, "Q5SSC.DAT", 2340, "frmdset(ssC)", cs_m2::alloc, nullptr),
    F(130, "SSK", 196, "Q5SSCK.DAT", 1636, "frmdset(ssCk)", cs_m2::alloc, nullptr),
    F(131, "ssBk", 197, "Q5SSBK.DAT", 2, "frmdset(ssBk)", cs_m2::alloc, nullptr),
    F(133, "WJS", 62, "Q5WJS.DAT", 44, "frmdset(WJS)", cs_m2::none, nullptr),
    F(134, "dlk", 61, "Q5DLK.DAT", 36, "frmdset(dlk)", cs_m2::none, nullptr),
    F(136, "hkf", 64, "Q5HKF.DAT", 32, "frmdset(hkf)", cs_m2::none, nullptr),
    F(137, "ccmq", 124, "Q5CCMQ.DAT", 200, "frmdset(ccmq)", cs_m2::alloc, nullptr),
    F(138, "csc", 52, "Q5CSC.DAT", 140, "frmdset(csc)", cs_m2::none, nullptr),
    F(139, "csd", 54, "Q5CSD.DAT", 116, "frmdset(csd)", cs_m2::none, nullptr),
    F(140, "brl", 84, "Q5BRL.DAT", 52, "frmdset(brl)", cs_m2::none, nullptr),
    F(143, "FCPD", 50, "Q5CPD.DAT", 24, "frmdset(FCPD)", cs_m2::none, nullptr),
    F(144, "FCSP", 85, "Q5CSP.DAT", 48, "frmdset(FCSP)", cs_m2::none, nullptr),
    F(145, "FGSP", 91, "Q5GSP.DAT", 48, "frmdset(FGSP)", cs_m2::none, nullptr),
    F(147, "ODWD", 161, "Q5OWDD.DAT", 32, "frmdset(ODWD)", cs_m2::alloc, nullptr),
    F(148, "FGCMQW", 162, "Q5GCMQW.DAT", 96, "frmdset(FGCMQW)", cs_m2::alloc, nullptr),
    F(210, "usen", 210, "Q5USEN.DAT", 48, "cm2dset(usen)", cs_m2::none, nullptr),
    F(212, "bahyo", 212, "Q5BASH.DAT", 104, "cm2dset(bahyo)", cs_m2::alloc_nf, nullptr),
    F(214, "bma", 214, "Q5BASM.DAT", 12408, "cm2dset(bma)", cs_m2::alloc_nf, nullptr),
    F(215, "cout", 215, "Q5BAS.DAT", 628, "cm2dset(cout)", cs_m2::alloc_nf, nullptr),
    F(216, "srcb", 216, "Q5BASO.DAT", 720, "cm2dset(srcb)", cs_m2::alloc_nf, nullptr),
    F(217, "rcg12", 217, "Q5RCG12.DAT", 612, "frmdset(rcg12)", cs_m2::alloc, nullptr),
    F(218, "rcgk12", 218, "Q5RCGK12.DAT", 132, "frmdset(rcgk12)", cs_m2::alloc, nullptr),
    F(219, "rcg22", 219, "Q5RCG22.DAT", 136, "frmdset(rcg22)", cs_m2::alloc, nullptr),
    F(221, "focckx", 221, "Q5FOCCKX.DAT", 624, "cm2dset(focckx)", cs_m2::alloc_nf, nullptr),
    F(222, "foccky", 222, "Q5FOCCKY.DAT", 624, "cm2dset(foccky)", cs_m2::alloc_nf, nullptr),
    F(223, "focgbx", 223, "Q5FOCGBX.DAT", 936, "cm2dset(focgbx)", cs_m2::alloc_nf, nullptr),
    F(224, "focgby", 224, "Q5FOCGBY.DAT", 936, "cm2dset(focgby)", cs_m2::alloc_nf, nullptr),
    F(225, "rcc12", 225, "Q5RCC12.DAT", 700, "frmdset(rcc12)", cs_m2::alloc, nullptr),
    F(226, "rcck12", 226, "Q5RCCK12.DAT", 704, "frmdset(rcck12)", cs_m2::alloc, nullptr),
    F(227, "rcc22", 227, "Q5RCC22.DAT", 348, "frmdset(rcc22)", cs_m2::alloc, nullptr),
    F(359, "cog", 359, "Q5COG.DAT", 108, "cm2dset(cog)", cs_m2::alloc_nf, nullptr),
    F(360, "coc", 360, "Q5COC.DAT", 176, "cm2dset(coc)", cs_m2::alloc_nf, nullptr),
    F(363, "cotrx", 363, "Q5COTRX.DAT", 36, "cm2dset(cotrx)", cs_m2::alloc_nf, nullptr),
    F(364, "cotry", 364, "Q5COTRY.DAT", 36, "cm2dset(cotry)", cs_m2::alloc_nf, nullptr),
    F(369, "cgj", 369, "Q5CGJ.DAT", 788, "cm2dset(cgj)", cs_m2::alloc_nf, nullptr),
    F(392, "CRCLTS", 539, "Q5CRCLTS.DAT", 44, "frmdset(Crclts)", cs_m2::alloc, nullptr),
    G3(41, "FCX", 133, "Q5FOCCX.DAT", 320, D(0, 1, 0, 2), D(0, 0, 1, 2), D(1, 0, 0, 2), D(0, 1, 0, 1), D(0, 0, 1, 0), D(1, 0, 0, 1), "kdset(FOCCX)", cs_m2::alloc),
    G3(42, "FCY", 154, "Q5FOCCY.DAT", 320, D(1, 0, 0, 2), D(0, 0, 1, 2), D(0, 1, 0, 2), D(1, 0, 0, 1), D(0, 0, 1, 0), D(0, 1, 0, 1), "kdset(FOCCY)", cs_m2::alloc),
    G3(43, "FGX", 134, "Q5FOCGX.DAT", 320, D(0, 1, 0, 2), D(0, 0, 1, 2), D(1, 0, 0, 2), D(0, 1, 0, 1), D(0, 0, 1, 1), D(1, 0, 0, 0), "kdset(FOCGX)", cs_m2::alloc),
    G3(44, "FGY", 155, "Q5FOCGY.DAT", 320, D(1, 0, 0, 2), D(0, 0, 1, 2), D(0, 1, 0, 2), D(1, 0, 0, 1), D(0, 0, 1, 1), D(0, 1, 0, 0), "kdset(FOCGY)", cs_m2::alloc),
    G3(45, "FBX", 135, "Q5FOCBX.DAT", 140, D(0, 1, 0, 2), D(0, 0, 1, 2), D(1, 0, 0, 2), D(0, 1, 0, 1), D(0, 0, 1, 0), D(1, 0, 0, 0), "kdset(FOCBX)", cs_m2::alloc),
    G3(46, "FBY", 156, "Q5FOCBY.DAT", 140, D(1, 0, 0, 2), D(0, 0, 1, 2), D(0, 1, 0, 2), D(1, 0, 0, 1), D(0, 0, 1, 0), D(0, 1, 0, 0), "kdset(FOCBY)", cs_m2::alloc),
    G3(47, "FWX", 136, "Q5FOCWX.DAT", 316, D(0, 1, 0, 2), D(0, 0, 1, 2), D(1, 0, 0, 2), D(0, 1, 0, 1), D(0, 0, 1, 0), D(1, 0, 0, 0), "kdset(FOCWX)", cs_m2::alloc),
    G3(48, "FWY", 157, "Q5FOCWY.DAT", 316, D(1, 0, 0, 2), D(0, 0, 1, 2), D(0, 1, 0, 2), D(1, 0, 0, 1), D(0, 0, 1, 0), D(0, 1, 0, 0), "kdset(FOCWY)", cs_m2::alloc),
    G3(49, "FRX", 137, "Q5FOCRX.DAT", 96, D(0, 1, 0, 2), D(0, 0, 1, 2), D(1, 0, 0, 2), D(0, 1, 0, 1), D(0, 0, 1, 1), D(1, 0, 0, 1), "kdset(FOCRX)", cs_m2::alloc),
    G3(50, "FRY", 158, "Q5FOCRY.DAT", 96, D(1, 0, 0, 2), D(0, 0, 1, 2), D(0, 1, 0, 2), D(1, 0, 0, 1), D(0, 0, 1, 1), D(0, 1, 0, 1), "kdset(FOCRY)", cs_m2::alloc),
    G3(51, "FDX", 138, "Q5FOCDX.DAT", 140, D(0, 1, 0, 2), D(0, 0, 1, 2), D(1, 0, 0, 2), D(0, 1, 0, 1), D(0, 0, 1, 1), D(1, 0, 0, 1), "kdset(FOCDX)", cs_m2::alloc),
    G3(52, "FDY", 159, "Q5FOCDY.DAT", 140, D(1, 0, 0, 2), D(0, 0, 1, 2), D(0, 1, 0, 2), D(1, 0, 0, 1), D(0, 0, 1, 1), D(0, 1, 0, 1), "kdset(FOCDY)", cs_m2::alloc),
    G3(53, "FKX", 139, "Q5FOCKX.DAT", 56, D(0, 1, 0, 2), D(0, 0, 1, 2), D(1, 0, 0, 2), D(0, 1, 0, 1), D(0, 0, 1, 1), D(1, 0, 0, 1), "kdset(FOCKX)", cs_m2::alloc),
    G3(54, "FKY", 160, "Q5FOCKY.DAT", 56, D(1, 0, 0, 2), D(0, 0, 1, 2), D(0, 1, 0, 2), D(1, 0, 0, 1), D(0, 0, 1, 1), D(0, 1, 0, 1), "kdset(FOCKY)", cs_m2::alloc),
    G3(385, "FOCKX2", 385, "Q5FOCKX2.DAT", 72, D(0, 1, 0, 2), D(0, 0, 1, 2), D(1, 0, 0, 2), D(0, 1, 0, 1), D(0, 0, 1, 1), D(1, 0, 0, 1), "kdset(FOCKX2)", cs_m2::alloc),
    G3(386, "FOCKY2", 386, "Q5FOCKY2.DAT", 72, D(1, 0, 0, 2), D(0, 0, 1, 2), D(0, 1, 0, 2), D(1, 0, 0, 1), D(0, 0, 1, 1), D(0, 1, 0, 1), "kdset(FOCKY2)", cs_m2::alloc),
    G3(61, "SCX", 144, "Q5SLVCX.DAT", 88, D(0, 1, 0, 2), D(0, 0, 1, 2), D(1, 0, 0, 2), D(0, 1, 0, 1), D(0, 0, 1, 1), D(1, 0, 0, 0), "kdset(SLVCX)", cs_m2::alloc),
    G3(62, "SCY", 165, "Q5SLVCY.DAT", 88, D(1, 0, 0, 2), D(0, 0, 1, 2), D(0, 1, 0, 2), D(1, 0, 0, 1), D(0, 0, 1, 1), D(0, 1, 0, 0), "kdset(SLVCY)", cs_m2::alloc),
    G3(63, "SGX", 145, "Q5SLVGX.DAT", 64, D(0, 1, 0, 2), D(0, 0, 1, 2), D(1, 0, 0, 2), D(0, 1, 0, 1), D(0, 0, 1, 1), D(1, 0, 0, 0), "kdset(SLVGX)", cs_m2::alloc),
    G3(64, "SGY", 166, "Q5SLVGY.DAT", 64, D(1, 0, 0, 2), D(0, 0, 1, 2), D(0, 1, 0, 2), D(1, 0, 0, 1), D(0, 0, 1, 1), D(0, 1, 0, 0), "kdset(SLVGY)", cs_m2::alloc),
    G3(65, "SWX", 147, "Q5SLVWX.DAT", 56, D(0, 1, 0, 2), D(0, 0, 1, 2), D(1, 0, 0, 2), D(0, 1, 0, 1), D(0, 0, 1, 1), D(1, 0, 0, 0), "kdset(SLVWX)", cs_m2::alloc),
    G3(66, "SWY", 168, "Q5SLVWY.DAT", 56, D(1, 0, 0, 2), D(0, 0, 1, 2), D(0, 1, 0, 2), D(1, 0, 0, 1), D(0, 0, 1, 1), D(0, 1, 0, 0), "kdset(SLVWY)", cs_m2::alloc),
    G3(67, "SBX", 146, "Q5SLVBX.DAT", 56, D(0, 1, 0, 2), D(0, 0, 1, 2), D(1, 0, 0, 2), D(0, 1, 0, 1), D(0, 0, 1, 1), D(1, 0, 0, 0), "kdset(SLVBX)", cs_m2::alloc),
    G3(68, "SBY", 167, "Q5SLVBY.DAT", 56, D(1, 0, 0, 2), D(0, 0, 1, 2), D(0, 1, 0, 2), D(1, 0, 0, 1), D(0, 0, 1, 1), D(0, 1, 0, 0), "kdset(SLVBY)", cs_m2::alloc),
    G3(69, "SPX", 151, "Q5SLVPX.DAT", 136, D(0, 1, 0, 2), D(0, 0, 1, 2), D(1, 0, 0, 2), D(0, 1, 0, 1), D(0, 0, 1, 1), D(1, 0, 0, 0), "kdset(SLVPX)", cs_m2::alloc),
    G3(70, "SPY", 172, "Q5SLVPY.DAT", 136, D(1, 0, 0, 2), D(0, 0, 1, 2), D(0, 1, 0, 2), D(1, 0, 0, 1), D(0, 0, 1, 1), D(0, 1, 0, 0), "kdset(SLVPY)", cs_m2::alloc),
    G3(71, "SCMX", 149, "Q5SLVCMX.DAT", 112, D(0, 1, 0, 2), D(0, 0, 1, 2), D(1, 0, 0, 2), D(0, 1, 0, 1), D(0, 0, 1, 1), D(1, 0, 0, 0), "kdset(SLVCMX)", cs_m2::alloc),
    G3(72, "SCMY", 170, "Q5SLVCMY.DAT", 112, D(1, 0, 0, 2), D(0, 0, 1, 2), D(0, 1, 0, 2), D(1, 0, 0, 1), D(0, 0, 1, 1), D(0, 1, 0, 0), "kdset(SLVCMY)", cs_m2::alloc),
    G3(73, "SGMX", 150, "Q5SLVGMX.DAT", 112, D(0, 1, 0, 2), D(0, 0, 1, 2), D(1, 0, 0, 2), D(0, 1, 0, 1), D(0, 0, 1, 1), D(1, 0, 0, 0), "kdset(SLVGMX)", cs_m2::alloc),
    G3(74, "SGMY", 171, "Q5SLVGMY.DAT", 112, D(1, 0, 0, 2), D(0, 0, 1, 2), D(0, 1, 0, 2), D(1, 0, 0, 1), D(0, 0, 1, 1), D(0, 1, 0, 0), "kdset(SLVGMY)", cs_m2::alloc),
    G3(38, "OWD", 65, "Q5OWD.DAT", 32, D(0, 0, 0, 4), D(0, 0, 1, 2), D(0, 0, 0, 52), D(0, 0, 0, 2), D(0, 0, 1, 0), D(0, 0, 0, 50), "kdset(OWD)", cs_m2::none),
    G3(361, "COND", 361, "Q5COND.DAT", 156, D(0, 0, 1, 2), D(0, 1, 0, 2), D(1, 0, 0, 2), D(0, 0, 1, 0), D(0, 1, 0, 1), D(1, 0, 0, 1), "cmtdset(COND)", cs_m2::alloc),
    G3(362, "CORA", 362, "Q5CORA.DAT", 16, D(0, 0, 1, 2), D(0, 1, 0, 2), D(1, 0, 0, 2), D(0, 0, 1, 0), D(0, 1, 0, 1), D(1, 0, 0, 1), "cmtdset(CORA)", cs_m2::alloc),
    G2(39, "WHQX", 131, "Q5WHQ.DAT", 8, D(0, 0, 1, 2), D(0, 1, 0, 2), D(0, 0, 1, 0), D(0, 1, 0, 1), "kdset(WHQX)", cs_m2::alloc),
    G2(75, "WHQY", 131, "Q5WHQ.DAT", 8, D(0, 0, 1, 2), D(1, 0, 0, 2), D(0, 0, 1, 0), D(1, 0, 0, 1), "kdset(WHQY)", cs_m2::alloc),
    G2(76, "WHQT", 131, "Q5WHQ.DAT", 8, D(0, 0, 0, 2), D(0, 0, 1, 2), D(0, 0, 0, 1), D(0, 0, 1, 0), "kdset(WHQT)", cs_m2::alloc),
    G2(56, "LO2", 141, "Q5LOC2.DAT", 672, D(1, 1, 0, 4), D(0, 0, 1, 2), D(1, 1, 0, 2), D(0, 0, 1, 0), "kdset(LOC2)", cs_m2::alloc),
    G2(57, "LO3", 142, "Q5LOC3.DAT", 516, D(1, 1, 0, 4), D(0, 0, 1, 2), D(1, 1, 0, 2), D(0, 0, 1, 0), "kdset(LOC3)", cs_m2::alloc),
    G2(58, "LO4", 143, "Q5LOC4.DAT", 72, D(1, 1, 0, 4), D(0, 0, 1, 2), D(1, 1, 0, 2), D(0, 0, 1, 0), "kdset(LOC4)", cs_m2::alloc),
    G2(228, "LO5", 228, "Q5LOC5.DAT", 516, D(1, 1, 0, 4), D(0, 0, 1, 2), D(1, 1, 0, 2), D(0, 0, 1, 0), "kdset(LOC5)", cs_m2::alloc),
    G2(132, "wad", 60, "Q5WAD.DAT", 24, D(1, 1, 0, 4), D(0, 0, 1, 2), D(1, 1, 0, 2), D(0, 0, 1, 0), "kdset(wad)", cs_m2::none),
    G2(85, "PLOS", 33, "Q5PLOS.DAT", 40, D(1, 1, 0, 4), D(0, 0, 1, 2), D(1, 1, 0, 2), D(0, 0, 1, 1), "kdset(PLOS)", cs_m2::none),
    G2(141, "CNE", 126, "Q5CNE.DAT", 156, D(1, 1, 0, 4), D(0, 0, 1, 2), D(1, 1, 0, 2), D(0, 0, 1, 1), "kdset(CNE)", cs_m2::alloc),
    G2(86, "OLD", 59, "Q5OLD.DAT", 40, D(0, 0, 1, 2), D(0, 0, 0, 102), D(0, 0, 1, 1), D(0, 0, 0, 100), "kdset(old)", cs_m2::none),
    G2(103, "GRSL", 90, "Q5GRSL.DAT", 32, D(0, 0, 1, 2), D(0, 0, 0, 402), D(0, 0, 1, 1), D(0, 0, 0, 400), "kdset(Grsl)", cs_m2::alloc),
    G2(123, "CRSL", 88, "Q5CRSL.DAT", 32, D(0, 0, 1, 2), D(0, 0, 0, 402), D(0, 0, 1, 0), D(0, 0, 0, 400), "kdset(Crsl)", cs_m2::alloc),
    G2(97, "SPGDX", 72, "Q5STGX.DAT", 64, D(0, 1, 0, 2), D(0, 0, 1, 2), D(0, 1, 0, 1), D(0, 0, 1, 1), "kdset(spGdx)", cs_m2::none),
    G2(98, "SPGDY", 80, "Q5STGY.DAT", 64, D(1, 0, 0, 2), D(0, 0, 1, 2), D(1, 0, 0, 1), D(0, 0, 1, 1), "kdset(spGdy)", cs_m2::none),
    G2(99, "SPGUX", 94, "Q5SHGX.DAT", 64, D(0, 1, 0, 2), D(0, 0, 1, 2), D(0, 1, 0, 1), D(0, 0, 1, 1), "kdset(spGux)", cs_m2::none),
    G2(100, "SPGUY", 95, "Q5SHGY.DAT", 64, D(1, 0, 0, 2), D(0, 0, 1, 2), D(1, 0, 0, 1), D(0, 0, 1, 1), "kdset(spGuy)", cs_m2::none),
    G2(116, "SPCDX", 36, "Q5STCX.DAT", 64, D(0, 1, 0, 2), D(0, 0, 1, 2), D(0, 1, 0, 1), D(0, 0, 1, 0), "kdset(spCdx)", cs_m2::none),
    G2(117, "SPCDY", 69, "Q5STCY.DAT", 64, D(1, 0, 0, 2), D(0, 0, 1, 2), D(1, 0, 0, 1), D(0, 0, 1, 0), "kdset(spCdy)", cs_m2::none),
    G2(118, "SPCUX", 92, "Q5SHCX.DAT", 64, D(0, 1, 0, 2), D(0, 0, 1, 2), D(0, 1, 0, 1), D(0, 0, 1, 0), "kdset(spCux)", cs_m2::none),
    G2(119, "SPCUY", 93, "Q5SHCY.DAT", 64, D(1, 0, 0, 2), D(0, 0, 1, 2), D(1, 0, 0, 1), D(0, 0, 1, 0), "kdset(spCuy)", cs_m2::none),
    G2(115, "STC", 66, "Q5STC.DAT", 28, D(0, 1, 0, 2), D(1, 0, 0, 2), D(0, 1, 0, 1), D(1, 0, 0, 1), "kdset(stc)", cs_m2::none),
    G2(135, "fsb", 63, "Q5FSB.DAT", 84, D(0, 1, 0, 2), D(1, 0, 0, 2), D(0, 1, 0, 1), D(1, 0, 0, 1), "kdset(fsb)", cs_m2::none),
    G2(213, "baiti", 213, "Q5BASI.DAT", 292, D(0, 1, 0, 2), D(1, 0, 0, 2), D(0, 1, 0, 1), D(1, 0, 0, 1), "kdset(baiti)", cs_m2::alloc),
  };
  return t;
}

const std::vector<cs_member>& op1() {
  using M = cs_m2;
  // O1F10 and OP1F11 mirror each other: the second dimension follows ny in the first and nx in the
  // second. Both have two tags, so a failed allocation names kdset in mode 1 and op1dset in mode
  // 2. Member 206 is tested by number in alloc_empty.
  static const std::vector<cs_member> t = {
      F(200, "FO1KYO", 200, "OP1KYO.DAT", 64, "op1dset(FO1KYO)", M::alloc, nullptr),
      F(201, "FO1KAI1", 201, "OP1KAI1.DAT", 104, "op1dset(FO1KAI1)", M::alloc, nullptr),
      F(202, "FO1CTL", 202, "OP1CALFLG.DAT", 40, "op1dset(FO1CTL)", M::alloc, nullptr),
      F(203, "FO1KOBE", 203, "OP1KOBE.DAT", 104, "op1dset(FO1KOBE)", M::alloc_nf, nullptr),
      F(204, "FO1RCSA", 204, "OP1RCSAN.DAT", 360, "op1dset(FO1RCSA)", M::alloc_nf, nullptr),
      F(205, "FO1RCKE", 205, "OP1RCKEN.DAT", 360, "op1dset(FO1RCKE)", M::alloc_nf, nullptr),
      F(206, "FO1SRKE", 206, "OP1SRCKEN.DAT", 1152, "op1dset(FO1SRKE)", M::alloc_nf, nullptr),
      G3(207, "O1F10", 207, "OP1FRM10.DAT", 56, D(0, 0, 1, 2), D(0, 1, 0, 2), D(1, 0, 0, 2), D(0, 0, 1, 0),
         D(0, 1, 0, 1), D(1, 0, 0, 0), "kdset(O1F10)", M::alloc, "op1dset(O1F10)"),
      G3(208, "OP1F11", 208, "OP1FRM11.DAT", 56, D(0, 0, 1, 2), D(1, 0, 0, 2), D(0, 1, 0, 2), D(0, 0, 1, 0),
         D(1, 0, 0, 1), D(0, 1, 0, 0), "kdset(FRM11)", M::alloc, "op1dset(OP1F11)"),
      F(209, "FO1COM0", 209, "OP1COM0.DAT", 504, "op1dset(FO1COM0)", M::alloc, nullptr),
  };
  return t;
}

const std::vector<cs_member>& cmt() {
  using M = cs_m2;
  // Up to member 257 the file number equals mno, but from 393 on it is mno + 147 (393 is in file
  // 540, 399 in 546), which is why the two are separate columns. Members 235, 398 and 399 are
  // singled out by number in load and alloc_empty, so their numbers must change in both places
  // together.
  static const std::vector<cs_member> t = {
      F(230, "FTRCL", 230, "TRCL.DAT", 52, "cmtdset(FTRCL)", M::alloc, nullptr),
      G3(231, "TFRM60", 231, "TFRM60.DAT", 160, D(0, 0, 1, 2), D(0, 1, 0, 2), D(1, 0, 0, 2), D(0, 0, 1, 0),
         D(0, 1, 0, 1), D(1, 0, 0, 1), "cmtdset(TFRM60)", M::alloc),
      G3(232, "TFRM61", 232, "TFRM61.DAT", 160, D(0, 0, 1, 2), D(1, 0, 0, 2), D(0, 1, 0, 2), D(0, 0, 1, 0),
         D(1, 0, 0, 1), D(0, 1, 0, 1), "cmtdset(TFRM61)", M::alloc),
      G3(233, "TFRM9", 233, "TFRM9.DAT", 288, D(0, 0, 1, 2), D(0, 1, 0, 2), D(1, 0, 0, 2), D(0, 0, 1, 1),
         D(0, 1, 0, 0), D(1, 0, 0, 0), "cmtdset(TFRM9)", M::alloc),
      F(234, "FTSOW", 234, "TSOW.DAT", 392, "cmtdset(FTSOW)", M::alloc, nullptr),
      F(235, "FTCSTL", 235, "TCSTL.DAT", 152, "cmtdset(FTCSTL)", M::alloc, nullptr),
      F(236, "FTMAX", 236, "TMAX.DAT", 40, "cmtdset(FTMAX)", M::alloc, nullptr),
      F(237, "FTHAN", 237, "THAN.DAT", 40, "cmtdset(FTHAN)", M::alloc, nullptr),
      F(238, "FTKAI", 238, "TKAI.DAT", 72, "cmtdset(FTKAI)", M::alloc, nullptr),
      G3(239, "TJIKU", 239, "TJIKU.DAT", 32, D(0, 0, 1, 2), D(0, 1, 0, 2), D(1, 0, 0, 2), D(0, 0, 1, 0),
         D(0, 1, 0, 1), D(1, 0, 0, 1), "cmtdset(TJIKU)", M::alloc),
      F(240, "FTKHE", 240, "TKHE.DAT", 216, "cmtdset(FTKHE)", M::alloc, nullptr),
      F(241, "FTCW", 241, "TCW.DAT", 1040, "cmtdset(FTCW)", M::alloc, nullptr),
      F(242, "FTZW", 242, "TZW.DAT", 76, "cmtdset(FTZW)", M::alloc, nullptr),
      F(243, "FTGP", 243, "TGP.DAT", 1192, "cmtdset(FTGP)", M::alloc, nullptr),
      F(244, "FTSD1", 244, "TSD1.DAT", 448, "cmtdset(FTSD1)", M::alloc, nullptr),
      F(245, "FTSD2", 245, "TSD2.DAT", 112, "cmtdset(FTSD2)", M::alloc, nullptr),
      F(246, "FTT1", 246, "TT1.DAT", 80, "cmtdset(FTT1)", M::alloc, nullptr),
      F(247, "FTT2", 247, "TT2.DAT", 148, "cmtdset(FTT2)", M::alloc, nullptr),
      F(248, "TXSOW", 248, "TXSOW.DAT", 1160, "cmtdset(TXSOW)", M::alloc_b, "cmtdset(FTXSOW)"),
      F(249, "TGSTL", 249, "TGSTL.DAT", 244, "cmtdset(TGSTL)", M::alloc_b, "cmtdset(FTGSTL)"),
      F(250, "TSWAD", 250, "TSWAD.DAT", 504, "cmtdset(TSWAD)", M::alloc_b, nullptr),
      F(251, "TSCOD", 251, "TSCOD.DAT", 744, "cmtdset(TSCOD)", M::alloc_b, nullptr),
      F(252, "TSGID", 252, "TSGID.DAT", 520, "cmtdset(TSGID)", M::alloc_b, nullptr),
      F(253, "TSTGW", 253, "TSTGW.DAT", 188, "cmtdset(TSTGW)", M::alloc_b, nullptr),
      F(254, "TSGP3", 254, "TGP3.DAT", 2048, "cmtdset(TSGP3)", M::alloc_b, nullptr),
      F(255, "TSBR", 255, "TSGBR.DAT", 264, "cmtdset(TSBR)", M::alloc_b, nullptr),
      F(256, "TIP", 256, "TIP.DAT", 444, "cmtdset(TIP)", M::alloc_b, nullptr),
      F(257, "TIGP", 257, "TIGP.DAT", 804, "cmtdset(TIGP)", M::alloc_b, nullptr),
      F(393, "FTGP21", 540, "TSTGP21.DAT", 23712, "cmtdset(FTGP21)", M::alloc, nullptr),
      F(394, "FT2CW", 541, "TCW2.DAT", 1088, "cmtdset(FT2CW)", M::alloc, nullptr),
      F(395, "TSNM", 542, "TSNM.DAT", 1056, "cmtdset(TSNM)", M::alloc, nullptr),
      F(396, "FTHAN2", 543, "THAN2.DAT", 136, "cmtdset(FTHAN2)", M::alloc, nullptr),
      F(397, "FTKAI2", 544, "TKAI2.DAT", 196, "cmtdset(FTKAI2)", M::alloc, nullptr),
      F(398, "TSSRCL", 545, "TSSRCL.DAT", 172, "cmtdset(TSSRCL)", M::alloc, nullptr),
      // Its mode 1 message lacks the closing parenthesis.
      F(399, "FTGP97S", 546, "TSTGP97S.DAT", 10416, "cmtdset(FTGP97S", M::alloc, "cmtdset(FTGP97S)"),
  };
  return t;
}

// The members' arrays and record counts of the three sets, one owner for the run.
struct cs_state {
  // One entry per table row, in the table's order; the vectors stay empty until slot() sizes them.
  // The entry of a flat member is its record block, that of a grid the pointer from ds_alloc2 or
  // ds_alloc3. Counts are recorded for flat members; a grid's stays 0.
  std::vector<void*> data[3];
  std::vector<int32_t> count[3];
};
cs_state& st() {
  static cs_state s;
  return s;
}

// Indexed by at(set), so the names must stand in the order of cs_set's values. The arrays in
// cs_state are indexed the same way, and a fourth set would need room in all of them.
const char* kRoutine[3] = {"CM2DSET", "OP1DSET", "CMTDSET"};
constexpr int64_t kBytesMax = int64_t{1} << 34;  // 16 GiB: more is a damaged count
constexpr int kCntFile = 44;                      // Q5CSTL.DAT, the record count of FTCSTL
constexpr int kCom0WhqCount = 472;                // byte of COM0's storey count for WHQT's Y row

int at(cs_set set) { return static_cast<int>(set); }

// Linear search by member number, -1 when the table has none. Callers have to test for -1 before
// they go on to slot(), which does not check its index.
int index_of(cs_set set, int mno) {
  const std::vector<cs_member>& t = cs_table(set);
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i].mno == mno) return static_cast<int>(i);
  return -1;
}

// The first use of a set sizes both vectors to its table, with null and 0 in the new entries. The
// tables do not change, so no later call resizes them, and the reference that load and alloc_empty
// hold in p stays valid across their calls of count_slot.
void*& slot(cs_set set, int i) {
  cs_state& s = st();
  std::vector<void*>& d = s.data[at(set)];
  if (d.size() != cs_table(set).size()) {
    d.resize(cs_table(set).size(), nullptr);
    s.count[at(set)].resize(d.size(), 0);
  }
  return d[static_cast<size_t>(i)];
}
int32_t& count_slot(cs_set set, int i) {
  // Called for its side effect: it makes sure the count vector has its entries before one is
  // indexed.
  slot(set, i);
  return st().count[at(set)][static_cast<size_t>(i)];
}

void alloc_message(const char* tag) { pm_trace("== Malloc Eroor !! in %s ==\n", tag); }
void not_found(int mno) { pm_trace("=====<< File not find MNO[%d] >>=======\n", mno); }

// n zeroed elements of size bytes (the af layer's record size where it is larger, so that a read
// never passes the block); null when the size overflows or memory runs out.
void* records_alloc(int64_t n, int32_t size, int file) {
  const int64_t each = std::max<int64_t>(size, af_recsize(file));
  // The byte limit is tested by division, before the product is formed. With 4004 bytes a record,
  // as in FLR, 2^34 bytes allow 4290676 records. n may not pass INT32_MAX because the counts are
  // kept in 32 bits.
  if (n <= 0 || each <= 0 || n > INT32_MAX || n > kBytesMax / each) return nullptr;
  return zalloc(static_cast<size_t>(n * each));
}

// The sizes follow the nx, ny and nst of the call that fills the slot. They are not remembered,
// and a filled slot is not allocated again, so when the dimensions change the member has to be
// freed before it is asked for anew.
void* grid_alloc(const cs_member& m, int nx, int ny, int nst) {
  const int a = m.alloc[0].of(nx, ny, nst), b = m.alloc[1].of(nx, ny, nst);
  if (m.shape == cs_shape::grid2) return ds_alloc2(a, b, m.size);
  return ds_alloc3(a, b, m.alloc[2].of(nx, ny, nst), 10, m.size);
}

// cs_state keeps only the pointer, so the size arguments are passed as 0. The row's shape must
// decide here as it did in grid_alloc, since the pointer does not tell two levels from three.
void grid_free(const cs_member& m, void* p) {
  if (m.shape == cs_shape::grid2)
    ds_free2(0, 0, static_cast<ds_grid2>(p));
  else
    ds_free3(0, 0, 0, 0, static_cast<ds_grid3>(p));
}

// The records a file's header claims, or -1 when it claims more than the file holds.
int32_t checked_count(int file, int mno) {
  const int32_t count = af_rcnt(file);
  const int32_t size = af_recsize(file);
  const int64_t bytes = af_size(file, af_bget());
  // Counts the whole records behind the header: with records of 100 bytes and 950 bytes after the
  // header, held is 9, so a claim of 9 passes and one of 10 is refused. A record size of 0, or a
  // file shorter than the header, gives 0, and then only a count of 0 passes.
  const int64_t held = size > 0 && bytes >= AF_HEADER_SIZE ? (bytes - AF_HEADER_SIZE) / size : 0;
  if (count < 0 || count > held) {
    pm_trace("=====<< File size error MNO[%d] CNT[%d] RECORDS[%lld] >>=======\n", mno, count,
             static_cast<long long>(held));
    return -1;
  }
  return count;
}

// One row of a two-level grid (row records long) from record first of the file: count
// records, when the file holds them and the row has room.
void read_row(unsigned char* row, int row_records, int file, int32_t first, int32_t count) {
  // The count must fit the row, and the file must reach first + count: first 12 and count 4 need
  // at least 16 records. A refused row is traced and left as it was, without telling the caller,
  // so one row of WHQT can be filled while the other is not.
  if (!row || count < 1 || count > row_records || first < 0 || af_rcnt(file) < first + count) {
    pm_trace("=== DATA ERROR in frmread2(fno[%d]) CNT[%d] XYZ[%lld]\n", file, af_rcnt(file),
             static_cast<long long>(first) + count);
    return;
  }
  af_readn(file, first, row, count);
}

// The storey count of WHQT's Y row: that of COM0 when the CM0 set holds a positive one.
int whqt_storeys(int nst) {
  // The count is copied out with memcpy because the record is held here as untyped bytes. Without
  // COM0, or with a count of 0 or below, the caller's nst is used instead.
  const void* com0 = cm0_set()[0].data;
  if (!com0) return nst;
  int16_t n = 0;
  std::memcpy(&n, static_cast<const unsigned char*>(com0) + kCom0WhqCount, sizeof n);
  return n > 0 ? n : nst;
}

void grid_read(const cs_member& m, void* g, int nx, int ny, int nst) {
  // Returns nothing, so load's result for a grid tells only that the allocation succeeded. The two
  // readers take the dimensions in opposite orders: frmread2 gets the first one first, af_frmread
  // gets it last.
  const int r0 = m.read[0].of(nx, ny, nst), r1 = m.read[1].of(nx, ny, nst);
  if (m.shape == cs_shape::grid3) {
    af_frmread(m.read[2].of(nx, ny, nst), r1, r0, static_cast<ds_grid3>(g), m.file);
    return;
  }
  auto* rows = static_cast<ds_grid2>(g);
  switch (m.mno) {
    case 75:  // WHQY after the X block and WHQT's X row
      // File 131 holds four parts in a row. With nx 3, ny 2 and nst 4 the X block is records 0 to
      // 11 and WHQT's X row 12 to 15; the Y block starts here, at 4 * (2 + 2) = 16, and WHQT's Y
      // row follows at 4 * (3 + 2 + 3) = 32.
      frmread2_at(r0, r1, rows, m.file, nst * (ny + 2));
      return;
    case 76: {  // WHQT: the X row after the X block, the Y row after the Y block
      // row is the allocated length of one WHQT row. read_row compares the counts with it, so a
      // storey count from COM0 that is larger than the row is refused instead of written past its
      // end.
      const int row = m.alloc[1].of(nx, ny, nst), ny_st = whqt_storeys(nst);
      read_row(rows[0], row, m.file, nst * (ny + 1), nst);
      read_row(rows[1], row, m.file, ny_st * (nx + ny + 3), ny_st);
      return;
    }
    case 135:  // fsb: read only when its file holds records
      // With an empty file the grid stays allocated and unread, and load still returns 0.
      if (af_rcnt(m.file) < 1) return;
      break;
    default: break;
  }
  frmread2(r0, r1, rows, m.file);
}

// Fills an empty slot from the member's file. The result is 0, or -1 when memory could not be had,
// or -2 when a record count does not agree with its file. 0 also covers a flat member without
// records, whose slot stays null, so a caller that needs the data has to look at cs_data as well.
// The cnt lines only trace the progress of member 19 and do not change the load.
int load(cs_set set, const cs_member& m, int i, int nx, int ny, int nst) {
  void*& p = slot(set, i);
  const bool cnt = set == cs_set::zcm2 && m.mno == 19;
  if (cnt) pm_trace("cm2dset(MCNT)======(1)\n");
  // A filled slot is kept, whether mode 1 or mode 2 filled it. To read the file again, for
  // instance after a change of folder, the member must be freed with mode 0 first.
  if (p) {
    if (cnt) pm_trace("cm2dset(MCNT)======(9)\n");
    return 0;
  }
  if (m.shape != cs_shape::flat) {
    if (set == cs_set::zcm2 && m.mno == 123) pm_trace("ZZZZZ[%d]\n", nst);
    void* g = grid_alloc(m, nx, ny, nst);
    if (!g) {
      alloc_message(m.tag);
      return -1;
    }
    // Stored before the read, so the slot owns the grid and release can free it whatever the read
    // brings in.
    p = g;
    grid_read(m, g, nx, ny, nst);
    return 0;
  }
  if (cnt) pm_trace("cm2dset(MCNT)======(2)\n");
  // FTCSTL takes its record count from another file.
  const bool cstl = set == cs_set::cmt && m.mno == 235;
  // The records of FTCSTL are in file 235 but their number is taken from file 44, so both headers
  // are checked. The two may disagree: the block is sized by the count from file 44, and the
  // af_readn below reads no more than file 235 holds.
  const int32_t file_count = checked_count(cstl ? kCntFile : m.file, m.mno);
  if (file_count < 0 || (cstl && checked_count(m.file, m.mno) < 0)) return -2;
  if (cnt) pm_trace("rcnt=[%d]\ncm2dset(MCNT)======(3)\n", file_count);
  int64_t n = file_count;
  // With 3 records in the file and nst 5, bahyo gets 5 elements, 3 read and 2 left zero. An empty
  // file still gives nst zeroed elements, so it counts as not found only when nst is below 1 as
  // well.
  if (set == cs_set::zcm2 && m.mno == 212) n = std::max<int64_t>(n, nst);  // bahyo: at least nst
  if (n < 1) {
    // FLR and SSC end silently.
    if (!(set == cs_set::zcm2 && (m.mno == 40 || m.mno == 129))) not_found(m.mno);
    if (cnt) pm_trace("cm2dset(MCNT)======(8)\ncm2dset(MCNT)======(9)\n");
    return 0;
  }
  if (cnt) pm_trace("cm2dset(MCNT)======(4)\n");
  void* block = records_alloc(n, m.size, m.file);
  if (cnt) pm_trace("cm2dset(MCNT)======(5)\nmalloc size=[%lld]\n", static_cast<long long>(n * m.size));
  if (!block) {
    alloc_message(m.tag);
    return -1;
  }
  if (cnt) pm_trace("cm2dset(MCNT)======(6)\n");
  p = block;
  // This is the number of elements allocated, not read. For bahyo and FTCSTL it can be larger than
  // the number of records in the member's file; the elements in between are zero.
  count_slot(set, i) = static_cast<int32_t>(n);
  // As many as there are: bahyo asks for nst, of which the file gives what it holds.
  af_readn(m.file, 0, block, static_cast<int32_t>(std::min<int64_t>(n, af_rcnt(m.file))));
  if (cnt) pm_trace("cm2dset(MCNT)======(7)\ncm2dset(MCNT)======(8)\ncm2dset(MCNT)======(9)\n");
  return 0;
}

// Gives a member memory sized from the arguments. m2 decides what is traced: alloc and alloc_nf
// warn when the member is already held, alloc_b does not; alloc_nf and alloc_b report a size below
// 1, alloc does not. Both cases return 0 and leave the slot alone; -1 means that memory could not
// be had. Members marked none do not get here, because dispatch refuses them.
int alloc_empty(cs_set set, const cs_member& m, int i, int nx, int ny, int nst) {
  void*& p = slot(set, i);
  const char* tag = m.tag2 ? m.tag2 : m.tag;
  if (p) {
    if (m.m2 != cs_m2::alloc_b) pm_trace("WARNING:MF[%d] MALLOC ALEREADY KEEP==>MALLOC CANCELL !!\n", m.mno);
    return 0;
  }
  if (m.shape != cs_shape::flat) {
    void* g = grid_alloc(m, nx, ny, nst);
    if (!g) {
      alloc_message(tag);
      return -1;
    }
    p = g;
    return 0;
  }
  // One record per nst unless a line below says otherwise. TSSRCL takes nx + ny, so nx 3 and ny 2
  // give 5 records whatever nst is; nx is widened first so that the sum cannot overflow an int.
  int64_t n = nst;
  if (set == cs_set::cmt && m.mno == 398) n = static_cast<int64_t>(nx) + ny;  // TSSRCL
  if (set == cs_set::cmt && m.mno == 399) n = 1;                              // FTGP97S
  if (n < 1) {
    if (m.m2 == cs_m2::alloc_nf || m.m2 == cs_m2::alloc_b) not_found(m.mno);
    return 0;
  }
  void* block = records_alloc(n, m.size, m.file);
  if (!block) {
    alloc_message(tag);
    return -1;
  }
  p = block;
  // The full n is recorded, also for FO1SRKE when its file has fewer: n 5 with 3 records in the
  // file leaves the last 2 zero. A negative count in that file's header is taken as 0 in the read
  // below.
  count_slot(set, i) = static_cast<int32_t>(n);
  // FO1SRKE reads its records after zero-filling them.
  if (set == cs_set::op1 && m.mno == 206)
    af_readn(m.file, 0, block, static_cast<int32_t>(std::min<int64_t>(n, std::max(af_rcnt(m.file), 0))));
  return 0;
}

// An empty slot is left alone, so mode 0 may be repeated and cs_reset can walk whole tables. Flat
// blocks come from zalloc and go back with std::free, grids through their own free routines. The
// null and the 0 set at the end let a later mode 1 or 2 fill the slot again.
void release(cs_set set, const cs_member& m, int i) {
  void*& p = slot(set, i);
  if (!p) return;
  if (m.shape == cs_shape::flat)
    std::free(p);
  else
    grid_free(m, p);
  p = nullptr;
  count_slot(set, i) = 0;
}

int dispatch(cs_set set, int nx, int ny, int nst, int mno, int mode) {
  const char* name = kRoutine[at(set)];
  // Tested first because mode indexes the message arrays further down, which have three entries. A
  // mode out of range does nothing and returns 0; only OP1DSET and CMTDSET trace it.
  if (mode < 0 || mode > 2) {
    if (set != cs_set::zcm2) pm_trace("=====<<<< Function PARA ERROR in %s[%d]\n", name, mno);
    return 0;
  }
  const int i = index_of(set, mno);
  const cs_member* m = i < 0 ? nullptr : &cs_table(set)[static_cast<size_t>(i)];
  // An unknown member, or mode 2 on a member marked none, is traced but returns 0 like a success.
  // The result alone therefore does not show that the member is there.
  if (!m || (mode == 2 && m->m2 == cs_m2::none)) {
    static const char* const kZcm2[3] = {"(111) ", " ", "(222) "};
    static const char* const kOther[3] = {" (FREE)", " (READ)", " (ALLOC)"};
    pm_trace("=====<<<<%sPARA ERROR in %s[%d]\n", set == cs_set::zcm2 ? kZcm2[mode] : kOther[mode], name, mno);
    return 0;
  }
  if (mode == 1) return load(set, *m, i, nx, ny, nst);
  if (mode == 2) return alloc_empty(set, *m, i, nx, ny, nst);
  release(set, *m, i);
  return 0;
}

}  // namespace

// Each table is a static built at its first use and not changed afterwards, so the reference
// returned here and the row pointers from cs_find stay valid for the rest of the run.
const std::vector<cs_member>& cs_table(cs_set set) {
  switch (set) {
    case cs_set::op1: return op1();
    case cs_set::cmt: return cmt();
    default: return zcm2();
  }
}

const cs_member* cs_find(cs_set set, int mno) {
  const int i = index_of(set, mno);
  return i < 0 ? nullptr : &cs_table(set)[static_cast<size_t>(i)];
}

// The three entry points differ only in the table they search. nx, ny and nst size the grids, and
// most flat members in mode 2; mode 0 ignores them. The result is that of load or alloc_empty, so
// -2 can come only from mode 1, and freeing gives 0.
int CM2DSET(int nx, int ny, int nst, int mno, int mode) { return dispatch(cs_set::zcm2, nx, ny, nst, mno, mode); }
int OP1DSET(int nx, int ny, int nst, int mno, int mode) { return dispatch(cs_set::op1, nx, ny, nst, mno, mode); }
int CMTDSET(int nx, int ny, int nst, int mno, int mode) { return dispatch(cs_set::cmt, nx, ny, nst, mno, mode); }

// Null both for an unknown mno and for a member that is not held. The set remains the owner:
// callers must not free the pointer, and must not use it after mode 0 or cs_reset. The row's shape
// tells what it points to: a record block for a flat member, otherwise a ds_grid2 or ds_grid3.
void* cs_data(cs_set set, int mno) {
  const int i = index_of(set, mno);
  return i < 0 ? nullptr : slot(set, i);
}

// 0 for an unknown mno, for a member that is not held and for a grid, whose size is not recorded
// here. A grid's presence is therefore tested with cs_data, not with this count.
int32_t cs_count(cs_set set, int mno) {
  const int i = index_of(set, mno);
  return i < 0 ? 0 : count_slot(set, i);
}

namespace {
// Forgets the members of one set without freeing their blocks: a pointer taken earlier stays
// usable, but the set no longer knows it. Mode 0 and cs_reset are the ways to give the memory
// back, and they have to come before this call, since release skips a null slot.
int clear(cs_set set) {
  for (size_t i = 0; i < cs_table(set).size(); ++i) {
    slot(set, static_cast<int>(i)) = nullptr;
    count_slot(set, static_cast<int>(i)) = 0;
  }
  return 0;
}
}  // namespace

int cm2_clear() { return clear(cs_set::zcm2); }
int cmt_clear() { return clear(cs_set::cmt); }
int op1_clear() { return clear(cs_set::op1); }

// Frees what the three sets hold, flat blocks and grids alike, by way of release. It needs no
// dimensions and may be called when nothing is loaded. The tables and the sized vectors stay, so
// the sets can be filled again at once.
void cs_reset() {
  for (cs_set set : {cs_set::zcm2, cs_set::op1, cs_set::cmt}) {
    const std::vector<cs_member>& t = cs_table(set);
    for (size_t i = 0; i < t.size(); ++i) release(set, t[i], static_cast<int>(i));
  }
}

