(a turn of the rotary A axis)
G90 G21
G0 X0 A0
G1 X10 A90 F500
M30
