# Production over three periods: make whole batches within the capacity,
# store what is made early at a holding cost, never store more than the
# warehouse holds, and meet every period's demand.

param T integer > 0;
set PERIODS := 1..T;

param demand{PERIODS} >= 0;
param capacity{PERIODS} >= 0;
param unit_cost{PERIODS} >= 0;
param holding{PERIODS} >= 0, default 1;  # per unit and period
param initial >= 0, default 0;
param warehouse > 0;

check{t in PERIODS}: sum{s in 1..t} capacity[s] + initial >= sum{s in 1..t} demand[s];

var make{t in PERIODS} integer, >= 0, <= capacity[t];
var store{PERIODS} >= 0;

minimize cost: sum{t in PERIODS} (unit_cost[t] * make[t] + holding[t] * store[t]);

# the stock carried into a period is the initial stock in the first one
s.t. balance{t in PERIODS}:
    (if t = 1 then initial else store[t - 1]) + make[t] = demand[t] + store[t];

# a range constraint: the warehouse has room for at most so much
s.t. room{t in PERIODS}: 0 <= store[t] <= warehouse;

display holding[2], holding[3];

solve;

printf "period   make  store\n";
printf{t in PERIODS} "%6d %6d %6d\n", t, make[t], store[t];
printf "cost = %g\n", sum{t in PERIODS} (unit_cost[t] * make[t] + holding[t] * store[t]);

data;

param T := 3;
param demand := 1 40 2 60 3 80;
param capacity := 1 70 2 70 3 70;
param unit_cost := 1 10 2 12 3 15;
param holding := 2 2;
param warehouse := 30;

end;
