(result 24 G10 L80 P that names no variable)
G10 L80 P16000 Q1
