// The limits of the suite, each named once with its reason and unit. Every program, check and
// record layout takes its bound from here; a bound written as a bare number elsewhere is a
// copy that can drift.
//
// Limits marked "file" size a stored record or a file of fixed records: changing one changes
// the file layout that stored projects and the other programs rely on.
#pragma once

// ---- Building size --------------------------------------------------------------------
// Storeys in all (above ground + basements + penthouses) a project may hold; the lattice,
// model_load and the engine accept every count up to it. Unit: storeys.
constexpr int MAX_STOREYS = 20;
// Floor levels of the lattice: one level under each storey and the roof level on top, so
// the storeys + 1. Unit: levels.
constexpr int MAX_LEVELS = MAX_STOREYS + 1;
// Spans each way (grid lines - 1). Unit: spans.
constexpr int MAX_SPANS = 100;
// Lattice cells along one side: 2 spans + 3 (a margin cell and a ring edge on both sides).
// Unit: cells.
constexpr int MAX_LATTICE_SIDE = 2 * MAX_SPANS + 3;

// A new project's initial data: 1-7 storeys above ground, at most one basement and one
// penthouse (the new-project form offers no more; storey edits later grow the building up
// to MAX_STOREYS). Unit: storeys.
constexpr int NEW_PROJECT_MAX_ABOVE = 7;
constexpr int NEW_PROJECT_MAX_BASEMENTS = 1;
constexpr int NEW_PROJECT_MAX_PENTHOUSES = 1;

// ---- Projects --------------------------------------------------------------------------
// Project numbers of the data root's folders zdNNN: the designer's projects 1-300 (the
// project list's slots), the scratch copy 999 of the project open in the input program, and
// the master-set slots 981-985 (a number above the last project is a master set).
constexpr int PROJECT_FIRST = 1;
constexpr int PROJECT_LAST = 300;
constexpr int PROJECT_SCRATCH = 999;
constexpr int PROJECT_MASTER_FIRST = 981;
constexpr int PROJECT_MASTER_LAST = 985;

// ---- Member loads ----------------------------------------------------------------------
// Points of one floor-region outline in the floor-region model and the floor split of the
// model generation. Unit: points.
constexpr int FLOOR_REGION_POINTS = 992;

// ---- Fixed record layouts (file) --------------------------------------------------------
// Roof images of YANED: one floor slot per level from the lowest, ten slots in a record; the
// levels above the tenth carry no roof image. Unit: levels (file).
constexpr int YANE_FLOORS = 10;
// Values of a WINDADD record: storeys 0-10 above ground (the switch and kind bytes have a
// twelfth slot carried unused). Unit: storeys (file).
constexpr int WINDADD_STOREYS = 11;

// ---- Constants ---------------------------------------------------------------------------
// pi to double precision, for angle conversions and circle areas of the suite's own
// formulas. The pile routines reproduce stored results rounded with a shorter pi, named here
// once: nine decimals for the pile sections and N-M curves (KOBU_PI_9), eleven for the
// sections the pile list merges and the bearing capacities (KOBU_PI_11).
constexpr double KOBU_PI = 3.141592653589793;
constexpr double KOBU_PI_9 = 3.141592654;
constexpr double KOBU_PI_11 = 3.14159265359;
// Standard gravity (m/s2): a kgf in N, a t in kN. The masters and older files hold
// gravitational units; the conversions of stresses and moduli are its powers of ten, each
// written out, since 10 x 9.80665 is not 98.0665 in double.
constexpr double KOBU_GRAVITY = 9.80665;
constexpr double KOBU_KGF_CM2 = 0.0980665;  // a kgf/cm2 in N/mm2
constexpr double KOBU_TF_CM2 = 98.0665;     // a t/cm2 in N/mm2, a kgf/cm2 in kN/m2

// ---- CAD import --------------------------------------------------------------------------
// Lines one DXF import collects from all its files. Unit: lines.
constexpr int DXF_LINES = 65536;
// Rows of a DXF file's LAYER table. Unit: rows.
constexpr int DXF_LAYERS = 223;
// Characters kept of a DXF value line (the rest of a longer line is read and dropped).
// Unit: bytes.
constexpr int DXF_VALUE_CHARS = 79;
// Bytes of the block definitions one DXF file may hold in memory, all blocks together (a
// block beyond it is dropped and its INSERTs yield nothing). Unit: bytes.
constexpr int DXF_BLOCK_BYTES = 16 << 20;
// The longest piece of an ftd/fx line read at once (a longer line goes on as the next
// line). Unit: bytes.
constexpr int FTD_LINE_CHARS = 999;
// A text field of the ftd/fx parse tree: up to 255 bytes and a terminating zero. Unit: bytes.
constexpr int FTD_TEXT_BYTES = 256;
// Points of an ftd/fx point list. Unit: points.
constexpr int FTD_POINTS = 512;
// Entries of the ftd/fx storey table (storey numbers 1-16). Unit: storeys.
constexpr int FTD_STOREYS = 16;
// Members of one member list of a framing record. Unit: members.
constexpr int FTD_LIST_MEMBERS = 32;
// Items a header count line of an ftd/fx file may ask for, and the bytes of one kind's
// array and of the whole parse tree: a count beyond them is refused and the kind read
// without items. Units: items, bytes.
constexpr int FTD_KIND_ITEMS = 20000;
constexpr long long FTD_KIND_BYTES = 64LL << 20;
constexpr long long FTD_TREE_BYTES = 512LL << 20;
