:梁断面検定: 梁ごとに一列、付着は付着応力度で
54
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
1.0.49.1.
1.0.50.1.
1.0.51.1.
1.0.52.1.
1.0.53.1.
1.0.54.1.
DDEF
 ＊  梁  断  面  検  定  ＊
 ---------------------------------------
 | 符号  リスト名  判定                 |
 | 階  通り  位置                       |
 | スパン / 内法スパン (m)              |
 | 左端面 / 右端面の位置 (m)            |
 | 設計用Qの式 / α / 終局強度式        |
 | 位置                                 |
 | b (cm)                               |
 | D (cm)                               |
 | d (cm)                               |
 | j (cm)                               |
 | 長期 ML (kN･m)                       |
 | 地震 MK (kN･m)                       |
 | 風 MW (kN･m)                         |
 | 積雪 MS (kN･m)                       |
 | 短期 M (kN･m)                        |
 | 上端筋                               |
 | 下端筋                               |
 | 長期 Ma 上端引張 (kN･m)              |
 | 長期 Ma 下端引張 (kN･m)              |
 | 短期 Ma 上端引張 (kN･m)              |
 | 短期 Ma 下端引張 (kN･m)              |
 | 必要 at 上端 (cm2)                   |
 | 必要 at 下端 (cm2)                   |
 | 長期 QL (kN)                         |
 | 地震 QK (kN)                         |
 | 風 QW (kN)                           |
 | 積雪 QS (kN)                         |
 | 短期 Q (kN)                          |
 | 設計用 QD 左加力 (kN)                |
 | 設計用 QD 右加力 (kN)                |
 | My 上端 左端 / 右端 (kN･m)           |
 | My 下端 左端 / 右端 (kN･m)           |
 | α 長期                              |
 | α 積雪                              |
 | α 左加力                            |
 | α 右加力                            |
 | あばら筋 組                          |
 | あばら筋 径・間隔 (mm)               |
 | 長期 Qa (kN)                         |
 | 積雪 Qa (kN)                         |
 | 短期 Qa 左加力 (kN)                  |
 | 短期 Qa 右加力 (kN)                  |
 | 必要 pw (%)                          |
 | 付着長さ ld (cm)                     |
 | 長期 fa 上端 / 下端 (N/mm2)          |
 | 短期 fa 上端 / 下端 (N/mm2)          |
 | 長期 τa1 上端 (N/mm2)               |
 | 長期 τa2 上端 (N/mm2)               |
 | 長期 τa1 下端 (N/mm2)               |
 | 長期 τa2 下端 (N/mm2)               |
 | 短期 τa1 上端 (N/mm2)               |
 | 短期 τa2 上端 (N/mm2)               |
 | 短期 τa1 下端 (N/mm2)               |
 | 短期 τa2 下端 (N/mm2)               |
 ---------------------------------------
 NG:曲げ・せん断  *1:付着  *2:pw 調整
 *:許容値超 (短期 Ma: $ 右加力, S 積雪)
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
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
--------------------------------------
END
