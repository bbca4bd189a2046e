(result 19 arc of radius zero)
G1 X0 Y0 F100
G3 X0 Y0 I0 J0
X20
