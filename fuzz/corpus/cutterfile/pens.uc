3 pendown
3 pendown
0 pendown
31 pendown
32 pendown
-1 pendown
2.5 pendown
x pendown
1 penup
500 500 acut
