NAME
ROWS
 N  obj
 G  r
COLUMNS
    x         r         1
RHS
    RHS       r         1e308
RANGES
    RNG       r         1e308
ENDATA
