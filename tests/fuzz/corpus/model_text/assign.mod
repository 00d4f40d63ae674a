# Three workers take three tasks, one task each, at the least total time.
# Bob cannot do the third task; the allowed pairs form a set of 2-tuples.

set WORKERS;
set TASKS;
set BANNED within WORKERS cross TASKS;
set PAIRS := (WORKERS cross TASKS) diff BANNED;

param full_name{WORKERS} symbolic;
param hours{PAIRS} > 0;

var take{PAIRS} binary;

minimize total_hours: sum{(w, t) in PAIRS} hours[w, t] * take[w, t];

s.t. one_task{w in WORKERS}: sum{(w, t) in PAIRS} take[w, t] = 1;
s.t. one_worker{t in TASKS}: sum{(w, t) in PAIRS} take[w, t] = 1;

display PAIRS;

solve;

for{(w, t) in PAIRS: take[w, t] > 0.5}
    printf "%s takes %s: %d h\n", full_name[w], t, hours[w, t];
printf "total: %d h\n", sum{(w, t) in PAIRS} hours[w, t] * take[w, t];

data;

set WORKERS := ann bob cid;
set TASKS := t1 t2 t3;
set BANNED := (bob, t3);

param full_name := ann "Ann Lee" bob "Bob Ray" cid "Cid Moe";

param hours : t1 t2 t3 :=
      ann      9  2  7
      bob      6  4  .
      cid      5  8  1 ;

end;
