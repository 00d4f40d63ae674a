\* Problem: PARITY *\

Minimize
 COST: + X + 2 Y + 3 Z + 0.5 W

Subject To
 EVEN: + 2 X + 4 Y + 6 Z = 7
 CAP: + X + Y + W <= 10

Bounds
 0 <= X <= 5
 0 <= Y <= 5
 0 <= Z <= 5

Generals
 X
 Y
 Z

End
