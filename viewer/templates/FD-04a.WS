:基礎荷重集中リスト: 名称のある基礎ごとに一行、荷重は 柱番号 と 負担率 (%)、杭基礎なし
51
1
1.0.1.1.
1.0.2.1.
1.0.3.1.
1.0.4.1.
1.0.5.1.
1.0.6.1.
1.0.7.1.
1.0.8.1.
3.9.1.
3.10.1.
3.11.1.
1.0.12.1.
1.0.13.1.
1.0.14.1.
1.0.15.1.
1.0.16.1.
1.0.17.1.
3.18.1.
3.19.1.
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
1.0.37.1.
1.0.38.1.
1.0.39.1.
1.0.40.1.
1.0.41.1.
1.0.42.1.
1.0.43.1.
1.0.44.1.
1.0.45.1.
1.0.46.1.
1.0.47.1.
1.0.48.1.
1.0.49.1.
1.0.50.1.
1.0.51.1.
DDEF
 ＊ 基礎荷重集中リスト ＊
 荷重 n : 柱荷重番号と負担率 (%)    NE1, NE2 : 地震時の付加軸力 (kN) 左加力, 右加力    付加荷重 : 基礎に加える荷重 (kN)
------------------------------------------------------------------------------------------------------------------------------------
| No.  名称      杭位置   荷重 1      荷重 2      荷重 3      荷重 4      フーチング  NE1 X     NE2 X     付加荷重  種別      隣地 |
|      荷重 5      荷重 6      荷重 7      荷重 8      NE1 Y     NE2 Y     荷重 9      荷重 10                                     |
|      荷重 11     荷重 12     荷重 13     荷重 14                                                                                 |
|      荷重 15     荷重 16     荷重 17     荷重 18                                                                                 |
|      荷重 19     荷重 20     荷重 21     荷重 22                                                                                 |
|      荷重 23     荷重 24     荷重 25     荷重 26                                                                                 |
|      荷重 27     荷重 28     荷重 29     荷重 30                                                                                 |
|      荷重 31     荷重 32     荷重 33     荷重 34                                                                                 |
|      荷重 35     荷重 36     荷重 37     荷重 38                                                                                 |
|      荷重 39     荷重 40                                                                                                         |
------------------------------------------------------------------------------------------------------------------------------------
HEND
| XXX  XXXXXXXX  XXXXXXX  XXXXXXXXXX  XXXXXXXXXX  XXXXXXXXXX  XXXXXXXXXX  XXXXXXXX    XXXXXX.X  XXXXXX.X  XXXXXX.X  XXXXXXXX  XXXX |
|      XXXXXXXXXX  XXXXXXXXXX  XXXXXXXXXX  XXXXXXXXXX  XXXXXX.X  XXXXXX.X  XXXXXXXXXX  XXXXXXXXXX                                  |
|      XXXXXXXXXX  XXXXXXXXXX  XXXXXXXXXX  XXXXXXXXXX                                                                              |
|      XXXXXXXXXX  XXXXXXXXXX  XXXXXXXXXX  XXXXXXXXXX                                                                              |
|      XXXXXXXXXX  XXXXXXXXXX  XXXXXXXXXX  XXXXXXXXXX                                                                              |
|      XXXXXXXXXX  XXXXXXXXXX  XXXXXXXXXX  XXXXXXXXXX                                                                              |
|      XXXXXXXXXX  XXXXXXXXXX  XXXXXXXXXX  XXXXXXXXXX                                                                              |
|      XXXXXXXXXX  XXXXXXXXXX  XXXXXXXXXX  XXXXXXXXXX                                                                              |
|      XXXXXXXXXX  XXXXXXXXXX  XXXXXXXXXX  XXXXXXXXXX                                                                              |
|      XXXXXXXXXX  XXXXXXXXXX                                                                                                      |
------------------------------------------------------------------------------------------------------------------------------------
END
