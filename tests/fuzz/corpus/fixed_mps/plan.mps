* Production plan over two periods: produce in each period within capacity,
* carry stock from the first period to the second at a holding cost, and meet
* the demand of each period exactly.  A setup of fixed size adds to the cost;
* ADJ is a free balancing column.
NAME          PLAN
ROWS
 N  COST
 E  DEMAND1
 E  DEMAND2
 E  BALANCE
COLUMNS
    PROD1     COST              10.0   DEMAND1            1.0
    PROD2     COST              12.0   DEMAND2            1.0
    STOCK1    COST               1.0   DEMAND1           -1.0
    STOCK1    DEMAND2            1.0
    STOCK2    COST               1.0   DEMAND2           -1.0
    STOCK2    BALANCE           -1.0
    ADJ       BALANCE            1.0
    SETUP     COST              50.0
RHS
    RHS       DEMAND1           80.0   DEMAND2          120.0
BOUNDS
 UP BND       PROD1            100.0
 UP BND       PROD2            100.0
 FR BND       ADJ
 FX BND       SETUP              1.0
ENDATA
