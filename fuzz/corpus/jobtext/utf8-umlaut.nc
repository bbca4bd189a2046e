(März)
G0 X1
