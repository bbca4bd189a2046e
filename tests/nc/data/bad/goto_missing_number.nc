(result 17 jump target not found)
N10 G1 X1
N20 GOTO 35
N30 G1 X2
