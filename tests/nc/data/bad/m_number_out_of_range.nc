(result 24 M number whose code 2000 + M no int holds)
M2147483647
