:杭リスト: 名称のある杭リストごとに、指針の名称と十の杭径
168
1
1.0.1.1.
1.0.2.1.
1.0.3.1.
1.0.4.1.
1.0.5.1.
3.6.1.
3.7.1.
1.0.8.1.
3.9.1.
3.10.1.
3.11.1.
1.0.0.1.
1.0.12.1.
3.13.1.
3.14.1.
1.0.15.1.
3.16.1.
3.17.1.
3.18.1.
3.0.1.
3.19.1.
3.20.1.
3.21.1.
1.0.22.1.
3.23.1.
1.0.0.1.
1.0.24.1.
3.25.1.
4.26.0.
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
4.40.0.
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
4.54.0.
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
4.68.0.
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
4.82.0.
1.0.83.1.
1.0.84.1.
1.0.85.1.
1.0.86.1.
1.0.87.1.
1.0.88.1.
1.0.89.1.
1.0.90.1.
1.0.91.1.
1.0.92.1.
1.0.93.1.
1.0.94.1.
1.0.95.1.
4.96.0.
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
4.110.0.
1.0.111.1.
1.0.112.1.
1.0.113.1.
1.0.114.1.
1.0.115.1.
1.0.116.1.
1.0.117.1.
1.0.118.1.
1.0.119.1.
1.0.120.1.
1.0.121.1.
1.0.122.1.
1.0.123.1.
4.124.0.
1.0.125.1.
1.0.126.1.
1.0.127.1.
1.0.128.1.
1.0.129.1.
1.0.130.1.
1.0.131.1.
1.0.132.1.
1.0.133.1.
1.0.134.1.
1.0.135.1.
1.0.136.1.
1.0.137.1.
4.138.0.
1.0.139.1.
1.0.140.1.
1.0.141.1.
1.0.142.1.
1.0.143.1.
1.0.144.1.
1.0.145.1.
1.0.146.1.
1.0.147.1.
1.0.148.1.
1.0.149.1.
1.0.150.1.
1.0.151.1.
4.152.0.
1.0.153.1.
1.0.154.1.
1.0.155.1.
1.0.156.1.
1.0.157.1.
1.0.158.1.
1.0.159.1.
1.0.160.1.
1.0.161.1.
1.0.162.1.
1.0.163.1.
1.0.164.1.
1.0.165.1.
DDEF
 ＊ 杭リスト ＊

 杭径の * は固定した杭径    Ra 長期, 短期 : 入力した杭１本の許容支持力 (kN、－ は算定式による)
----------------------------------------------------------------------------------------------------------------------------------
| リスト                                                                                                                         |
| 指針                              杭種                              工法 番号     備考                                         |
| Ls (m)   L (m)    打設      間隔     qu       杭頭 ar          鉄筋  へり     Lc (m)   先端                                    |
| かぶり   隣地 %   N×10             pg min   単杭 %   深さ     算定式    先端 N           ルート    Ns                         |
| No  杭径      径2     Ra 長期    Ra 短期    間隔      へり      E         A           I             E0         kh       中  頭 |
----------------------------------------------------------------------------------------------------------------------------------
HEND
| XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX                                                                   |
| XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX  XXXXXXXXXXXX  XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX         |
| XXXX.XX  XXXX.XX  XXXXXXXX  XXX.XXX  XXXX.XX  XXX.XXX          XX    XXX.XXX  XXXX.XX  XXXX                                    |
| XXXXX.X  XXXX.XX  XXXXXXX           XXXX.XX  XXXX.XX  XXXXXXX  XXXXXXXX  XXXX.XX          XXXXXXXX  XXXX.XX                    |
| XX  XXXXXXXX  XXXXXX  XXXXXXXXX  XXXXXXXXX  XXXXXXXX  XXXXXXXX  XXXXXXXX  XXXXXXXXXX  XXXXXXXXXXXX  XXXXXXXXX  XXXXXXX  XX  XX |
| XX  XXXXXXXX  XXXXXX  XXXXXXXXX  XXXXXXXXX  XXXXXXXX  XXXXXXXX  XXXXXXXX  XXXXXXXXXX  XXXXXXXXXXXX  XXXXXXXXX  XXXXXXX  XX  XX |
| XX  XXXXXXXX  XXXXXX  XXXXXXXXX  XXXXXXXXX  XXXXXXXX  XXXXXXXX  XXXXXXXX  XXXXXXXXXX  XXXXXXXXXXXX  XXXXXXXXX  XXXXXXX  XX  XX |
| XX  XXXXXXXX  XXXXXX  XXXXXXXXX  XXXXXXXXX  XXXXXXXX  XXXXXXXX  XXXXXXXX  XXXXXXXXXX  XXXXXXXXXXXX  XXXXXXXXX  XXXXXXX  XX  XX |
| XX  XXXXXXXX  XXXXXX  XXXXXXXXX  XXXXXXXXX  XXXXXXXX  XXXXXXXX  XXXXXXXX  XXXXXXXXXX  XXXXXXXXXXXX  XXXXXXXXX  XXXXXXX  XX  XX |
| XX  XXXXXXXX  XXXXXX  XXXXXXXXX  XXXXXXXXX  XXXXXXXX  XXXXXXXX  XXXXXXXX  XXXXXXXXXX  XXXXXXXXXXXX  XXXXXXXXX  XXXXXXX  XX  XX |
| XX  XXXXXXXX  XXXXXX  XXXXXXXXX  XXXXXXXXX  XXXXXXXX  XXXXXXXX  XXXXXXXX  XXXXXXXXXX  XXXXXXXXXXXX  XXXXXXXXX  XXXXXXX  XX  XX |
| XX  XXXXXXXX  XXXXXX  XXXXXXXXX  XXXXXXXXX  XXXXXXXX  XXXXXXXX  XXXXXXXX  XXXXXXXXXX  XXXXXXXXXXXX  XXXXXXXXX  XXXXXXX  XX  XX |
| XX  XXXXXXXX  XXXXXX  XXXXXXXXX  XXXXXXXXX  XXXXXXXX  XXXXXXXX  XXXXXXXX  XXXXXXXXXX  XXXXXXXXXXXX  XXXXXXXXX  XXXXXXX  XX  XX |
| XX  XXXXXXXX  XXXXXX  XXXXXXXXX  XXXXXXXXX  XXXXXXXX  XXXXXXXX  XXXXXXXX  XXXXXXXXXX  XXXXXXXXXXXX  XXXXXXXXX  XXXXXXX  XX  XX |
----------------------------------------------------------------------------------------------------------------------------------
END
