start_plot
flush_plot
low_speeds
4 Cutter_Select
100 set_feedrate
1000 2000 5 6 7 arc
