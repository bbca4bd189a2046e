(result 13 unexpected symbol)
G1 X10 $
