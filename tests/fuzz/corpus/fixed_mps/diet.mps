* Diet problem: the cheapest amounts of four foods that meet the needs for
* calories, protein and calcium, with fat kept between 20 and 50 (a range)
* and upper bounds on three of the foods.
NAME          DIET
ROWS
 N  COST
 G  CALORIES
 G  PROTEIN
 G  CALCIUM
 G  FAT
COLUMNS
    OATS      COST               0.3   CALORIES         110.0
    OATS      PROTEIN            4.0   CALCIUM            2.0
    OATS      FAT                2.0
    MILK      COST              0.45   CALORIES         160.0
    MILK      PROTEIN            8.0   CALCIUM          285.0
    MILK      FAT                8.0
    EGGS      COST               0.6   CALORIES         140.0
    EGGS      PROTEIN           12.0   CALCIUM           55.0
    EGGS      FAT               10.0
    BEANS     COST              0.25   CALORIES         120.0
    BEANS     PROTEIN            9.0   CALCIUM           40.0
    BEANS     FAT                1.0
RHS
    RHS       CALORIES        2000.0   PROTEIN           55.0
    RHS       CALCIUM          800.0   FAT               20.0
RANGES
    RNG       FAT               30.0
BOUNDS
 UP BND       OATS              15.0
 UP BND       MILK               8.0
 UP BND       EGGS               4.0
ENDATA
