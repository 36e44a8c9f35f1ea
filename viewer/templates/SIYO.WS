:仕様規定: 一枚の様式、左右二列
73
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
1.0.55.1.
1.0.56.1.
1.0.57.1.
1.0.58.1.
1.0.59.1.
1.0.60.1.
1.0.61.1.
1.0.62.1.
1.0.63.1.
1.0.64.1.
1.0.65.1.
1.0.66.1.
1.0.67.1.
1.0.68.1.
1.0.69.1.
1.0.70.1.
1.0.71.1.
1.0.72.1.
1.0.73.1.
DDEF
 ＊ 仕 様 規 定 ＊
 =================================================================================================================================================================
 [ 規 模 ]                                                                                 [ 壁 (つづき) ]
   階数                                            XXXXXXXXXXXXXXXXXXXX                      非耐力壁の仕口の釘の種類と本数                  XXXXXXXXXXXXXXXXXXXX
   高さ                                            XXXXXXXXXXXXXXXXXXXX                      非耐力壁のたて枠の寸法                          XXXXXXXXXXXXXXXXXXXX
   延べ面積                                        XXXXXXXXXXXXXXXXXXXX                      非耐力壁の下枠から床枠組の釘                    XXXXXXXXXXXXXXXXXXXX
   その他                                          XXXXXXXXXXXXXXXXXXXX                      床根太、天井根太その他の横架材の欠込み          XXXXXXXXXXXXXXXXXXXX
 [ 床 ]                                                                                    [ 小 屋 組 ]
   床根太、端根太及び側根太の寸法                  XXXXXXXXXXXXXXXXXXXX                      たるき及び天井根太の寸法                        XXXXXXXXXXXXXXXXXXXX
   床根太の支点間の距離                            XXXXXXXXXXXXXXXXXXXX                      たるき相互の間隔                                XXXXXXXXXXXXXXXXXXXX
   転び止めの配置                                  XXXXXXXXXXXXXXXXXXXX                      たるきつなぎの配置                              XXXXXXXXXXXXXXXXXXXX
   床根太相互の間隔                                XXXXXXXXXXXXXXXXXXXX                      トラス                                          XXXXXXXXXXXXXXXXXXXX
   床開口部の幅、長さ                              XXXXXXXXXXXXXXXXXXXX                      たるき又はトラスの緊結                          XXXXXXXXXXXXXXXXXXXX
   開口を補強する根太                              XXXXXXXXXXXXXXXXXXXX                      小屋組の振れ止め                                XXXXXXXXXXXXXXXXXXXX
   耐力壁直下の床根太                              XXXXXXXXXXXXXXXXXXXX                      屋根版の安全性                                  XXXXXXXXXXXXXXXXXXXX
   床材                                            XXXXXXXXXXXXXXXXXXXX                      屋根版に使用する屋根下地材                      XXXXXXXXXXXXXXXXXXXX
   土台又は頭つなぎの緊結                          XXXXXXXXXXXXXXXXXXXX                      小屋組の部材と頭つなぎ又は屋根下地材の緊結      XXXXXXXXXXXXXXXXXXXX
   床根太の継手の位置                              XXXXXXXXXXXXXXXXXXXX                      小屋の屋根又は外壁に設ける開口部                XXXXXXXXXXXXXXXXXXXX
   床根太の継手部分の釘の種類と本数                XXXXXXXXXXXXXXXXXXXX                      屋根等に設ける開口部の上部のまぐさ              XXXXXXXXXXXXXXXXXXXX
   床ばりの寸法                                    XXXXXXXXXXXXXXXXXXXX                      母屋及び小屋つかを用いた小屋組の安全の確認      XXXXXXXXXXXXXXXXXXXX
   床ばりの釘打の種類、間隔                        XXXXXXXXXXXXXXXXXXXX                    [ 防 腐 措 置 ]
   床根太の欠き込み                                XXXXXXXXXXXXXXXXXXXX                      下地                                            XXXXXXXXXXXXXXXXXXXX
   上下端の欠き込み深さ、幅                        XXXXXXXXXXXXXXXXXXXX                      土台の防腐処理                                  XXXXXXXXXXXXXXXXXXXX
   上下端の欠き込みの位置                          XXXXXXXXXXXXXXXXXXXX                      木材の虫による害を防ぐための措置                XXXXXXXXXXXXXXXXXXXX
   側根太と添え側根太の寸法と配置                  XXXXXXXXXXXXXXXXXXXX                      腐朽及び虫による害で構造耐力上支障がないか確認  XXXXXXXXXXXXXXXXXXXX
   側根太の釘                                      XXXXXXXXXXXXXXXXXXXX                      金物のさび止めのための措置                      XXXXXXXXXXXXXXXXXXXX
   端根太と側根太の仕口の釘                        XXXXXXXXXXXXXXXXXXXX                      薄板軽量形鋼の錆止め及び摩損防止の為の措置      XXXXXXXXXXXXXXXXXXXX
   側根太と添え側根太の継手の配置                  XXXXXXXXXXXXXXXXXXXX
   側根太と添え側根太の継手の釘                    XXXXXXXXXXXXXXXXXXXX
   端根太と端根太ころび止めとの釘打                XXXXXXXXXXXXXXXXXXXX
 [ 土 台 ]
   １階耐力壁下部の土台                            XXXXXXXXXXXXXXXXXXXX
   基礎のアンカーボルトの径、長さ                  XXXXXXXXXXXXXXXXXXXX
   アンカーボルトの配置                            XXXXXXXXXXXXXXXXXXXX
   土台の寸法                                      XXXXXXXXXXXXXXXXXXXX
   土台の厚さ、幅                                  XXXXXXXXXXXXXXXXXXXX
   土台の仕口及び継手の釘の種類と本数              XXXXXXXXXXXXXXXXXXXX
 [ 壁 ]
   耐力壁の工法                                    XXXXXXXXXXXXXXXXXXXX
   耐力壁の配置                                    XXXXXXXXXXXXXXXXXXXX
   小屋裏直下階の構造                              XXXXXXXXXXXXXXXXXXXX
   耐力壁の下枠、たて枠及び上枠の寸法              XXXXXXXXXXXXXXXXXXXX
   枠組材の緊結                                    XXXXXXXXXXXXXXXXXXXX
   耐力壁の長さと床面積と見付面積                  XXXXXXXXXXXXXXXXXXXX
   耐力壁線相互の距離                              XXXXXXXXXXXXXXXXXXXX
   耐力壁線により囲まれた部分の水平投影面積        XXXXXXXXXXXXXXXXXXXX
   外壁の耐力壁線相互の交さ部の耐力壁              XXXXXXXXXXXXXXXXXXXX
   たて枠相互の間隔                                XXXXXXXXXXXXXXXXXXXX
   隅角部又は開口部両端の耐力壁のたて枠の緊結      XXXXXXXXXXXXXXXXXXXX
   耐力壁の上部の頭つなぎの配置と緊結              XXXXXXXXXXXXXXXXXXXX
   耐力壁線に設ける開口部の幅                      XXXXXXXXXXXXXXXXXXXX
   耐力壁の開口の幅                                XXXXXXXXXXXXXXXXXXXX
   開口部のまぐさの寸法、釘                        XXXXXXXXXXXXXXXXXXXX
   筋交いの欠込み                                  XXXXXXXXXXXXXXXXXXXX
   各部材と床版、頭つなぎ又はまぐさ受けの緊結      XXXXXXXXXXXXXXXXXXXX
   耐力壁の隅柱                                    XXXXXXXXXXXXXXXXXXXX
   非耐力壁の構成                                  XXXXXXXXXXXXXXXXXXXX
 =================================================================================================================================================================
END
