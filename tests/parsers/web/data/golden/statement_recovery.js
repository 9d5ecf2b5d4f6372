a b c
a b = 2
