:概要・設計者記入欄: 一枚の様式
28
1
1.0.1.1.
1.0.2.1.
1.0.3.1.
1.0.4.1.
1.0.5.1.
4.6.0.
4.7.0.
4.8.0.
4.9.0.
4.10.0.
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
DDEF
 ＊＊＊ 概 要 ・ 設 計 者 記 入 欄 ＊＊＊
 ==============================================================================================================
 建築物の名称   : XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX
 建築場所       : XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX
 主要用途       : XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX
 建築主         : XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX
 見出しの物件名 : XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX
 --------------------------------------------------------------------------------------------------------------
 階数  地上 : XXXX  地下 : XXXX  塔屋 : XXXX      スパン数  Ｘ : XXXX  Ｙ : XXXX
 --------------------------------------------------------------------------------------------------------------
 計算番号       : XXXXX          計算日時 : XXXXXXXXXXXXXXXXXXXX
 使用機種       : XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX
 備考           : XXXX
 確認日         : XXXXXXXXXXXXXXXXXXXXXXXXX
 --------------------------------------------------------------------------------------------------------------
                 XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX
                 XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX
                 XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX
                 XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX
                 XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX
                 XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX
 ==============================================================================================================
END
