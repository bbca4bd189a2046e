	 100   set_feedrate 	
  1	pendown

1000		2000   acut  
	penup  	
 1 	 2	3   4