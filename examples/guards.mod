# Guards for a fortress of five walls with a tower at each corner.  A guard
# posted in a tower watches the two walls that meet there, and each wall
# needs so many watchers.  Post the guards at the least cost in wages.
# The data are in guards.dat.

set TOWERS;
set WALLS;
set ENDS within WALLS cross TOWERS;  # each wall with the towers at its ends

param need{WALLS} integer, >= 0;     # watchers a wall needs
param wage{TOWERS} > 0;              # wage of a guard in a tower

check{w in WALLS}: sum{(w, t) in ENDS} 1 = 2;

var guards{TOWERS} integer, >= 0;

minimize wages: sum{t in TOWERS} wage[t] * guards[t];

s.t. watch{w in WALLS}: sum{(w, t) in ENDS} guards[t] >= need[w];

printf "%d towers, %d walls, %d watchers needed\n", sum{t in TOWERS} 1, sum{w in WALLS} 1,
       sum{w in WALLS} need[w];

solve;

printf{t in TOWERS} "%s: %d\n", t, guards[t];
printf "wages: %g\n", sum{t in TOWERS} wage[t] * guards[t];

end;
