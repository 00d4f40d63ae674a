# Two plants ship one product to three markets at the least cost.
# The data are in transport.dat.

set PLANTS;
set MARKETS;

param supply{PLANTS} >= 0;       # units each plant can ship at most
param demand{MARKETS} >= 0;      # units each market needs at least
param cost{PLANTS, MARKETS} >= 0; # cost of one unit from plant to market

check: sum{p in PLANTS} supply[p] >= sum{m in MARKETS} demand[m];

var ship{PLANTS, MARKETS} >= 0;

minimize total_cost: sum{p in PLANTS, m in MARKETS} cost[p, m] * ship[p, m];

s.t. capacity{p in PLANTS}: sum{m in MARKETS} ship[p, m] <= supply[p];
s.t. need{m in MARKETS}: sum{p in PLANTS} ship[p, m] >= demand[m];

solve;

printf "%-8s", "";
printf{m in MARKETS} "%8s", m;
printf "\n";
for{p in PLANTS} {
    printf "%-8s", p;
    printf{m in MARKETS} "%8d", ship[p, m];
    printf "\n";
}
printf "total cost: %g\n", sum{p in PLANTS, m in MARKETS} cost[p, m] * ship[p, m];

end;
