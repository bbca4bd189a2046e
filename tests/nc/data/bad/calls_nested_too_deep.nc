(result 3 return stack overflow)
M98 P1
M30
O1
M98 P1
M99
