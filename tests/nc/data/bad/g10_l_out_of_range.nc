(result 24 G10 L beyond its 16-bit record field)
G10 L32768 P1
