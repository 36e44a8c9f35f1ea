// The drawings of the figure kinds, each in a file of its own (fig_render.cpp binds them).
#pragma once
#include "viewer/figures/fig_render.h"

// Kind 0, 壁略伏図: the walls of a floor level as thick lines labelled with their wall list
// entries; with the wall plan option, the label of each wall's column load record below.
int wall_plan_draw(fig_call& c);
// Kind 1, 床略伏図: the floor regions and sub-areas of a level named by their floor list
// entries, over the walls, girders and dividing beams as plain lines.
int floor_plan_draw(fig_call& c);
// Kind 2, 梁略伏図: the beams, girders and opening lintels of a level with their sections.
int beam_plan_draw(fig_call& c);
// Kind 3, 壁軸力伏図: the wall columns of a level with their axial forces; adds the storey
// totals of the seismic axial forces.
int axial_plan_draw(fig_call& c);
// Kind 4, 壁長伏図: the piers of the wall-frame model of a level with their lengths and wall
// multipliers; adds the storey sums of length x multiplier.
int wall_length_draw(fig_call& c);
// Kind 5, 片持梁・片持床伏図: the cantilever floors and cantilever beams of a level.
int cantilever_plan_draw(fig_call& c);
// Kind 6, 壁･梁･開口 軸組図: the walls, beams and openings of a frame line from the grid.
int elevation_draw(fig_call& c);
// Kinds 7 and 51, 荷重壁･壁梁 軸組図 and 杭軸組図: the elements, members and openings of a
// frame line from the analysis model; kind 51 with the piles under its foundation members.
int load_wall_draw(fig_call& c);
// Kind 8, 応力壁･ﾌﾚｰﾑ 軸組図: the regions and axes of the wall-frame model of a frame line.
int stress_frame_draw(fig_call& c);
// Kinds 9, 52-58, 62 and 90, モーメント図 (長期/積雪/地震/風), 杭モーメント図(Ｘ/Ｙ), 地中梁ﾓｰﾒﾝﾄ図,
// 梁のＣ,Ｍｏ,Ｑ図 and 保有時応力図 under the capacity option: the moments of one case on the wall
// frame of a frame line (with the piles below it, or the foundation beams' values), or the load
// results of its beams' spans.
int moments_draw(fig_call& c);
// Kinds 10 and 11, 節点ﾓｰﾒﾝﾄ図 左加力 / 右加力: node moments, forces and hinges of the concrete
// storeys' wall-frame model.
int node_moments_draw(fig_call& c);
// Kinds 12 and 13, 保有時応力図 (and items 128 and 129 under the stress-stage option): the
// moment diagrams of the two-by-four piers with their shears and end forces.
int capacity_stress_draw(fig_call& c);
// Kinds 14-17, 特殊荷重伏図, 片持特殊伏図, 節点状態伏図, スラブ筋伏図: the special loads, the
// cantilever special entries, the node states and the slab bar entries of a level.
int special_plans_draw(fig_call& c);
// Kinds 18 and 19, 梁配筋個別配置 軸組図 and 部材別反曲点軸図: the wall columns and beams of a
// frame line, numbered by their individual beam reinforcement or labelled with their own
// inflection-point ratio.
int member_settings_draw(fig_call& c);
// Kind 20, 壁柱設定伏図: the walls of a level with their end-column settings.
int wall_columns_draw(fig_call& c);
// Kind 21, 梁断面リスト伏図: the wall columns of a level and the beam section list numbers of
// its members.
int beam_sections_draw(fig_call& c);
// Kinds 22-28, 金物伏図 and the 引抜伏せ図: the hold-down hardware or the pull-out forces at
// the ends of the piers of a two-by-four storey.
int hardware_draw(fig_call& c);
// Kind 29, 屋根伏図: the roof planes, struts, roof beams and support lines of a level.
int roof_plan_draw(fig_call& c);
// Kinds 30, 31 and 32, 基礎反力図(長期), フーチング伏図 and 基礎荷重集中配置: the ground
// reactions of the mat and the strip footings, the footings of the foundation list, and where
// the foundation loads are concentrated, on the plan of a level.
int foundation_plans_draw(fig_call& c);
// Kinds 33 and 34, 床（下）配置 and 片持床（下）配置: the lower floor placements of the floor
// regions, and the lower cantilever floors, of a level.
int lower_floor_draw(fig_call& c);
int lower_cantilever_draw(fig_call& c);
// Kind 35, 壁軸力伏図（屋根）: on a level that carries roofs, the roof planes, the wall columns
// with the axial forces the roof puts on them and the struts with theirs.
int roof_axial_draw(fig_call& c);
// Kinds 60 and 61, 断面検定比図(長期/短期): the section check ratios of the members of the
// wall frame of a frame line.
int check_ratios_draw(fig_call& c);
// Kinds 63 and 64, 崩壊ﾓｰﾒﾝﾄ図 左加力 / 右加力: the members' moments at the collapse mechanism
// with the hinges, on the wall frame of a frame line.
int collapse_draw(fig_call& c);
// Kind 36, たて枠伏図: the studs of the piers and the lintels of the lintel elements of a
// two-by-four storey.
int studs_draw(fig_call& c);
