(result 16 MOD by zero)
#1=5 MOD 0
