(result 23 a subroutine that loops without end)
M98 P1
M30
O1
N20 #1=#1+1
GOTO 20
M99
