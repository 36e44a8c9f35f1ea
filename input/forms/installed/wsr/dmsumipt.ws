: 隅部タイプの選択（DMSUMIPT）
4
45,7
10, 1
"dm1.bmp", 1, 1, 1, "dm1"
"dm2.bmp", 12, 1, 2, "dm2"
"dm3.bmp", 23, 1, 3, "dm3"
"dm4.bmp", 34, 1, 4, "dm4"
