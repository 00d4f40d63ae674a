# A tour of the language on a small problem: a bakery decides how many trays
# of each bread to bake with the flour and oven hours it has.

set BREADS;
set DAYS := 1..7;
set OPEN within DAYS := DAYS diff {3, 7};
set LATE := setof{d in OPEN: d >= 5} d;
set EARLY := OPEN diff LATE;
set PLAN := BREADS cross LATE;

param label{BREADS} symbolic;
param flour{BREADS} > 0;        # kg of flour per tray
param profit{BREADS} > 0;
param oven_hours{b in BREADS} := if label[b] = "Rye loaf" then 2 else 1;
param stock := 12;              # kg of flour in the store
param hours := 9;               # oven hours in the day
param factorial{n in 0..5} := prod{k in 1..n} k;
param days_open := sum{d in OPEN} 1;

check forall{b in BREADS} flour[b] <= stock;
check exists{d in OPEN} d in LATE;
check LATE within OPEN;

var trays{BREADS} integer, >= 0;

maximize total_profit: sum{b in BREADS} profit[b] * trays[b];

s.t. flour_used: sum{b in BREADS} flour[b] * trays[b] <= stock;
s.t. oven: sum{b in BREADS} oven_hours[b] * trays[b] <= hours;

display OPEN, LATE, EARLY, PLAN, factorial, days_open, oven_hours;
display max{b in BREADS} profit[b], min{b in BREADS} flour[b], OPEN symdiff {1, 8},
    OPEN inter 4..7,
    if days_open > 3 then "busy" else "quiet", {b in BREADS: profit[b] > 3};

solve;

for{b in BREADS} printf "%s: %d trays\n", label[b], trays[b];
printf "profit %g, flour left %g kg\n", sum{b in BREADS} profit[b] * trays[b],
    stock - sum{b in BREADS} flour[b] * trays[b];

data;

set BREADS := rye wheat;

param : label flour profit :=
    rye   "Rye loaf"    3  5
    wheat "Wheat loaf"  2  3 ;

end;
