1 start_spline
1000 2000 spline_pt
3000 -4000 spline_pt
end_spline
1 start_spline
end_spline
1 2 3 4 5 start_spline
1000 0 spline_pt
end_spline
end_spline
0 start_spline
0 0 spline_pt
1e200 0 spline_pt
2e200 0 spline_pt
end_spline
