:二次部材: たる木、梁、根太、耐風梁の検定 (一部材 15 行)
35
1
1.0.1.1.
1.0.4.1.
1.0.7.1.
1.0.10.1.
1.0.13.1.
1.0.16.1.
1.0.19.1.
1.0.21.1.
1.0.23.1.
1.0.25.1.
1.0.27.1.
1.0.29.1.
1.0.31.1.
1.0.33.1.
1.0.2.1.
1.0.5.1.
1.0.8.1.
1.0.11.1.
1.0.14.1.
1.0.17.1.
1.0.20.1.
1.0.22.1.
1.0.24.1.
1.0.26.1.
1.0.28.1.
1.0.30.1.
1.0.32.1.
1.0.34.1.
1.0.35.1.
1.0.3.1.
1.0.6.1.
1.0.9.1.
1.0.12.1.
1.0.15.1.
1.0.18.1.
DDEF
 ＊ 二 次 部 材 ＊

   たわみは ＯＫ のとき 制限値 l/n 以下
 --------------------------------------------------------------------------------------------------------------------------------------------
 |部材 種別         |XXXXXXXXXXXXXXXXXXXXXXXXXXXX |                |XXXXXXXXXXXXXXXXXXXXXXXXXX |σ (N/mm2)      |XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 |備考              |XXXXXXXXXXXXXXXXXXXXXXXXXXXX |係数 ｋ         |XXXXXXXXXXXXXXXXXXXXXXXXXX |τ (N/mm2)      |XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 |枚数-寸法 等級    |XXXXXXXXXXXXXXXXXXXXXXXXXXXX |ｆｂ (N/mm2)    |XXXXXXXXXXXXXXXXXXXXXXXXXX |たわみ (cm)     |XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 |材幅 ｂ (cm)      |XXXXXXXXXXXXXXXXXXXXXXXXXXXX |ｆｓ (N/mm2)    |XXXXXXXXXXXXXXXXXXXXXXXXXX |たわみ 長期雪   |XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 |せい Ｄ (cm)      |XXXXXXXXXXXXXXXXXXXXXXXXXXXX |Ｅ (N/mm2)      |XXXXXXXXXXXXXXXXXXXXXXXXXX |たわみ 短期雪   |XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 |Ｌ  Ｌ' (cm)      |XXXXXXXXXXXXXXXXXXXXXXXXXXXX |Ｅ０ (N/mm2)    |XXXXXXXXXXXXXXXXXXXXXXXXXX |たわみ 短期     |XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX |
 |負担幅 (cm)       |XXXXXXXXXXXXXXXXXXXXXXXXXXXX |Ａ (cm2)        |XXXXXXXXXXXXXXXXXXXXXXXXXX |                |                               |
 |勾配 勾配増       |XXXXXXXXXXXXXXXXXXXXXXXXXXXX |Ｚ (cm3)        |XXXXXXXXXXXXXXXXXXXXXXXXXX |                |                               |
 |E係数 α 変形増率 |XXXXXXXXXXXXXXXXXXXXXXXXXXXX |Ｉ (cm4)        |XXXXXXXXXXXXXXXXXXXXXXXXXX |                |                               |
 |Ｗｇ Ｗｌ (N/m2)  |XXXXXXXXXXXXXXXXXXXXXXXXXXXX |ωg ωw (N/m)   |XXXXXXXXXXXXXXXXXXXXXXXXXX |                |                               |
 |Ｗｌ たわみ (N/m2)|XXXXXXXXXXXXXXXXXXXXXXXXXXXX |ωl たわみ (N/m)|XXXXXXXXXXXXXXXXXXXXXXXXXX |                |                               |
 |積雪 長期 短期    |XXXXXXXXXXXXXXXXXXXXXXXXXXXX |lωg sωs (N/m) |XXXXXXXXXXXXXXXXXXXXXXXXXX |                |                               |
 |ｈ (m)  Ｃ        |XXXXXXXXXXXXXXXXXXXXXXXXXXXX |ωl ωs (N/m)   |XXXXXXXXXXXXXXXXXXXXXXXXXX |                |                               |
 |曲げ係数          |XXXXXXXXXXXXXXXXXXXXXXXXXXXX |Ｍ (N・m)       |XXXXXXXXXXXXXXXXXXXXXXXXXX |                |                               |
 |                  |                             |Ｑ (N)          |XXXXXXXXXXXXXXXXXXXXXXXXXX |                |                               |
 --------------------------------------------------------------------------------------------------------------------------------------------
YEND
