(a rapid with tool 3, a line with tool 5)
G90 G21
T3
G0 X10 Y10
T5
G1 X20 F800
M30
