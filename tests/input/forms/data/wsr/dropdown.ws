: A drop-down over the beam list, then a number field.
2
40,4
"梁", 1, 1, s, 0, 20, 5
"GLIST", 10, 2, 5
"値", 1, 2, s, 0, 22, 1
4, 0, 0, 99
