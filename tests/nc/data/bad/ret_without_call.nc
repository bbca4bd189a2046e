(result 9 return without call)
G1 X1
RET
