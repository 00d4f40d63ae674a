/* Quotient minimum degree ordering of a sparse symmetric pattern, with
   multiple elimination and the merging of indistinguishable nodes, in the
   routines GENQMD, QMDRCH, QMDQT, QMDUPD and QMDMRG of George and Liu. */

#ifndef OVIX_QMD_H
#define OVIX_QMD_H

#include "ovix/common.h"

OVX_BEGIN_DECLS

/* Every argument is passed by reference and every array is 1-based.  The
   graph is the adjacency structure xadj[1..neqns+1], adjncy[...]: the
   neighbours of node v are adjncy[xadj[v] .. xadj[v+1]-1], each edge listed
   from both ends.  The ordering works in that storage and destroys it: there
   a zero ends a list early, a negative entry -k continues it in the storage
   of node k, and eliminated nodes have a negative degree. */

#define qmd_genqmd ovx_qmd_genqmd
#define qmd_qmdrch ovx_qmd_qmdrch
#define qmd_qmdqt ovx_qmd_qmdqt
#define qmd_qmdupd ovx_qmd_qmdupd
#define qmd_qmdmrg ovx_qmd_qmdmrg

/* The ordering: perm[1..neqns] (new position -> node) and its inverse
   invp[1..neqns]; nofsub receives the number of subscripts of the compressed
   factor pattern.  deg, marker, rchset, nbrhd, qsize and qlink are work
   arrays of neqns entries. */
OVX_API void qmd_genqmd(const int *neqns, int xadj[], int adjncy[], int perm[], int invp[],
                        int deg[], int marker[], int rchset[], int nbrhd[], int qsize[],
                        int qlink[], int *nofsub);
/* Reachable set rchset[1..rchsze] of root (uneliminated nodes reached
   directly or through eliminated supernodes, marked 1) and the eliminated
   supernodes passed on the way, nbrhd[1..nhdsze] (marked -1). */
OVX_API void qmd_qmdrch(const int *root, const int xadj[], const int adjncy[], const int deg[],
                        int marker[], int *rchsze, int rchset[], int *nhdsze, int nbrhd[]);
/* Quotient graph transformation after root has been eliminated: root and its
   eliminated neighbourhood nbrhd become one supernode whose adjacency is the
   reachable set rchset[1..rchsze]. */
OVX_API void qmd_qmdqt(const int *root, const int xadj[], int adjncy[], const int marker[],
                       const int *rchsze, const int rchset[], const int nbrhd[]);
/* Degrees of the nodes list[1..nlist] after an elimination, merging the
   indistinguishable ones; rchset and nbrhd are work arrays. */
OVX_API void qmd_qmdupd(const int xadj[], const int adjncy[], const int *nlist, const int list[],
                        int deg[], int qsize[], int qlink[], int marker[], int rchset[],
                        int nbrhd[]);
/* Merges the indistinguishable nodes among those marked 1 (a set of deg0
   nodes counted with their sizes) that are adjacent to the eliminated
   supernodes nbrhd[1..nhdsze], and gives the new supernodes their degrees;
   rchset and ovrlp are work arrays. */
OVX_API void qmd_qmdmrg(const int xadj[], const int adjncy[], int deg[], int qsize[], int qlink[],
                        int marker[], const int *deg0, const int *nhdsze, const int nbrhd[],
                        int rchset[], int ovrlp[]);

OVX_END_DECLS

#endif
