:たて枠の検定 (部材指定, NGのみ): 保有水平耐力, 長期･短期積雪: 部材ごとに一区画
125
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
1.0.0.1.
1.0.0.1.
1.0.43.1.
1.0.44.1.
1.0.45.1.
1.0.46.1.
1.0.47.1.
1.0.48.1.
1.0.49.1.
1.0.50.1.
1.0.0.1.
1.0.0.1.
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
1.0.74.1.
1.0.75.1.
1.0.76.1.
1.0.77.1.
1.0.78.1.
1.0.79.1.
1.0.80.1.
1.0.81.1.
1.0.82.1.
1.0.83.1.
1.0.84.1.
1.0.85.1.
1.0.86.1.
1.0.87.1.
1.0.88.1.
1.0.0.1.
1.0.0.1.
1.0.89.1.
1.0.90.1.
1.0.91.1.
1.0.92.1.
1.0.93.1.
1.0.94.1.
1.0.95.1.
1.0.96.1.
1.0.97.1.
1.0.98.1.
1.0.99.1.
1.0.100.1.
1.0.101.1.
1.0.102.1.
1.0.103.1.
1.0.104.1.
1.0.105.1.
1.0.106.1.
1.0.107.1.
1.0.108.1.
1.0.109.1.
1.0.110.1.
1.0.111.1.
1.0.112.1.
1.0.113.1.
1.0.114.1.
1.0.115.1.
1.0.116.1.
1.0.117.1.
1.0.118.1.
1.0.119.1.
DDEF
 ＊ たて枠の検定 ＊

   単位 : P, N (N)  A (cm2)  Z (cm3)  I (cm4)  i (cm)  lk (m)  σ, f (N/cm2, Fc, fc短 は N/mm2)
   荷重の行 : 長期は一般部と左右の端部 (端部本数: 一般部を超える本数 左 <--> 右)、地震･風圧･保有は記録の端部
   面外風圧の行 : 面材-本数 / 面外風圧 / q / 負担幅 (m) / w / M / Q / σ / τ / σ の判定 / τ の判定    ( ) 内は検定比
 ----------------------------------------------------------------------------------------------------------------------------------------------------------------
    符号     No   階   通り    位置                材種     
    A       Z       I       i       lk      λ      η     fc短     Fc     fc'短   fb短    fv短    係数     k1      k2     寸法   Na短    Nb短    本数-寸法@間隔 
  荷重         部位         P        本数    P/本     σ    σ/fc     σ/fv       fc      fv    判定1     判定2   
 ----------------------------------------------------------------------------------------------------------------------------------------------------------------
HEND
 XXXXXXXXXX XXXX XXXXX XXXXX XXXXXXXXXXXXXXXXXXXX XXXXXXXXXX
 XXXXXXX XXXXXXX XXXXXXX XXXXXXX XXXXXXX XXXXXXX XXXXXXX XXXXXXX XXXXXXX XXXXXXX XXXXXXX XXXXXXX XXXXXXX XXXXXXX XXXXXXX XXXXXXX XXXXXXX XXXXXXX XXXXXXXXXXXXXXXX
 XXXXXXXXXXXX XXXXXXXXXX XXXXXXXXX XXXXXXX XXXXXXX XXXXXXX XXXXXXXXX XXXXXXXXX XXXXXXX XXXXXXX
              XXXXXXXXXX XXXXXXXXX XXXXXXX XXXXXXX XXXXXXX XXXXXXXXX XXXXXXXXX
 XXXXXXXXXXXX XXXXXXXXXX XXXXXXXXX XXXXXXX XXXXXXX XXXXXXX XXXXXXXXX XXXXXXXXX
 XXXXXXXXXXXX
 XXXXXXXXXXXX XXXXXXXXXX XXXXXXXXX XXXXXXX XXXXXXX XXXXXXX XXXXXXXXX XXXXXXXXX XXXXXXX XXXXXXX
 XXXXXXXXXXXX XXXXXXXXXX XXXXXXXXX XXXXXXX XXXXXXX XXXXXXX XXXXXXXXX XXXXXXXXX XXXXXXX XXXXXXX
 XXXXXXXXXXXX XXXXXXXXXX XXXXXXXXX XXXXXXX XXXXXXX XXXXXXX XXXXXXXXX XXXXXXXXX XXXXXXX XXXXXXX
              XXXXXXXXXX XXXXXXXXX XXXXXXX XXXXXXX XXXXXXX XXXXXXXXX XXXXXXXXX
 XXXXXXXXXXXX XXXXXXXXXX XXXXXXXXX XXXXXXX XXXXXXX XXXXXXX XXXXXXXXX XXXXXXXXX XXXXXXX XXXXXXX
 XXXXXXXXXXXX XXXXXXXXXX XXXXXXXXX XXXXXXX XXXXXXX XXXXXXX XXXXXXXXX XXXXXXXXX XXXXXXX XXXXXXX
 XXXXXXXXXXXX XXXXXXXXXX XXXXXXXXX XXXXXXX XXXXXXX XXXXXXX XXXXXXXXX XXXXXXXXX XXXXXXX         XXXXXXXXX XXXXXXXXX
 ----------------------------------------------------------------------------------------------------------------------------------------------------------------
END
