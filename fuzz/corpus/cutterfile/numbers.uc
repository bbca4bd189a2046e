1e400 set_feedrate
abc nan acut
inf 1e2 acut
333 1000000 acut
0.001 100000000 acut
-0.5 1 acut
0x10 +7 acut
-100 set_feedrate
1e300 -1e300 acut
1e308 set_feedrate
