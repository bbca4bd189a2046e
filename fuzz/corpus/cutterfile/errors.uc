penup
1 2 3 acut
frob
1 frob
1 2 frob
1 2 3 4 5 frob
1 2 3 4 5 6 7
1 PenDown
1 2 ACUT
