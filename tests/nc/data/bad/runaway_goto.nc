(result 23 a loop without end)
N10 GOTO 10
