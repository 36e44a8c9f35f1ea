:構造設計概要書: 一枚の様式
73
1
1.0.1.1.
1.0.2.1.
1.0.3.1.
4.5.0.
4.4.0.
4.6.0.
3.7.1.
3.9.1.
3.8.1.
3.10.1.
1.0.11.1.
4.12.0.
4.13.0.
1.0.14.1.
1.0.15.1.
1.0.16.1.
1.0.17.1.
1.0.18.1.
1.0.19.1.
1.0.20.1.
1.0.21.1.
1.0.22.1.
1.0.29.1.
1.0.34.1.
1.0.39.1.
1.0.44.1.
1.0.49.1.
1.0.54.1.
1.0.59.1.
1.0.64.1.
1.0.69.1.
1.0.30.1.
1.0.35.1.
1.0.40.1.
1.0.45.1.
1.0.50.1.
1.0.55.1.
1.0.60.1.
1.0.65.1.
1.0.70.1.
1.0.31.1.
1.0.36.1.
1.0.41.1.
1.0.46.1.
1.0.51.1.
1.0.56.1.
1.0.61.1.
1.0.66.1.
1.0.71.1.
1.0.32.1.
1.0.37.1.
1.0.42.1.
1.0.47.1.
1.0.52.1.
1.0.57.1.
1.0.62.1.
1.0.67.1.
1.0.72.1.
1.0.33.1.
1.0.38.1.
1.0.43.1.
1.0.48.1.
1.0.53.1.
1.0.58.1.
1.0.63.1.
1.0.68.1.
1.0.73.1.
1.0.24.1.
1.0.25.1.
1.0.26.1.
1.0.27.1.
1.0.28.1.
1.0.23.1.
DDEF
 ＊＊＊ 構 造 設 計 概 要 書 ＊＊＊
 ========================================================================================================================
  建築物の名称   : XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX
  建築場所       : XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX
  主要用途       : XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX
  階数           : 地上 XXX 階   地下 XXX 階   塔屋 XXX 階
  最大床面積     : XXXXX.XX m2     延べ床面積 : XXXXX.XX m2
  軒の高さ       : XXX.XXX m      最高高さ   : XXX.XXX m
  耐力壁の評価   : XXXXXXXXXXXX      ｽﾊﾟﾝ数 Ｘ : XXX   Ｙ : XXX
  屋根形状       : XXXXXX      屋根勾配 Ｘ XXXXXXXXXX  Ｙ XXXXXXXXXX   軒の出 Ｘ XXXXXX  Ｙ XXXXXX mm
  基礎形式       : XXXXXXXXXX      XXXXXX      根入れ深さ XXXXXX mm
  布基礎の幅     : XXXXXX mm     長期許容地耐力 : XXXXXX kN/m2
  積雪           : XXXXXXXXXXXXXXXX   垂直積雪量 XXXXXX cm   単位荷重 XXXXXX N/m2/cm
  地表面粗度区分 : XX      基準風速 Ｖ０ : XXXXXX m/s
 ------------------------------------------------------------------------------------------------------------------------
  梁階    柱階     階高(mm) 壁高(mm) 構造種別
  XXXXXX  XXXXXX  XXXXXXX  XXXXXXX  XXXXXXXX
  XXXXXX  XXXXXX  XXXXXXX  XXXXXXX  XXXXXXXX
  XXXXXX  XXXXXX  XXXXXXX  XXXXXXX  XXXXXXXX
  XXXXXX  XXXXXX  XXXXXXX  XXXXXXX  XXXXXXXX
  XXXXXX  XXXXXX  XXXXXXX  XXXXXXX  XXXXXXXX
  XXXXXX  XXXXXX  XXXXXXX  XXXXXXX  XXXXXXXX
  XXXXXX  XXXXXX  XXXXXXX  XXXXXXX  XXXXXXXX
  XXXXXX  XXXXXX  XXXXXXX  XXXXXXX  XXXXXXXX
  XXXXXX  XXXXXX  XXXXXXX  XXXXXXX  XXXXXXXX
 ========================================================================================================================
END
