:ベタ基礎スラブの算定: 辺で支持された床ごとに、短辺と長辺の端部と中央
75
1
1.0.1.1.
4.2.0.
1.0.3.1.
1.0.4.1.
1.0.5.1.
1.0.6.1.
1.0.7.1.
3.8.1.
3.9.1.
3.10.1.
3.11.1.
3.12.1.
3.13.1.
1.0.14.1.
3.15.1.
3.16.1.
3.17.1.
3.18.1.
3.19.1.
3.20.1.
1.0.21.1.
1.0.22.1.
1.0.23.1.
1.0.24.1.
3.25.1.
3.26.1.
3.27.1.
3.28.1.
3.29.1.
1.0.30.1.
3.31.1.
3.32.1.
3.33.1.
3.34.1.
3.35.1.
1.0.36.1.
1.0.37.1.
1.0.38.1.
1.0.39.1.
1.0.40.1.
3.41.1.
3.42.1.
3.43.1.
3.44.1.
3.45.1.
3.46.1.
1.0.47.1.
3.48.1.
3.49.1.
3.50.1.
3.51.1.
3.52.1.
3.53.1.
1.0.54.1.
1.0.55.1.
3.56.1.
3.57.1.
3.58.1.
3.59.1.
3.60.1.
1.0.61.1.
3.62.1.
3.63.1.
3.64.1.
3.65.1.
3.66.1.
1.0.67.1.
1.0.68.1.
1.0.69.1.
3.70.1.
1.0.71.1.
3.72.1.
1.0.73.1.
3.74.1.
1.0.75.1.
DDEF
 ＊ ベタ基礎スラブの算定 ＊

 w (kN/m2)  M (kN･m/m)  Q (kN/m)  at (cm2/m)  ψ (cm/m)  配筋の間隔 (mm)  各位置の上段は接地圧、下段は設計用の値
-------------------------------------------------------------------------------------------------------------------------------------------------------
| 階      No   床     位置        l (m)   d (m)   j (m)     w         wx        M         Q         at        ψ        配筋        位置     床リスト |
-------------------------------------------------------------------------------------------------------------------------------------------------------
HEND
| XXXXXX  XXX  XXXXX  XXXXXXXX    XXXXXX  XXXXXX  XXXXXX    XXXXX.XX  XXXXX.XX  XXXXX.XX  XXXXX.XX  XXXXX.XX  XXXXX.XX  XXXXXXXXXX                    |
|                                                           XXXXX.XX  XXXXX.XX  XXXXX.XX  XXXXX.XX  XXXXX.XX  XXXXX.XX  XXXXXXXXXX  XXXXXXX  XXXXXXXX |
|                     XXXXXXXX                              XXXXX.XX  XXXXX.XX  XXXXX.XX            XXXXX.XX  XXXXX.XX  XXXXXXXXXX                    |
|                                                           XXXXX.XX  XXXXX.XX  XXXXX.XX            XXXXX.XX  XXXXX.XX  XXXXXXXXXX                    |
|                     XXXXXXXX    XXXXXX  XXXXXX  XXXXXX    XXXXX.XX  XXXXX.XX  XXXXX.XX  XXXXX.XX  XXXXX.XX  XXXXX.XX  XXXXXXXXXX                    |
|                                                           XXXXX.XX  XXXXX.XX  XXXXX.XX  XXXXX.XX  XXXXX.XX  XXXXX.XX  XXXXXXXXXX                    |
|                     XXXXXXXX                              XXXXX.XX  XXXXX.XX  XXXXX.XX            XXXXX.XX  XXXXX.XX  XXXXXXXXXX                    |
|                                                           XXXXX.XX  XXXXX.XX  XXXXX.XX            XXXXX.XX  XXXXX.XX  XXXXXXXXXX                    |
|                     XXXXXXXXXX  XXXX    XX.XXX  XXXXXXXX  XXXXX.XX  XXXX      XXXXX.XX  XXXXXX                                                      |
-------------------------------------------------------------------------------------------------------------------------------------------------------
END
