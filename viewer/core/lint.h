// The template lint: what a page template must satisfy beyond what the reader refuses, checked
// against the field schema of its output code (the kinds of the fields its list builder
// writes, in field order, from viewer/templates/schema.txt: "<code> <kind> <kind> ...").
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/core/page.h"

// Field kinds by output code; lines that are empty or begin with '#' are comments. A line
// that does not parse is reported in problems.
std::map<int16_t, std::vector<int16_t>> field_schema_parse(std::string_view text,
                                                           std::vector<std::string>* problems = nullptr);
// Field kinds of the variant templates whose fields differ from their code's: lines
// "@<template file> <kind> <kind> ...", keyed by the file name in lower case. The code's lines
// pass these by.
std::map<std::string, std::vector<int16_t>> variant_schema_parse(std::string_view text,
                                                                 std::vector<std::string>* problems = nullptr);

// Problems of template text for output code `code` (empty: none):
//   the reader's refusal; the field count and kinds against the schema (when it has the code),
//   with the file line of the definition; a line wider than the printed page, with its line;
//   the lines and columns that the code's patches write into; with two records a row, the
//   data rule and the page lines from the first rule on within 82 columns; a hidden numeric
//   field in a single or repeated form (it would print at column 0 of the first line); a
//   heading that names a byte of the record ("値 24") in place of its quantity.
std::vector<std::string> template_lint(int16_t code, std::string_view text,
                                       const std::vector<int16_t>* schema);

// The schema file (schema.txt) whole: the codes' lines and the variants' lines.
struct template_schema {
  std::map<int16_t, std::vector<int16_t>> codes;
  std::map<std::string, std::vector<int16_t>> variants;
};
template_schema template_schema_parse(std::string_view text, std::vector<std::string>* problems = nullptr);

// The lint of one installed template file (its name as installed, its text CP932) for every
// item of the item table that takes it, each finding "<name>: <finding>": a template of a
// code without a schema line, and a file that no item takes, are findings too.
std::vector<std::string> installed_template_lint(const std::string& name, std::string_view text,
                                                 const template_schema& schema);

// The findings that the known list does not hold: its lines "<name>: <finding>" are the
// findings of templates whose lists are still being written ('#' comments); an entry that no
// finding matches any more is reported too ("lint-known.txt: ..."), so that the list empties
// as they are mended.
std::vector<std::string> lint_unknown(const std::vector<std::string>& findings, std::string_view known);
