:地下室の水平移動: 箱ごとの土圧、水圧と滑動の検討 (一箱 11 行)
13
1
1.0.1.1.
1.0.0.1.
1.0.2.1.
1.0.3.1.
1.0.4.1.
1.0.0.1.
1.0.5.1.
1.0.6.1.
1.0.7.1.
1.0.8.1.
1.0.9.1.
1.0.10.1.
1.0.11.1.
DDEF
 ＊ 地 下 室 の 水 平 移 動 ＊

   土圧、水圧 (kN/m2)  合計と水平力 (kN)
 ----------------------------------------------------------------
 |名称                    |XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 |左 土圧 最大 最小 WL1   |XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 |左 水圧 最大 最小 WL2   |XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 |左 合計 WL1+WL2         |XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 |右 土圧 最大 最小 WR1   |XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 |右 水圧 最大 最小 WR2   |XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 |右 合計 WR1+WR2         |XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 |追加水平力 ＰＨ         |XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 |水平力 ＷＨ             |XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 |ＷＶ  μ  ＷＶ・μ      |XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 |判定 ＷＨ ＜ ＷＶ・μ   |XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 ----------------------------------------------------------------
YEND
