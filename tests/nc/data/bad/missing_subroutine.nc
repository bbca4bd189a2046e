(result 22, message "Subroutine (77) wasn't found")
M98 P77
G1 X1
