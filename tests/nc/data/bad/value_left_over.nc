(result 7 value left on the work stack)
[5]
