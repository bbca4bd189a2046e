(result 19 arc radius shorter than half the chord)
G1 X0 Y0 F100
G2 X10 Y0 R4
X20
