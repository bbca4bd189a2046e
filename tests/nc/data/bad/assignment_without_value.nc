(result 6 work stack underflow)
#1=
