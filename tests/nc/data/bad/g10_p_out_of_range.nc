(result 24 G10 P beyond its 16-bit record field)
G10 L80 P70936 Q3
