# The shortest path from s to t through a network of one-way roads: one unit
# of flow leaves s and arrives at t; a road is used or not.

set ROADS dimen 2;
set NODES := setof{(i, j) in ROADS} i union setof{(i, j) in ROADS} j;
param source symbolic in NODES;
param sink symbolic in NODES, <> source;
param length{ROADS} > 0;

var use{ROADS} binary;

minimize distance: sum{(i, j) in ROADS} length[i, j] * use[i, j];

s.t. flow{k in NODES}:
    sum{(k, j) in ROADS} use[k, j] - sum{(i, k) in ROADS} use[i, k]
        = if k = source then 1 else if k = sink then -1 else 0;

display NODES, sum{(i, j) in ROADS} 1;

solve;

printf "path:";
for{(i, j) in ROADS: use[i, j] > 0.5} printf " %s-%s", i, j;
printf "\nlength: %g\n", sum{(i, j) in ROADS} length[i, j] * use[i, j];

data;

param source := s;
param sink := t;

param : ROADS : length :=
    s a  4
    s b  2
    b a  1
    a c  5
    b c  8
    a t 10
    c t  3
    b t 12 ;

end;
