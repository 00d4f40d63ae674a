/* TSP data reader: travelling-salesman instances and tours written in a
   subset of the TSPLIB format, and the TSPLIB distance functions. */

#ifndef OVIX_TSP_H
#define OVIX_TSP_H

#include "ovix/common.h"

OVX_BEGIN_DECLS

/* An instance or a tour as read from a file.  Every array and string is
   allocated with lib_umalloc and owned by the record. */
typedef struct TSP TSP;
struct TSP {
    char *name;             /* NAME entry or NULL */
    int type;               /* TYPE entry: TSP_TSP, TSP_ATSP, TSP_TOUR or TSP_UNDEF */
    char *comment;          /* COMMENT entry or NULL */
    int dimension;          /* number of nodes n, 0 when not given */
    int edge_weight_type;   /* TSP_EXPLICIT .. TSP_ATT or TSP_UNDEF */
    int edge_weight_format; /* TSP_FUNCTION .. TSP_LOWER_DIAG_ROW or TSP_UNDEF */
    int display_data_type;  /* TSP_COORD_DISPLAY, TSP_TWOD_DISPLAY or TSP_UNDEF */
    double *node_x;         /* node_x[1..n], node coordinates, or NULL */
    double *node_y;         /* node_y[1..n] */
    double *dply_x;         /* dply_x[1..n], display coordinates, or NULL */
    double *dply_y;         /* dply_y[1..n] */
    int *tour;              /* tour[1..n], the nodes in the order of the tour, or NULL */
    int *edge_weight;       /* weight of edge (i, j) at [(i-1)*n + j], or NULL */
};

/* Entry not given. */
#define TSP_UNDEF 0

/* type */
#define TSP_TSP 1  /* symmetric instance */
#define TSP_ATSP 2 /* asymmetric instance */
#define TSP_TOUR 3 /* tour */

/* edge_weight_type */
#define TSP_EXPLICIT 1 /* weights listed in EDGE_WEIGHT_SECTION */
#define TSP_EUC_2D 2   /* Euclidean, rounded to the nearest integer */
#define TSP_CEIL_2D 3  /* Euclidean, rounded up */
#define TSP_GEO 4      /* geographical, coordinates in degrees.minutes */
#define TSP_ATT 5      /* pseudo-Euclidean */

/* edge_weight_format */
#define TSP_FUNCTION 1       /* weights given by a function of the coordinates */
#define TSP_FULL_MATRIX 2    /* n rows of n weights */
#define TSP_UPPER_ROW 3      /* rows of the upper triangle, no diagonal */
#define TSP_LOWER_DIAG_ROW 4 /* rows of the lower triangle with the diagonal */

/* display_data_type */
#define TSP_COORD_DISPLAY 1 /* display at the node coordinates */
#define TSP_TWOD_DISPLAY 2  /* display coordinates of their own */

#define tsp_read_data ovx_tsp_read_data
#define tsp_free_data ovx_tsp_free_data
#define tsp_distance ovx_tsp_distance

/* Reads an instance or a tour; NULL, after a message with the file name and
   line, when the file cannot be opened or read or is not valid.  A failed
   read leaves nothing allocated and never ends the process. */
OVX_API TSP *tsp_read_data(const char *fname);

/* Frees the record with everything it owns; NULL is allowed. */
OVX_API void tsp_free_data(TSP *tsp);

/* Distance from node i to node j (1 <= i, j <= n) by the record's edge
   weight type.  The record must be a TSP or ATSP instance with what that type
   needs (weights or node coordinates); otherwise the call is fatal. */
OVX_API int tsp_distance(TSP *tsp, int i, int j);

OVX_END_DECLS

#endif
