// Quotient minimum degree ordering (George and Liu): the graph is kept as a
// quotient graph in its own storage, where each eliminated supernode takes
// over the storage of the nodes it absorbs, so that the ordering never needs
// more room than the original adjacency structure.
//
// Markers: 0 free; 1 or 2 marked within the current step; -1 for nodes out of
// the graph for good (supernodes absorbed into a larger one, nodes merged
// into an indistinguishable one) or, within one step, for eliminated
// supernodes already visited.  Eliminated nodes have a negative degree.

#include "ipm/ipm_internal.h"
#include "ovix/qmd.h"

namespace {

// Walks the list of an eliminated supernode, following its continuation
// links, and hands every node in it to visit.
template <typename Visit>
void walk_supernode(int node, const int xadj[], const int adjncy[], Visit visit) {
    int j = xadj[node], stop = xadj[node + 1];
    while (j < stop) {
        int entry = adjncy[j];
        if (entry < 0) {
            node = -entry;
            j = xadj[node];
            stop = xadj[node + 1];
            continue;
        }
        if (entry == 0) return;
        visit(entry);
        j++;
    }
}

} // namespace

extern "C" {

void qmd_qmdrch(const int *root, const int xadj[], const int adjncy[], const int deg[],
                int marker[], int *rchsze, int rchset[], int *nhdsze, int nbrhd[]) {
    *nhdsze = 0;
    *rchsze = 0;
    for (int i = xadj[*root]; i < xadj[*root + 1]; i++) {
        int nabor = adjncy[i];
        if (nabor == 0) return;
        if (marker[nabor] != 0) continue;
        if (deg[nabor] >= 0) {
            rchset[++*rchsze] = nabor;
            marker[nabor] = 1;
            continue;
        }
        // An eliminated supernode: the nodes reachable through it.
        marker[nabor] = -1;
        nbrhd[++*nhdsze] = nabor;
        walk_supernode(nabor, xadj, adjncy, [&](int node) {
            if (marker[node] != 0) return;
            rchset[++*rchsze] = node;
            marker[node] = 1;
        });
    }
}

void qmd_qmdqt(const int *root, const int xadj[], int adjncy[], const int marker[],
               const int *rchsze, const int rchset[], const int nbrhd[]) {
    int irch = 0, inhd = 0, node = *root;
    // The reachable set goes into the storage of root and then into that of
    // the absorbed supernodes: each block keeps its last entry for the link
    // to the next one, and a zero ends the list.
    for (;;) {
        int last = xadj[node + 1] - 1;
        bool done = false;
        for (int j = xadj[node]; j < last; j++) {
            if (irch >= *rchsze) {
                adjncy[j] = 0;
                done = true;
                break;
            }
            adjncy[j] = rchset[++irch];
        }
        if (done) break;
        if (last < xadj[node]) break; // no storage at all: never so in a quotient graph
        if (irch >= *rchsze) {
            adjncy[last] = 0;
            break;
        }
        int link = adjncy[last];
        if (link < 0) {
            node = -link;
        } else {
            node = nbrhd[++inhd];
            adjncy[last] = -node;
        }
    }
    // Root takes the place of an absorbed supernode in the list of every
    // reachable node; one adjacent to root directly lists it already.
    for (irch = 1; irch <= *rchsze; irch++) {
        int v = rchset[irch];
        if (marker[v] < 0) continue;
        for (int j = xadj[v]; j < xadj[v + 1]; j++) {
            if (marker[adjncy[j]] >= 0) continue;
            adjncy[j] = *root;
            break;
        }
    }
}

void qmd_qmdmrg(const int xadj[], const int adjncy[], int deg[], int qsize[], int qlink[],
                int marker[], const int *deg0, const int *nhdsze, const int nbrhd[], int rchset[],
                int ovrlp[]) {
    if (*nhdsze <= 0) return;
    for (int inhd = 1; inhd <= *nhdsze; inhd++) marker[nbrhd[inhd]] = 0;
    for (int inhd = 1; inhd <= *nhdsze; inhd++) {
        int root = nbrhd[inhd];
        marker[root] = -1;
        int rchsze = 0, novrlp = 0, deg1 = 0;
        // The nodes of this supernode outside the set (its reachable set) and
        // those inside it (the overlap).
        walk_supernode(root, xadj, adjncy, [&](int node) {
            int mark = marker[node];
            if (mark == 0) {
                rchset[++rchsze] = node;
                deg1 += qsize[node];
                marker[node] = 1;
            } else if (mark == 1) {
                ovrlp[++novrlp] = node;
                marker[node] = 2;
            }
        });
        // An overlap node whose every neighbour is marked sees exactly the set
        // and this reachable set: all such nodes are indistinguishable and
        // become one supernode.
        int head = 0, mrgsze = 0;
        for (int iov = 1; iov <= novrlp; iov++) {
            int node = ovrlp[iov];
            bool mergeable = true;
            for (int j = xadj[node]; j < xadj[node + 1]; j++) {
                if (marker[adjncy[j]] == 0) {
                    mergeable = false;
                    break;
                }
            }
            if (!mergeable) {
                marker[node] = 1;
                continue;
            }
            mrgsze += qsize[node];
            marker[node] = -1;
            int lnode = node;
            while (qlink[lnode] > 0) lnode = qlink[lnode];
            qlink[lnode] = head;
            head = node;
        }
        if (head > 0) {
            qsize[head] = mrgsze;
            deg[head] = *deg0 + deg1 - 1;
            marker[head] = 2;
        }
        marker[root] = 0;
        for (int irch = 1; irch <= rchsze; irch++) marker[rchset[irch]] = 0;
    }
}

void qmd_qmdupd(const int xadj[], const int adjncy[], const int *nlist, const int list[], int deg[],
                int qsize[], int qlink[], int marker[], int rchset[], int nbrhd[]) {
    if (*nlist <= 0) return;
    // The eliminated supernodes adjacent to the list, and the size of the list.
    int deg0 = 0, nhdsze = 0;
    for (int il = 1; il <= *nlist; il++) {
        int node = list[il];
        deg0 += qsize[node];
        for (int j = xadj[node]; j < xadj[node + 1]; j++) {
            int nabor = adjncy[j];
            if (marker[nabor] != 0 || deg[nabor] >= 0) continue;
            marker[nabor] = -1;
            nbrhd[++nhdsze] = nabor;
        }
    }
    if (nhdsze > 0)
        qmd_qmdmrg(xadj, adjncy, deg, qsize, qlink, marker, &deg0, &nhdsze, nbrhd, rchset,
                   nbrhd + nhdsze);
    // The others: the list counts whole, the rest of the reachable set is found
    // with the list still marked.
    for (int il = 1; il <= *nlist; il++) {
        int node = list[il];
        int mark = marker[node];
        if (mark > 1 || mark < 0) continue;
        marker[node] = 2;
        int rchsze, nhd;
        qmd_qmdrch(&node, xadj, adjncy, deg, marker, &rchsze, rchset, &nhd, nbrhd);
        int deg1 = deg0;
        for (int irch = 1; irch <= rchsze; irch++) {
            int inode = rchset[irch];
            deg1 += qsize[inode];
            marker[inode] = 0;
        }
        deg[node] = deg1 - 1;
        for (int inhd = 1; inhd <= nhd; inhd++) marker[nbrhd[inhd]] = 0;
    }
}

void qmd_genqmd(const int *neqns, int xadj[], int adjncy[], int perm[], int invp[], int deg[],
                int marker[], int rchset[], int nbrhd[], int qsize[], int qlink[], int *nofsub) {
    int n = *neqns;
    int mindeg = n;
    *nofsub = 0;
    for (int node = 1; node <= n; node++) {
        perm[node] = invp[node] = node;
        marker[node] = 0;
        qsize[node] = 1;
        qlink[node] = 0;
        deg[node] = xadj[node + 1] - xadj[node];
        if (deg[node] < mindeg) mindeg = deg[node];
    }
    int num = 0, search = 1, thresh = mindeg;
    bool new_pass = true;
    while (num < n) {
        if (new_pass) {
            // A new threshold: the smallest degree seen since the last one.
            search = 1;
            thresh = mindeg;
            mindeg = n;
            new_pass = false;
        }
        if (search < num + 1) search = num + 1;
        int node = 0;
        for (int j = search; j <= n; j++) {
            int v = perm[j];
            if (marker[v] < 0) continue;
            if (deg[v] <= thresh) {
                node = v;
                search = j;
                break;
            }
            if (deg[v] < mindeg) mindeg = deg[v];
        }
        if (node == 0) {
            new_pass = true;
            continue;
        }
        // Eliminate node with every node indistinguishable from it.
        *nofsub += deg[node];
        marker[node] = 1;
        int rchsze, nhdsze;
        qmd_qmdrch(&node, xadj, adjncy, deg, marker, &rchsze, rchset, &nhdsze, nbrhd);
        for (int v = node; v > 0; v = qlink[v]) {
            num++;
            int np = invp[v], ip = perm[num];
            perm[np] = ip;
            invp[ip] = np;
            perm[num] = v;
            invp[v] = num;
            deg[v] = -1;
        }
        if (rchsze <= 0) continue;
        qmd_qmdupd(xadj, adjncy, &rchsze, rchset, deg, qsize, qlink, marker, rchset + rchsze,
                   nbrhd + nhdsze);
        marker[node] = 0;
        for (int irch = 1; irch <= rchsze; irch++) {
            int v = rchset[irch];
            if (marker[v] < 0) continue;
            marker[v] = 0;
            if (deg[v] < mindeg) mindeg = deg[v];
            if (deg[v] > thresh) continue;
            // Multiple elimination: go on at this lower degree first.
            mindeg = thresh;
            thresh = deg[v];
            search = invp[v];
        }
        if (nhdsze > 0) qmd_qmdqt(&node, xadj, adjncy, marker, &rchsze, rchset, nbrhd);
    }
}

} // extern "C"
