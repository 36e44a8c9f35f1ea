:杭の断面算定: 場所打ち杭を除く杭ごとに六行
36
1
1.0.1.1.
1.0.2.1.
1.0.3.1.
1.0.4.1.
1.0.5.1.
1.0.6.1.
1.0.7.1.
1.0.8.1.
1.0.9.1.
1.0.10.1.
1.0.11.1.
1.0.12.1.
1.0.13.1.
1.0.14.1.
1.0.15.1.
1.0.16.1.
1.0.17.1.
1.0.18.1.
1.0.19.1.
1.0.20.1.
1.0.21.1.
1.0.22.1.
1.0.23.1.
1.0.24.1.
1.0.25.1.
1.0.26.1.
1.0.27.1.
1.0.28.1.
1.0.29.1.
1.0.30.1.
1.0.31.1.
1.0.32.1.
1.0.33.1.
1.0.34.1.
1.0.35.1.
1.0.36.1.
DDEF
 ＊ 杭の断面算定 ＊

 * : 1.0 を超える比
------------------------------------------------------------------------------------------------------------------------------------------------------------------------------------------
| 名称      杭種    リスト      杭径        本数-径 長さ            厚さ                腐食しろ                                                                                         |
| 材料 (N/mm2)              断面 (cm2, cm3)          Ie (cm4)        許容応力度                                                                                                          |
| 方向                   本数                h' (m)                 wf                     NL                     Nk1                    Nk2                    Nkmin                    |
| M 杭頭                 Lm 位置                杭頭 Q                 QD                     σc / Ma               σt / Ma               fc                     fb                    |
| σc/fc                  σt/fb                  σg                    σd                    τ                     τa, fs                                                           |
| τmax/τa               不足                                                                                                                                                           |
------------------------------------------------------------------------------------------------------------------------------------------------------------------------------------------
HEND
| XXXXXXXX  XXXXXX  XXXXXXXXXX  XXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXXX                                                                           |
| XXXXXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXX                                                                          |
| XXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXX    |
| XXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXX |
| XXXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXX                                             |
| XXXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXXXXX                                                                                                                                       |
------------------------------------------------------------------------------------------------------------------------------------------------------------------------------------------
END
