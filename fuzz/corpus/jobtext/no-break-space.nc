(a b)
M30