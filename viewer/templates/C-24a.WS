:壁断面検定: 壁ごとに一列、付着は付着応力度で
48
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
DDEF
 ＊  壁  断  面  検  定  ＊
 ---------------------------------------
 | 符号  判定                           |
 | 階  通り  位置                       |
 | h / 内法高さ (m)                     |
 | 梁成の残り / 上下の梁成 (m)          |
 | 設計用Qの式 / n / 終局強度式         |
 | 位置                                 |
 | 検定位置 (m)                         |
 | t (cm)                               |
 | D (m)                                |
 | D' (m)                               |
 | 端部筋の重心 dc (cm)                 |
 | 長期軸力 N (kN)                      |
 | ―                                   |
 | 長期 M (kN･m)                        |
 | 地震 M (kN･m)                        |
 | 風 M (kN･m)                          |
 | 積雪 M (kN･m)                        |
 | 短期 M (kN･m)                        |
 | 端部筋 1段目                         |
 | 端部筋 2段目                         |
 | 端部筋 3段目                         |
 | 長期 Ma (kN･m)                       |
 | 積雪 Ma (kN･m)                       |
 | 短期 Ma 左加力 (kN･m)                |
 | 短期 Ma 右加力 (kN･m)                |
 | 必要 at (cm2)                        |
 | 長期 QD (kN)                         |
 | 地震 Q (kN)                          |
 | 風 Q (kN)                            |
 | 積雪 QD (kN)                         |
 | 短期 QD (kN)                         |
 | 短期 τ (N/mm2)                      |
 | Mu 頭 / 脚 (kN･m)                    |
 | Mu' 頭 / 脚 (kN･m)                   |
 | 設計用 QD 左加力 (kN)                |
 | 設計用 QD 右加力 (kN)                |
 | 壁筋 縦 / 横                         |
 | 壁筋 (2) 縦 / 横                     |
 | 必要 pw 頭 (%) / 低減係数            |
 | 長期 Qa (kN)                         |
 | 積雪 Qa (kN)                         |
 | 短期 Qa 左加力 (kN)                  |
 | 短期 Qa 右加力 (kN)                  |
 | 必要 pw (%)                          |
 | D/2 (cm)                             |
 | 許容付着応力度 (N/mm2)               |
 | 付着応力度 (N/mm2)                   |
 | 定着応力度 (N/mm2)                   |
 ---------------------------------------
 NG:曲げ・せん断  *1:付着  *:許容値超
 壁筋 S:シングル  W:ダブル  T:千鳥
TEND

--------------------------------------
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
--------------------------------------
END
