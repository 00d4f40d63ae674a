* Problem:    SMALL
* Rows:       6
* Columns:    9
* Non-zeros:  12
* Status:     UNDEFINED
* Objective:  obj = 2.5 (MINimum)
* Format:     Fixed MPS
*
NAME          SMALL
 LL y
 LL w
 LL s
ENDATA
