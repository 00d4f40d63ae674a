/* Reads a travelling-salesman instance and a tour of it and prints the length
   of the tour.   Usage: tsp_length INSTANCE TOUR */

#include <stdio.h>

#include <ovix.h>

static const char *type_name(int type) {
    return type == TSP_TSP ? "TSP" : type == TSP_ATSP ? "ATSP" : type == TSP_TOUR ? "TOUR" : "-";
}

int main(int argc, char **argv) {
    TSP *inst, *tour;
    long long length = 0;
    int n, k, ok;
    if (argc != 3) {
        fprintf(stderr, "Usage: %s INSTANCE TOUR\n", argv[0]);
        return 2;
    }
    inst = tsp_read_data(argv[1]);
    tour = tsp_read_data(argv[2]);
    ok = inst != NULL && tour != NULL;
    if (ok && !(inst->type == TSP_TSP || inst->type == TSP_ATSP)) {
        fprintf(stderr, "%s is not a TSP or ATSP instance\n", argv[1]);
        ok = 0;
    }
    if (ok && (tour->tour == NULL || tour->dimension != inst->dimension)) {
        fprintf(stderr, "%s is not a tour of %s\n", argv[2], argv[1]);
        ok = 0;
    }
    if (ok) {
        n = inst->dimension;
        /* tour->tour[1..n] lists the nodes; the last one returns to the first */
        for (k = 1; k <= n; k++) length += tsp_distance(inst, tour->tour[k], tour->tour[k % n + 1]);
        printf("%s: type %s, %d nodes; tour length = %lld\n", inst->name ? inst->name : "-",
               type_name(inst->type), n, length);
    }
    if (inst != NULL) tsp_free_data(inst);
    if (tour != NULL) tsp_free_data(tour);
    return ok ? 0 : 1;
}
