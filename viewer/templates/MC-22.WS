:壁軸力の算定表 (雪＋地震, 雪＋風, 雪＋保有): 壁ごとに端部の軸力と金物
19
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
DDEF
 ＊ 壁 軸 力 の 算 定 表 ＊
                                                         Ｒ, Ｌ: 水平力の向き (右向き, 左向き)   単位 kN

   引抜力は負、圧縮力は正   ＯＫ / ＮＧ: 金物、アンカーボルトの耐力と引抜力の比較   Ｓ: 積雪の係数
 --------------------------------------------------------------------------------------------------------------------------------------------------------------------------------
 |壁 (たて枠  階  通り)             |端部の通り   左端 | 右端          |左端 Ｒ Ｌ | 右端 Ｒ Ｌ           |
 |水平力による軸力 Ｔ               |架構の軸力                        |合計                              |(雪 × Ｓ + 地震用重量の軸力) / 2 |直交壁からの軸力                  |
 |引抜力 (Ｔ + 直交壁)              |長期積雪時の軸力 / 2              |圧縮力                            |端部金物 (個数-名称)              |金物の耐力 (( ) 高さ比による値)   |
 |金物の判定                        |アンカーボルト (本数-径)          |アンカーボルトの耐力              |アンカーボルトの判定              |接合金物 (金物のない端部)         |
 |接合金物の本数                    |
 --------------------------------------------------------------------------------------------------------------------------------------------------------------------------------
HEND
 |XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX|
 |XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX|
 |XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX|
 |XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX|XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX|
 |XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX|
 --------------------------------------------------------------------------------------------------------------------------------------------------------------------------------
END
