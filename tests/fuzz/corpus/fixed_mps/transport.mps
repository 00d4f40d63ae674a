* Transportation problem: three plants ship to four markets at least what
* each market demands, at most what each plant supplies, at least cost.
NAME          TRANSP
ROWS
 N  COST
 L  SUP_P1
 L  SUP_P2
 L  SUP_P3
 G  DEM_M1
 G  DEM_M2
 G  DEM_M3
 G  DEM_M4
COLUMNS
    X_P1_M1   COST               4.0   SUP_P1             1.0
    X_P1_M1   DEM_M1             1.0
    X_P1_M2   COST               6.0   SUP_P1             1.0
    X_P1_M2   DEM_M2             1.0
    X_P1_M3   COST               9.0   SUP_P1             1.0
    X_P1_M3   DEM_M3             1.0
    X_P1_M4   COST               5.0   SUP_P1             1.0
    X_P1_M4   DEM_M4             1.0
    X_P2_M1   COST               5.0   SUP_P2             1.0
    X_P2_M1   DEM_M1             1.0
    X_P2_M2   COST               3.0   SUP_P2             1.0
    X_P2_M2   DEM_M2             1.0
    X_P2_M3   COST               8.0   SUP_P2             1.0
    X_P2_M3   DEM_M3             1.0
    X_P2_M4   COST               7.0   SUP_P2             1.0
    X_P2_M4   DEM_M4             1.0
    X_P3_M1   COST               8.0   SUP_P3             1.0
    X_P3_M1   DEM_M1             1.0
    X_P3_M2   COST               7.0   SUP_P3             1.0
    X_P3_M2   DEM_M2             1.0
    X_P3_M3   COST               4.0   SUP_P3             1.0
    X_P3_M3   DEM_M3             1.0
    X_P3_M4   COST               6.0   SUP_P3             1.0
    X_P3_M4   DEM_M4             1.0
RHS
    RHS       SUP_P1           120.0   SUP_P2            80.0
    RHS       SUP_P3           150.0   DEM_M1            70.0
    RHS       DEM_M2           100.0   DEM_M3            90.0
    RHS       DEM_M4            60.0
ENDATA
