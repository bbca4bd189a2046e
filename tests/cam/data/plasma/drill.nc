G90 G91.1 G40 G17
G21
(Layer 2)
G90G0 X50 Y50
M7 (Drill)
M30(End Program)
