(result 4 return stack underflow)
RTX
