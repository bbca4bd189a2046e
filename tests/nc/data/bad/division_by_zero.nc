(result 16 division by zero)
#1=1/0
