* Problem:    SMALL
* Rows:       6
* Columns:    9
* Non-zeros:  12
* Status:     INFEASIBLE (FINAL)
* Objective:  obj = 2.5 (MINimum)
* Format:     Fixed MPS
*
NAME          SMALL
 XL z         rng2
 XL w         eq
 LL y
 LL s
ENDATA
