(result 8 a loop that makes records without end)
G91 G1 F100
N10 X1
Y1
GOTO 10
