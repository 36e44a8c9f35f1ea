/*
 * Keeps a table of listing functions, indexed by output code, in the shared view state and runs
 * the one asked for. The bind functions fill the table, out_input_list looks a code up and hands
 * the function to result_list_run, so binding has to come before the first listing. The remaining
 * functions serve those listings: they turn a master number, counted from 1, into a name or a text
 * field.
 */
#include "viewer/lists/input_list.h"

#include "common/recfile/recfile.h"
#include "platform/plat_text.h"
#include "viewer/lists/dispatch.h"

int out_input_list(int16_t code, int16_t item) {
  const result_case_fn fn = out_text_code(code) ? view().lists.input_case[static_cast<size_t>(code)] : nullptr;
  if (!fn) {
    comp_logf("list of code %d: out_input_list has no listing of this code\n", code);
    return -1;
  }
  return result_list_run(code, item, fn);
}

void input_case_bind(int16_t code, result_case_fn fn) {
  // A code that out_text_code refuses is dropped without a message; binding a code again replaces
  // its function.
  if (out_text_code(code)) view().lists.input_case[static_cast<size_t>(code)] = fn;
}

bool input_case_has(int16_t code) {
  return out_text_code(code) && view().lists.input_case[static_cast<size_t>(code)] != nullptr;
}

void input_list_bind() {
  list_family_bind(LIST_INPUT, out_input_list, input_case_has);
  input_conditions_bind();
  input_masters_bind();
  input_members_bind();
  input_special_bind();
  input_places_bind();
  input_clt_bind();
}

bool input_read(int n, int32_t r, std::vector<char>& b) { return list_rec::read_raw(n, r, b); }

bool input_master_name(int n, int32_t number, std::string& out) {
  out.clear();
  std::vector<char> b;
  if (number <= 0 || !input_read(n, number - 1, b)) return false;
  out = list_rec::text_of(b.data(), b.size() - 1);
  return true;
}

bool input_name(result_list& rl, int k, int n, int32_t number) {
  if (number <= 0) return true;
  std::string name;
  if (!input_master_name(n, number, name)) return false;
  rl.text(k, "%s", name.c_str());
  return true;
}

int input_ref(result_list& rl, int k, int master, int32_t number, int file, int32_t r) {
  if (number <= 0) return 0;
  if (number > wfc_rcnt(master)) {
    // The count goes on after the tenth bad reference, only the messages stop.
    if (++rl.bad_refs <= 10)
      comp_logf("list of code %d: record %d of %s names record %d of %s, which it does not hold\n", rl.code, r,
                result_file_name(file), number, result_file_name(master));
    return 0;
  }
  std::string name;
  if (!input_master_name(master, number, name)) return -1;
  rl.text(k, "%s", name.c_str());
  return 0;
}

const char* input_onoff(int v) { return v != 0 ? sj("す　る") : sj("しない"); }
