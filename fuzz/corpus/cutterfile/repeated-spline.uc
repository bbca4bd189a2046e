0 start_spline
0 0 spline_pt
1e9 0 spline_pt
2e9 0 spline_pt
end_spline
end_spline
end_spline
end_spline
end_spline
end_spline
end_spline
end_spline
end_spline
end_spline
end_spline
end_spline
end_spline
end_spline
end_spline
end_spline
end_spline
end_spline
end_spline
end_spline
