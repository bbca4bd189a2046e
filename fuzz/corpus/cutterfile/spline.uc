100 set_feedrate
1 pendown
0 start_spline
10000 0 spline_pt
9864 1646 spline_pt
9458 3247 spline_pt
8795 4759 spline_pt
7891 6142 spline_pt
6773 7357 spline_pt
5469 8372 spline_pt
4017 9158 spline_pt
2455 9694 spline_pt
826 9966 spline_pt
-826 9966 spline_pt
-2455 9694 spline_pt
-4017 9158 spline_pt
-5469 8372 spline_pt
-6773 7357 spline_pt
-7891 6142 spline_pt
-8795 4759 spline_pt
-9458 3247 spline_pt
-9864 1646 spline_pt
-10000 0 spline_pt
end_spline
1 penup
