// The DXF reader of the CAD import: ASCII DXF as Release 12 writes it, read pair by pair
// (a group code line and a value line) through the sections HEADER, TABLES (line types and
// layers), BLOCKS and ENTITIES. The straight lines of LINE, POLYLINE (with its vertices) and
// INSERT (a block's lines placed with the insert's base point, scales and rotation) are
// appended to the import's line table, each with the storey of its file and the number of
// its layer; everything else is read to stay in step and dropped.
//
// Block definitions are kept in memory for the file being read (DXF_BLOCK_BYTES in all); no
// name from a file ever becomes a path.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/recfile/records/limits.h"
#include "input/import/import_log.h"

class import_text;

// One line of the table. floor: 0-4 the first to fifth storey, 5 the first basement.
// cluster, length and the mid-point are the conversion's.
struct dxf_line_rec {
  int32_t floor = 0;
  int32_t layer = 0;
  int32_t cluster = 0;
  float length = 0.0f;
  double x1 = 0, y1 = 0, z1 = 0;
  double x2 = 0, y2 = 0, z2 = 0;
  double mx = 0, my = 0;
};

struct dxf_layer_rec {
  char name[24] = {};     // at most 23 bytes
  int32_t colour = 0;     // absolute value of group 62
  int32_t ltype_class = 0;
};

struct dxf_ltype_rec {
  char name[DXF_VALUE_CHARS + 1] = {};
  int32_t elements = 0;   // group 73, an odd count reduced by one
  double length = 0.0;    // group 40
  double dash[16] = {};   // groups 49 in order (further ones are not kept)
  int32_t ltype_class = 1;
};

// The reader of one import: its line table (filled by every file of the import) and the
// tables of the file read last.
class dxf_reader {
 public:
  explicit dxf_reader(import_log_fn log = {});

  // Empties the line table (at the start of an import).
  void clear_lines();
  // Reads one file and appends its lines for storey floor. 0 when the file was read, 1 when
  // the path is empty or the file cannot be opened, 2 when it is refused whole and none of
  // its lines is kept (a group code that is no number, a value that is not CP932, no EOF at
  // its end: empty, junk or cut short): refusal() says why from which line, and the log has
  // it too. A pair the reader does not know ends the reading (the lines before it are kept),
  // and lines whose numbers cannot be read are dropped: the log says where and how many.
  int read(std::string_view win_path, int floor);
  // The same for the bytes of a file in memory.
  int read_bytes(std::string_view bytes, int floor);

  const std::vector<dxf_line_rec>& lines() const { return lines_; }
  std::vector<dxf_line_rec>& lines() { return lines_; }
  const std::vector<dxf_layer_rec>& layers() const { return layers_; }
  const std::vector<dxf_ltype_rec>& ltypes() const { return ltypes_; }
  // The number of a layer name: its row + 1 (+ 0 when the first row is "_0-0_" or contains
  // "HOJO"); 0 when no row has the name, -1 above 20.
  int layer_number(std::string_view name) const;
  // Why the file read last was refused (CP932, from its line); "" when it was read.
  const std::string& refusal() const { return refusal_; }

 private:
  struct chain {
    int count = 0;
    double fx = 0, fy = 0, lx = 0, ly = 0;  // first and last vertex
    bool first_ok = true, last_ok = true;
  };
  int read_text(import_text& in, int floor);
  int next();                      // the next pair's code, its value in value_; -1 at the end
  int key0(std::string_view word);  // keyword number of a group-0 value, 0 (logged) unknown
  int key2(std::string_view word);  // the same for group-2 names
  int header();
  int tables();
  int table_rows(bool layer);
  int blocks();
  int entities();
  int entity_pairs(const struct dxf_code_set& taken, int others, struct dxf_entity& e);
  int polyline();
  int vertex();
  int insert();
  struct dxf_block {
    std::vector<int> codes;
    std::vector<std::string> values;
    size_t bytes = 0;  // counted against DXF_BLOCK_BYTES
  };
  void replay(const dxf_block& block, const struct dxf_insert& ins);
  bool table_full();
  void add_line(int layer, double x1, double y1, double x2, double y2);
  void log(const char* a, const char* b);
  void refuse(const char* why_utf8);
  std::string line_text(const char* why_utf8) const;  // "N行: why", N the line last read

  import_log_fn log_;
  std::vector<dxf_line_rec> lines_;
  bool lines_full_logged_ = false;
  std::vector<dxf_layer_rec> layers_;
  bool layers_full_logged_ = false;
  std::vector<dxf_ltype_rec> ltypes_;
  std::map<std::string, dxf_block> blocks_;  // the file's block definitions by name
  size_t block_bytes_ = 0;
  const dxf_block* replay_ = nullptr;  // the block whose pairs next() reads, when one is placed
  size_t replay_at_ = 0;
  chain chain_;
  int floor_ = 0;
  int errors_ = 0;
  import_text* in_ = nullptr;
  std::string value_;
  std::string code_line_;
  std::string refusal_;
  int bad_lines_ = 0;     // lines dropped for a number that cannot be read
  int64_t first_bad_ = 0;  // the file line of the first
};
