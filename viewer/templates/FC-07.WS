:杭の断面算定 (場所打ち杭): 場所打ち杭ごとに四行
25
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
DDEF
 ＊ 杭の断面算定 (場所打ち杭) ＊

------------------------------------------------------------------------------------------------------------------------------------------------------------------
| 名称      リスト      杭径        本数-径 dt             コンクリート          sfs         鉄筋 長期             鉄筋 短期                                     |
| 主筋 Ｘ, Ｙ              方向                   本数                Wf                     NL                     Nk1                    Nk2                   |
| 杭頭 M                 地中 M                 杭頭 Q                 QD                     pg 頭                  pg 中                                       |
| ag 頭                  ag 中                  τ (* sfs 超)          不足                                                                                      |
------------------------------------------------------------------------------------------------------------------------------------------------------------------
HEND
| XXXXXXXX  XXXXXXXXXX  XXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXX  XXXXXXXXXX  XXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXX                          |
| XXXXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXX |
| XXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXX                       |
| XXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXXXXX                                                                  |
------------------------------------------------------------------------------------------------------------------------------------------------------------------
END
