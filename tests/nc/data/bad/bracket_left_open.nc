(result 11 bracket left open)
#1=[2+3
