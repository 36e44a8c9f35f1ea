:杭フーチング (ねじりの検討): 基礎ごとに四行、Ｘ方向とＹ方向
26
1
1.0.1.1.
1.0.0.1.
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
1.0.0.1.
1.0.13.1.
1.0.14.1.
1.0.15.1.
1.0.16.1.
1.0.17.1.
1.0.18.1.
1.0.0.1.
1.0.19.1.
1.0.20.1.
1.0.21.1.
1.0.22.1.
1.0.23.1.
DDEF
 ＊ 杭フーチング (ねじりの検討) ＊

--------------------------------------------------------------------------------------------------------------------------------------------------
| 名称         B (m)           他辺 (m)        D (m)           j (m)           方向                   NL (kN)                                    |
| NE1 X, Y (kN)           NE2 X, Y (kN)           Mt (kN･m)               Qh (kN)                 Qv (kN)                                        |
| τmax                   τh                     τv                     →Στ                  ↑Στ                  fs                      |
| Sm (cm)                 Se (cm)                 a1m (cm2)               a1e (cm2)               配筋                                           |
--------------------------------------------------------------------------------------------------------------------------------------------------
HEND
| XXXXXXXXXXX  XXXXXXXXXXXXXX  XXXXXXXXXXXXXX  XXXXXXXXXXXXXX  XXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXX                                 |
| XXXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXXX                         |
| XXXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXXX |
| XXXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXXX                         |
--------------------------------------------------------------------------------------------------------------------------------------------------
END
