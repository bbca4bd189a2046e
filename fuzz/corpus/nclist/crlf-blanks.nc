G0 X0
  G1	X10   Y5 

M30