(result 17 jump target not found)
N10 #1=1
IF [#1 EQ 1] GOTO 99
