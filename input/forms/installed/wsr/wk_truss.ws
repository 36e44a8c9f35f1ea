: トラスの形の選択（WK_TRUSS）
7
85,23
30, 1
"tr1.bmp", 1, 1, 1, "tr1"
"tr2.bmp", 22, 1, 2, "tr2"
"tr3.bmp", 43, 1, 3, "tr3"
"tr4.bmp", 64, 1, 4, "tr4"
"tr5.bmp", 1, 12, 5, "tr5"
"tr6.bmp", 22, 12, 6, "tr6"
"tr7.bmp", 43, 12, 7, "tr7"
