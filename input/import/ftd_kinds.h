// The record kinds of the ftd/fx sections as the reader and the dump walk them: each kind's
// tag, record size and fields (with their keys: "//" and the field's name).
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "input/import/ftd_tree.h"

enum ftd_ftype : uint8_t { FT_T, FT_I, FT_U, FT_N, FT_PI, FT_PN };

struct ftd_field {
  const char* name;  // the key without "//"
  ftd_ftype type;
  uint32_t offset;
};

// How a kind's keys are handled beyond the plain "key fills its field".
enum ftd_special : uint8_t {
  FTD_PLAIN,
  FTD_STOREY,   // FXINFO /KAIJOHO: a storey number line after the tag; keys fill that storey
  FTD_HNYKIKU,  // //HNYKIKU_BASE fills HNYKIKU_BASE once, then HNYKIKU_BASE2
  FTD_TFHSR,    // member lists routed by the open member list
  FTD_TFMGS,
};

struct ftd_kind {
  const char* tag;
  uint32_t size;
  std::span<const ftd_field> fields;
  ftd_special special;
};

// Member lists of the framing records with lists: the list's fields, its members' offset in
// the record, and the member size.
struct ftd_member_list {
  std::span<const ftd_field> fields;
  uint32_t offset;
  uint32_t size;
};

std::span<const ftd_kind> ftd_fxinfo_kinds();    // 8 kinds; fields of ftd_fxinfo or ftd_storey
std::span<const ftd_kind> ftd_section_kinds(int section);  // 1 HEIMENZU, 2 TFTTWKFS, 3 foundations
std::span<const ftd_member_list> ftd_tfhsr_lists();  // 3
std::span<const ftd_member_list> ftd_tfmgs_lists();  // 8
