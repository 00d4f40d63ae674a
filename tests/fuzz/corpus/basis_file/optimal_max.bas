NAME          SMALL
 XL z         rng2
 XL w         eq
 LL y
 LL s
ENDATA
