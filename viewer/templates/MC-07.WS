:枠組壁工法の判定条件: 一枚の様式
29
1
1.0.1.1.
4.2.0.
4.3.0.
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
4.29.0.
DDEF
 ＊ 枠 組 壁 工 法 の 判 定 条 件 ＊
 ------------------------------------------------------------------------------------------------
 耐力壁の入力方法                  : XXXXXXXXXXXX
 壁倍率１の単位せん断耐力   (N/m)  : XXXXX
 層間変形角の制限 (1/n の n)       : XXXXX
 標準の材寸法                      : XXXXXXXXXXXXXXXXXXXXXXXX
 標準の樹種                        : XXXXXXXXXXXXXXXXXXXXXXXX
 性能評価                          : XXXXXX
 耐震等級                          : XXXXXX
 耐風等級                          : XXXXXX
 耐積雪等級                        : XXXXXX
 転倒検討用の建物寸法              : XXXXXXXXXXXXXX
 建物の長さ                   (m)  : XXXXXXXXXXXXXXXXXXXX
 基礎の本数                        : XXXXXXXXXXXXXXXXX
 長期許容地耐力         (kN/m2)    : XXXXXXX
 基礎幅                       (m)  : XXXXXXXX
 基礎の重量                  (kN)  : XXXXXXXX
 直交壁の軸力                      : XXXXXXXXXXXXXXXXXXXX
 たわみの制限                      : XXXXXXXXXXXXXXXXXXXXXX
 たわみの割増し                    : XXXXXX
 たわみの割増し係数                : XXXX
 解析モデル                        : XXXXXXXXXXXXXXXXXX
 壁のせん断力                      : XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX
 保有水平耐力の壁のせん断力        : XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX
 じん性による低減係数              : XXXX
 壁端部の引き抜き力                : XXXXXXXXXXXXXXXXXXXXXXXXXX
 ＲＣ壁式階を層間変形角に含める    : XXXXXX
 床面積による必要壁量の係数        : XXXX
 Ｆｅｓによるせん断力の割増し      : XXXXXX
 ２次検討と括弧内の値の表示        : XXXXXX
 壁倍率の基準の変形角 (1/n の n)   : XXXXX
 ------------------------------------------------------------------------------------------------
END
