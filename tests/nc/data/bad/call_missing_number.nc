(result 17 jump target not found)
#1=1
CALL 500
