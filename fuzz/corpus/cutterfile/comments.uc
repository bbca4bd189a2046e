/* a comment 1000 2000 acut
/*x pendown
`1 pendown
#1000 2000 acut
#
` x
1000 2000 /*
