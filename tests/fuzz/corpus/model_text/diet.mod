# The cheapest diet of three foods that gives enough protein and an energy
# within a range; no more than ten units of any food.

set FOODS;
set NUTRIENTS;

param price{FOODS} > 0;
param unit{FOODS} symbolic, default "portion";
param content{NUTRIENTS, FOODS} >= 0;
param least{NUTRIENTS} >= 0;
param most{n in NUTRIENTS} >= least[n], default 1e9;
param limit >= 0, default 10;

var buy{FOODS} >= 0, <= limit;

minimize cost: sum{f in FOODS} price[f] * buy[f];

s.t. nutrition{n in NUTRIENTS}:
    least[n] <= sum{f in FOODS} content[n, f] * buy[f] <= most[n];

display buy, nutrition;

solve;

printf{f in FOODS} "%-5s %7.4f %s\n", f, buy[f], unit[f] & (if buy[f] = 1 then "" else "s");
printf{n in NUTRIENTS} "%-7s %9.3f (from %g to %g)\n",
    n, sum{f in FOODS} content[n, f] * buy[f], least[n], most[n];
printf "cost  %7.4f\n", sum{f in FOODS} price[f] * buy[f];

data;

set FOODS := oats milk eggs;
set NUTRIENTS := protein energy;

param price := oats 0.5 milk 0.9 eggs 1.2;
param unit := milk cup eggs egg;

param content :     oats  milk  eggs :=
          protein      4     8    13
          energy     150   120   155 ;

param : least most :=
    protein     60     .
    energy    1500  2500 ;

end;
