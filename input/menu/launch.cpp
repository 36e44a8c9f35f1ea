// The menu's launches: the data check with its report, the calculation (model generation
// and engine), the roof program, the viewer, the overview program and the pile master
// program.
//
// Command lines name a fixed program of the installation folder (quoted, so that blanks in
// the folder stay one word) followed by separate arguments; the platform starts only the
// suite's programs from that folder, without a shell. A project number is checked before it
// is written into a command line.
#include <cstring>
#include <string>

#include "common/recfile/recfile.h"
#include "common/window/win_launch.h"
#include "input/app/app.h"
#include "input/menu/menu.h"
#include "input/menu/menu_internal.h"
#include "input/shell/shell.h"
#include "platform/plat_file.h"
#include "platform/plat_process.h"
#include "platform/plat_text.h"
#include "common/recfile/records/limits.h"

namespace {

// Text that may stand inside a quoted word of a command line.
bool quotable(const char* s) {
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s); *p; ++p)
    if (*p == '"' || *p < 0x20) return false;
  return true;
}

// "<drive>\<folder>\<program>" and the arguments; "" when the installation's location
// cannot be quoted.
std::string program_line(const char* program, const std::string& args = "") {
  const char* drive = wfc_drive();
  const char* folder = wfc_folder();
  if (!quotable(drive) || !quotable(folder)) {
    comp_logf("%s: the installation folder cannot be named in a command line\n", program);
    return "";
  }
  std::string line = std::string("\"") + drive + "\\" + folder + "\\" + program + "\"";
  if (!args.empty()) line += " " + args;
  return line;
}

// Whether the installation holds the program; when not, the designer is told which function
// is missing instead of the start's error number.
bool installed(const char* program, const char* function_utf8) {
  char inst[128];
  wfc_install_dir(inst, sizeof inst);
  if (plat_program_installed(inst, program)) return true;
  const std::string text = std::string(sj(function_utf8)) + sj("のプログラム（") + program +
                           sj("）はこのシステムに含まれていないため、使えません。");
  mbox_warn(text.c_str());
  return false;
}

// The current project as a command-line argument; "" (and a box) for a number that names no
// project of the designer.
std::string project_arg() {
  const int n = wfc_env.project;
  if (n < PROJECT_FIRST || n > PROJECT_LAST) {
    mbox_warn(sj("物件番号が正しくありません"));
    return "";
  }
  return std::to_string(n);
}

// A run of a program; a null line starts nothing and only saves or reloads the model.
int run(uint8_t flags, const char* line) {
  return menu_st().routines.run ? menu_st().routines.run(flags, line) : run_and_wait(flags, line);
}
int run(uint8_t flags, const std::string& line) { return line.empty() ? -1 : run(flags, line.c_str()); }

// A program of a step that did not end normally (the launcher has logged its end): the box
// names it and why, and says what the step leaves undone. A headless run without the box's answer stops there, with the box's
// text as its last line.
void child_failed(const char* function_utf8, const char* program, const char* consequence_utf8) {
  const std::string why = exec_failure().empty() ? "?" : exec_failure();
  const std::string text = std::string(sj(function_utf8)) + sj("のプログラム（") + program +
                           sj("）が正常に終了しませんでした（") + why + sj("）。\n") +
                           sj(consequence_utf8);
  mbox_warn(text.c_str());
}

void start_no_wait(const std::string& line) {
  if (!line.empty()) exec_prog(line.c_str());
}

// The text viewer on the project's check report.
void show_check_report() {
  char dir[128];
  if (!wfc_project_dir(wfc_env.project, dir, sizeof dir) || !quotable(dir)) return;
  exec_prog((std::string("Notepad.exe \"") + dir + "\\CHECK.TXT\"").c_str());
}

// The data check with the report written; the number of heavy findings, negative when the
// check could not be made (no check bound, or a step that could not run).
int check_and_report(int generated) {
  const command_routines& r = menu_st().routines;
  if (r.haikin_assign) r.haikin_assign();
  const int n = r.data_check ? r.data_check(generated) : -1;
  if (r.check_txt_write) r.check_txt_write();
  return n;
}

}  // namespace

int cmd_roof(int) {
  if (!installed("yane.EXE", "屋根の入力")) return CMD_GO;
  save_and_close();
  const std::string line = program_line("yane.EXE");
  // Whatever the roof program did, the roof may have changed.
  const int r = line.empty() ? 0 : exec_wait_exit(line.c_str());
  ccpm_invalidate(1);
  if (r != 0) child_failed("屋根の入力", "yane.EXE", "屋根のデータは保存されていないことがあります。");
  return CMD_GO;
}

int cmd_check(int) {
  ccpm_refresh();
  check_and_report(1);
  show_check_report();
  return CMD_GO;
}

// 53: with the model generated for the current data only the engine runs; 55 always runs
// both programs. Findings (or a check that could not be made) stop it before any launch.
int cmd_calc(int code) {
  ccpm_refresh();
  const bool generated = code == 53 && (g_model.ccpm.done & 0x3) == 0x3;
  const int n = check_and_report(generated ? 1 : 0);
  if (n < 0) {
    mbox_warn(sj("データチェックができませんでした"));
    return CMD_GO;
  }
  if (n > 0) {
    char text[64];
    plat_snprintf(text, sizeof text, sj("%d個のエラーあり"), n);
    mbox_warn(text);
    return CMD_GO;
  }
  const std::string plan = program_line("kobuplan.EXE", "1"), work = program_line("kobuwork.exe", "1");
  if (plan.empty() || work.empty()) return CMD_GO;
  if (!generated) {
    // The engine calculates only a model the generation made whole: when it did not, the
    // model is read again and the calculation stops.
    if (run(0x0f, plan) != 0) {
      run(0xf0, nullptr);
      child_failed("自動処理", "kobuplan.EXE", "計算は行いません。");
      return CMD_GO;
    }
  }
  // An engine that stopped at a stage ended through its own end, which showed why in its
  // window and run log; an engine that ended otherwise (killed, aborted) is named here.
  const bool died = run(generated ? 0xff : 0xf0, work) != 0 && !exec_failure_own_end();
  calc_summary();
  if (died) child_failed("計算", "kobuwork.exe", "計算は途中で終わりました。");
  return CMD_GO;
}

int cmd_viewer(int) {
  const std::string arg = project_arg();
  if (arg.empty()) return CMD_GO;
  save_and_close();
  start_no_wait(program_line("kobuview.exe", arg));
  return CMD_GO;
}

int cmd_check_report(int) {
  show_check_report();
  return CMD_GO;
}

int cmd_overview(int) {
  if (!installed("kobuext.exe", "構造概要書の作成")) return CMD_GO;
  save_and_close();
  start_no_wait(program_line("kobuext.exe"));
  return CMD_GO;
}

// The pile master program finds the installation through line 1 of KOBU.INI in the Windows
// folder (its own settings file). Line 1 is set to the installation before the start when it
// names another place or the file is missing; the lines after it are kept.
static void pile_master_settings() {
  const std::string want = std::string(wfc_drive()) + "\\" + wfc_folder();
  char windir[64] = {};
  wfc_windir(windir);
  const std::string ini = std::string(windir) + "\\KOBU.INI";
  std::string text;
  if (!plat_file_read_all(ini, text)) text.clear();
  const size_t end = text.find('\n');
  std::string line = text.substr(0, end);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line == want) return;
  std::string rest;  // the later lines, their line ends as "\n"
  for (size_t i = end == std::string::npos ? text.size() : end + 1; i < text.size(); ++i)
    if (text[i] != '\r') rest += text[i];
  if (!plat_file_replace_text(ini, want + "\n" + rest))
    comp_logf("%s cannot be written: the pile master program will not find its masters\n", ini.c_str());
}

int cmd_pile_master(int) {
  if (!installed("kobufound.exe", "杭支持力の計算")) return CMD_GO;
  const std::string arg = project_arg();
  if (arg.empty()) return CMD_GO;
  pile_master_settings();
  // On the project's own masters (its folder by number), which the pile data transfer reads;
  // ":0" would edit the installation's, which only new projects copy.
  start_no_wait(program_line("kobufound.exe", arg + " " + arg));
  if (menu_st().routines.pile_master_pull) menu_st().routines.pile_master_pull();
  return CMD_GO;
}
