// The roof editor: the main form's logic apart from its controls. It owns the view state, the
// texts of the boxes, the tool selection and the input state, turns mouse presses, moves and
// releases on the plan into command codes, runs the view controls, the storey switch, the
// history steps and the file commands, and redraws the plan. The form adapter (roof/forms)
// forwards its controls' events here and shows the editor's state through editor_ui.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "toolkit/forms/form_canvas.h"
#include "roof/view/plan_view.h"
#include "roof/input/edit_ops.h"
#include "roof/input/outline.h"
#include "roof/loadarea/autoarea.h"
#include "roof/view/snap.h"

// The boxes of the main form whose texts the editor keeps.
enum box_id {
  B_SCALE,     // 表示倍率 (ComboBox10)
  B_RATE,      // zoom rate (Edit7)
  B_REF_X,     // 基準位置 X (Edit2), metres
  B_REF_Y,     // 基準位置 Y (Edit6)
  B_STEP,      // pan step (Edit1), metres
  B_GRID_DX,   // X 間隔 (ComboBox1)
  B_GRID_DY,   // Y 間隔 (ComboBox2)
  B_GRID_SX,   // 始点 X (ComboBox3)
  B_GRID_SY,   // 始点 Y (ComboBox4)
  B_GRID_ANGLE,  // 角度 (ComboBox5)
  B_GRID_PLUS,   // 点数(+) (ComboBox6)
  B_GRID_MINUS,  // 点数(-) (ComboBox7)
  B_HEIGHT,    // 入力高さ(mm) (ComboBox8)
  B_TEXT,      // 文字 (Edit8)
  B_COUNT
};
// Whether setting the box's text from code fires its change handler (edits do, combo boxes
// do not).
bool box_fires(box_id b);

// Tool groups and tools, in the order of their panels.
enum tool_group { G_INPUT, G_EDIT, G_COORD, G_FUNC, G_COUNT };
enum place_tool { P_PLANE, P_RIDGE, P_BEAM, P_STRUT, P_SUPPORT, P_ALLOC, P_COUNT };
enum select_tool { E_PLANE_DEL, E_FLOOR, E_LOAD_DEL, E_REALLOC, E_LOAD_FLOOR, E_COUNT };
enum coord_tool { C_HEIGHT, C_MOVE, C_DIST, C_MID, C_CROSS, C_COUNT };
// Pages of the tool page control and of the option page control.
enum tool_page { TP_PLACE, TP_SELECT, TP_COORD, TP_FUNC };
enum option_page { OP_HEIGHT, OP_XY, OP_FLOOR, OP_INPUT, OP_MID, OP_CROSS, OP_NONE };

// What the editor asks of the form.
struct editor_ui {
  virtual ~editor_ui() = default;
  virtual void sync() {}                              // show the editor's state on the controls
  virtual bool select(const std::string&) { return false; }  // Yes/No box "選択"
  virtual void confirm(const std::string&) {}         // OK box "確認"
  virtual void close_main() {}                        // close the main form
  virtual void show_check(const std::vector<std::string>&) {}  // the check result, modal
  virtual void plan_changed() {}                      // the plan image was drawn on
  // The whole-roof dialog "屋根一括", modal: true with its values for "決定".
  virtual bool whole_roof_dialog(whole_roof&) { return false; }
  // The conditions dialog of the automatic load areas, modal: true for "作成実行".
  virtual bool auto_area_dialog(auto_options&) { return false; }
  // The progress panel of a long run shown or hidden (pending messages handled once); while
  // shown the main form takes no input and cannot close.
  virtual void progress(bool) {}
  // The long run goes on: the plan drawn so far shown and the pending messages handled.
  virtual void busy() {}
  // The dialog "荷重割付多角形の作成", modal, its floor list preselected at slist_index (-1
  // none): true for "データ作成", with the chosen index.
  virtual bool load_polygon_dialog(int& slist_index) { return slist_index >= -1; }
  // The tool window "棟線の入力", modal: its modal result (1 データ作成完了, 2 a cancel with
  // *cancel_all for 全てキャンセル, 3 次の点を入力, 4 次の候補, 5 前の候補, 6 選択/解除,
  // 7 残全て選択).
  virtual int ridge_dialog(bool* cancel_all) {
    *cancel_all = true;
    return 2;
  }
};

struct gesture {
  int ax = 0, ay = 0, bx = 0, by = 0;  // anchor pixel (the press), release pixel
  int button = 0;                       // 0 left, 1 right
  pt2d anchor{};                        // the entered point of a click
};

class roof_editor {
 public:
  roof_editor();
  void bind(editor_ui* ui, fh::canvas* plan) {
    ui_ = ui;
    plan_ = plan;
  }

  // ---- state shown by the form ----
  view_state view;
  std::string box[B_COUNT];
  std::vector<std::string> box_list[B_COUNT];
  int group = G_INPUT;
  int tool[3] = {P_PLANE, E_PLANE_DEL, C_HEIGHT};  // pressed tool of the pages 配置, 選択, 座標
  int page = TP_PLACE;
  int option = OP_INPUT;
  bool option_visible = true;     // PageControl1
  bool beam_options = false;      // the roof-beam options of the page 入力
  std::string hint;               // Panel23
  std::string status;             // Panel7
  bool back_visible = false, forward_visible = false, one_back_visible = false;
  bool tool_beam_visible = true, tool_strut_visible = true, button_b5_visible = false;
  int floor_index = 0;            // chosen entry of the floor list
  int scroll_h = 0, scroll_v = 0; // plan scroll box positions (mirrored into view)

  // ---- input state ----
  std::vector<pt3d> pending;
  bool chain_active = false, raw_input = false, points_dropped = false;
  int alloc_stage = 0, realloc_stage = 0;
  bool filter_bulk = false;

  // ---- start, storeys, file commands ----
  void start();                      // the start-up after the loads (forms made)
  void choose_storey(int entry);     // the floor list
  void reload();                     // "再"
  void unsaved_exit();               // "未保存終了"
  void delete_file();                // "ﾌｧｲﾙ削除"
  void close();                      // the main form closes

  // ---- redraw ----
  void redraw();                     // the storey of the floor list (Label4Click)
  void plan_redraw(int storey);
  std::function<void()> moni_redraw; // after every all-items layer

  // ---- view controls ----
  void box_changed(box_id b, const std::string& text);  // a change handler
  void box_left(box_id b);                              // leaving a box
  void set_box(box_id b, const std::string& text);      // from code, as the form would
  void zoom_lower_left(bool up);     // UpDown1
  void zoom_centre(bool up);         // UpDown4
  void whole_view();                 // "全"
  void pan(bool horizontal, bool up);  // UpDown2 / UpDown3 (up: right or up arrow)
  void filter_clicked(int f, bool checked);
  void all_filters(bool on);         // "全ON" / "全OFF"
  void toggle_clicked(int t);
  void snap_clicked(int s, bool checked);
  void status_dbl_click();           // Panel7
  int zoom_window(const pt2d& p1, const pt2d& p2);
  int zoom_centre_fit(double old_scale, double new_scale);

  // ---- tools ----
  void group_clicked(int g);
  void place_clicked(int t);
  void select_clicked(int t);
  void coord_clicked(int t);
  void refresh();                    // Label7Click
  void clear_marks();
  void height_left();                // ComboBox8Exit
  int tool_base() const;

  // ---- mouse ----
  void mouse_down(int button, bool shift, int px, int py);  // button 0 left, 1 right, 2 middle
  void mouse_move(bool shift, int px, int py);
  void mouse_up(int button, bool shift, int px, int py);
  // The command code of a gesture, and the dispatch of it.
  int place_code(const gesture& g) const;
  void mouse_cmd(int ax, int ay, int bx, int by, int button);
  // The dispatcher's table: code, handler name.
  enum class command_kind {
    place_point, place_close, place_rect, ridge_point, ridge_withdraw,
    member_point, member_cancel, member_select,  // of the member kind XFER_* of the row
    tool                                          // the tool's own command of the row's code
  };
  struct command_row {
    int code;
    const char* name;
    command_kind kind;
    int member = 0;
  };
  static const std::vector<command_row>& commands();
  std::vector<std::string> log;  // commands run (names), for the script's record

  // ---- history ----
  void back();                       // "戻る"
  void forward();                    // "進む"
  void one_point_back();             // "1点戻る"

  // ---- placement (the tools of the group 入力) ----
  std::string beam_priority = "0";  // 点接時伝達 (MaskEdit1)
  int beam_list = 0;                // ﾘｽﾄ (ComboBox11): index of the beam list
  void place_point(const gesture& g);   // 屋根面 left click
  void place_close(const gesture& g);   // 屋根面 right click
  void place_rect(const gesture& g);    // 屋根面 left drag
  void member_point(int kind, const gesture& g);   // support line, beam, strut left click
  void member_cancel(int kind, const gesture& g);  // right click
  void member_select(int kind, const gesture& g);  // left drag
  // The placement command of a finished input.
  void place_cmd(int code);
  // The ridge-line tool: a ridge point clicked, the last one withdrawn.
  void ridge_click(const gesture& g);
  void ridge_withdraw();
  // The gestures of the tools of load allocation, editing and coordinates, by command code.
  void tool_cmd(int code, const gesture& g);
  struct coord_options {
    std::string height = "0";   // 高さ(mm)
    bool height_diff = true;    // 差分で入力
    std::string dx = "0", dy = "0";  // X(mm), Y(mm)
    bool move_diff = true;      // 差分で入力
  } coord;
  division mid;                 // the page 中間
  struct cross_options {
    bool displayed = true, grid_lines = true, grid_point_lines = false, ends = false;
  } cross;                      // the page 交点登録
  int floor_choice = 0;         // 床リスト選択: the chosen index, -1 none

  // ---- functions ----
  void data_check();                 // "データチェック"
  void auto_areas();                 // "荷重割自動作成"
  void test_numbers();               // hidden "B6": the member numbers over the plan
  void test_beam_results();          // "B5": the roof-beam loads of the storey over the plan
  auto_report last_auto;
  std::vector<std::string> check_lines;

  void rubber_line_hide();
  snap_result snap(int px, int py) const;
  int storey() const;

 private:
  editor_ui null_ui_;
  editor_ui* ui_ = &null_ui_;
  fh::canvas* plan_ = nullptr;
  // Mouse state.
  bool button_down_ = false, drag_armed_ = false, chord_cancel_ = false;
  pt2d anchor_{};
  fh::point anchor_px_{};
  fh::point rubber_px_{}, rect_px_{}, band_px_{};
  bool rubber_drawn_ = false, rect_drawn_ = false, band_drawn_ = false, band_active_ = false;
  fh::point band_anchor_{};
  pt2d zoom1_{}, zoom2_{};

  void sync_view();
  void xor_line(const fh::point& a, const fh::point& b);
  void xor_rect(const fh::point& a, const fh::point& b);
  void add_to_list(box_id b, const std::string& text);
  void scale_box_sync();
  double zoom_rate();
  void grid_from_boxes();
  double input_z() const;
  int ridge_plane_ = -1;
  std::vector<int> ridge_assign_;
  void xor_colour_line(int colour, const pt2d& a, const pt2d& b);
  bool add_pending(const pt3d& p);
};
