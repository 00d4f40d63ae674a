\* Problem: TRANSP *\

Minimize
 COST: + 4 X_P1_M1 + 6 X_P1_M2 + 9 X_P1_M3 + 5 X_P1_M4 + 5 X_P2_M1
 + 3 X_P2_M2 + 8 X_P2_M3 + 7 X_P2_M4 + 8 X_P3_M1 + 7 X_P3_M2 + 4 X_P3_M3
 + 6 X_P3_M4

Subject To
 SUP_P1: + X_P1_M1 + X_P1_M2 + X_P1_M3 + X_P1_M4 <= 120
 SUP_P2: + X_P2_M1 + X_P2_M2 + X_P2_M3 + X_P2_M4 <= 80
 SUP_P3: + X_P3_M1 + X_P3_M2 + X_P3_M3 + X_P3_M4 <= 150
 DEM_M1: + X_P1_M1 + X_P2_M1 + X_P3_M1 >= 70
 DEM_M2: + X_P1_M2 + X_P2_M2 + X_P3_M2 >= 100
 DEM_M3: + X_P1_M3 + X_P2_M3 + X_P3_M3 >= 90
 DEM_M4: + X_P1_M4 + X_P2_M4 + X_P3_M4 >= 60

End
