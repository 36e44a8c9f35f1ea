:壁パネルの設計 (NGのみ, 部材指定): 積雪なし, 地震･風圧の端部軸力 /1.4 の列あり: 部材ごとに一区画
88
1
1.0.1.1.
4.2.0.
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
1.0.0.1.
1.0.24.1.
1.0.25.1.
1.0.26.1.
1.0.27.1.
1.0.0.1.
1.0.0.1.
1.0.28.1.
1.0.29.1.
1.0.30.1.
1.0.31.1.
1.0.0.1.
1.0.32.1.
1.0.33.1.
1.0.0.1.
1.0.0.1.
1.0.34.1.
1.0.35.1.
1.0.36.1.
1.0.37.1.
1.0.0.1.
1.0.38.1.
1.0.39.1.
1.0.40.1.
1.0.0.1.
1.0.0.1.
1.0.41.1.
1.0.42.1.
1.0.43.1.
1.0.44.1.
1.0.0.1.
1.0.45.1.
1.0.46.1.
1.0.47.1.
1.0.48.1.
1.0.49.1.
1.0.0.1.
1.0.0.1.
1.0.50.1.
1.0.51.1.
1.0.52.1.
1.0.53.1.
1.0.54.1.
1.0.55.1.
1.0.56.1.
1.0.57.1.
1.0.58.1.
1.0.0.1.
1.0.0.1.
1.0.59.1.
1.0.60.1.
1.0.61.1.
1.0.62.1.
1.0.63.1.
1.0.0.1.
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
 ＊ 壁パネルの設計 ＊

   単位 : N (N)  A (cm2)  Z (cm3)  I (cm4)  i (cm)  lk (m)  b x d (mm)  σ, f (N/cm2, Fc は N/mm2)
   荷重の行 : 長期は壁パネルと左右の端部柱、地震･風圧･保有は壁パネル (端部柱のない壁) か記録の端部柱、N' は軸力を 1.4 で除した値
   柱の強度, b x d : 左柱の強度は右柱の長期の行、寸法は地震の行に、右柱の強度は風圧の行、寸法はその次の行に
   面外風圧の行 : 部位と q / 負担幅 (m) / w / M / Q / σ / τ / σ の判定 / τ の判定    ( ) 内は検定比
 -----------------------------------------------------------------------------------------------------------
    符号     No   階   通り    位置                       
             A       Z       I       i       lk      λ      η     Fc     強度, 寸法
  荷重         部位         N        N'         σ    σ/fc     σ/fb       fc    柱の強度         b x d  
 -----------------------------------------------------------------------------------------------------------
HEND
 XXXXXXXXXX XXXX XXXXX XXXXX XXXXXXXXXXXXXXXXXXXX XXXXXXXX
 壁パネル XXXXXXX XXXXXXX XXXXXXX XXXXXXX XXXXXXX XXXXXXX XXXXXXX XXXXXXX XXXXXXXXXX
 端部柱   XXXXXXX XXXXXXX XXXXXXX XXXXXXX XXXXXXX XXXXXXX XXXXXXX XXXXXXX XXXXXXXXXX
 XXXXXXXXXXXX XXXXXXXXXX XXXXXXXXX           XXXXXXX XXXXXXXXX XXXXXXXXX XXXXXXX
              XXXXXXXXXX XXXXXXXXX           XXXXXXX XXXXXXXXX XXXXXXXXX XXXXXXX
 XXXXXXXXXXXX XXXXXXXXXX XXXXXXXXX           XXXXXXX XXXXXXXXX XXXXXXXXX XXXXXXX XXXXXXXXXXXXXXXX
 XXXXXXXXXXXX XXXXXXXXXX XXXXXXXXX XXXXXXXXX XXXXXXX XXXXXXXXX XXXXXXXXX XXXXXXX                  XXXXXXXX
 XXXXXXXXXXXX XXXXXXXXXX XXXXXXXXX XXXXXXXXX XXXXXXX XXXXXXXXX XXXXXXXXX XXXXXXX XXXXXXXXXXXXXXXX
 XXXXXXXXXXXX XXXXXXXXXX XXXXXXXXX           XXXXXXX XXXXXXXXX XXXXXXXXX XXXXXXX XXXXXXX XXXXXXXXX XXXXXXXXX
 -----------------------------------------------------------------------------------------------------------
END
