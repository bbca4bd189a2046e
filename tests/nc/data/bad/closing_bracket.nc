(result 12 closing bracket without opening)
#1=2+3]
