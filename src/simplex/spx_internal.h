// Helpers shared by the modules of the simplex workspace.

#ifndef OVIX_SRC_SIMPLEX_SPX_INTERNAL_H
#define OVIX_SRC_SIMPLEX_SPX_INTERNAL_H

#include <cfloat>
#include <cstdint>

#include "env/lib_internal.h"
#include "ovix/lpx.h"
#include "ovix/spx.h"

// An assertion whose quoted text is given apart, where the formatter would
// otherwise change the spelling of the expression.
#define spx_assert(expr, text) ((void)((expr) || (lib_insist(text, __FILE__, __LINE__), 0)))

namespace ovx::spx {

// Sense factor: +1 for minimization, -1 for maximization.
inline double sense(const SPX *spx) {
    return spx->dir == LPX_MIN ? +1.0 : -1.0;
}

// Sum of the violations by the basic solution of the given types and bounds
// that exceed tol relative to the bound.
double bbar_infeas(const SPX *spx, const int typx[], const double lb[], const double ub[],
                   double tol);

// c_k - N_k'*pi for variable k: the reduced cost computed from its column.
double reduced_cost(const SPX *spx, int k);

// N_k'*x for the column of variable k in (I | -A).
double column_dot(const SPX *spx, int k, const double x[]);

// The positions where a vector may be non-zero, in increasing order; the
// vector is zero everywhere else.
struct Pattern {
    int *ind; // [1+dim]
    int nnz;
};

// Patterns of the vectors of an iteration, copies of the statuses, types
// and bounds by position, and scratch, so that every step costs what the
// sparsity of its data allows.  A search keeps one for its whole run; the
// workspace routines called on their own make one for the call.
class Sparse {
  public:
    explicit Sparse(const SPX *spx);
    Sparse(const Sparse &) = delete;
    Sparse &operator=(const Sparse &) = delete;
    ~Sparse();

    // Patterns of rho, aq and ap, and of the first m entries of work.
    Pattern rho, aq, ap, w;
    // Non-basic positions of fixed variables (status LPX_NS) and basic
    // positions of free variables: the weights and reduced costs that the
    // updates set whatever the table holds.
    Pattern fixed, free;
    // The position whose weight the last update left below the floor, to be
    // replaced by the next update; 0 if none.
    int low_weight = 0;
    // Elements of the structural columns of the non-basic variables.
    long long nonbasic_nnz = 0;
    // Sum of squares of the primal weight update.
    double sigma = 0.0;
    // Candidates of primal pricing, when valid: every non-basic position
    // that was eligible at the last pricing or has changed since (the
    // pattern of ap and position q then) is listed and marked in listed.
    // Whoever recomputes the reduced costs clears cand_valid.
    Pattern cand;
    unsigned char *listed;
    bool cand_valid = false;
    // Status of xN[j] by non-basic position, and type and bounds of xB[i]
    // by basic position.
    int *tag_n;
    int *type_b;
    double *lb_b, *ub_b;
    // Sums by structural column (acc, zero between uses; the columns it
    // holds in cols), marks by column or row (zero between uses), and the
    // products of the weight update by non-basic position (prod).
    double *acc;
    int *cols;
    unsigned char *mark;
    double *prod;
    // Bits for ordering positions, all zero between uses.
    std::uint64_t *bits;
    // The positions that the first pass of a ratio test leaves for the
    // second: those that may still lie within its widened bound.
    int *near;

    // Takes the lists, copies and counts from the workspace.
    void refresh(const SPX *spx);
    // Keeps them after spx_change_basis has changed the basis or flipped a
    // bound.
    void note_basis_change(const SPX *spx);

  private:
    template <typename T>
    T *take(int len);
    void *owned_[24];
    int n_owned_ = 0;
};

// Products of x with the structural columns through the rows of A: for the
// rows i of pat, in increasing order, x[i]*a_ic is added to sp.acc[c].  The
// columns whose sums are non-zero are listed in sp.cols[1..count], possibly
// more than once, and the count is returned; -1 when they are too many to
// be worth listing.  The caller takes the sums out and clears them.
int row_products(const SPX *spx, const double x[], const Pattern &pat, Sparse &sp);

// Elements that a product through the rows of pat would visit, as many as
// rows of average length would have: a guide for choosing, nothing more.
long long rows_estimate(const SPX *spx, const Pattern &pat);

// The sums through the rows add into independent locations, while a sum
// over a column waits for each addition in turn: the products of the weight
// update are taken through the rows while they visit at most this many
// times the elements of the columns.
constexpr double kRowwiseShare = 2.0;
// One pass over the columns for the pivot row and the weight products is
// taken when the two passes through the rows would visit more than this
// many times its elements.
constexpr double kOnePassShare = 1.6;

// The forms of the workspace routines that work on patterns.  Each output
// vector must be zero outside its pattern on entry; on return the pattern
// lists its new non-zeros.
void eval_col(SPX *spx, int j, double col[], Pattern &pat, int save);
void eval_rho(SPX *spx, int i, double rho[], Pattern &pat);
void eval_row(SPX *spx, const double rho[], const Pattern &rho_pat, double row[], Pattern &row_pat,
              Sparse &sp);
void update_bbar(SPX *spx, double *obj, const Pattern &aq);
void update_pi(SPX *spx, const Pattern &rho);
void update_cbar(SPX *spx, int all, const Sparse &sp);
int prim_chuzc(SPX *spx, double tol, Sparse &sp);
int prim_chuzr(SPX *spx, double tol, const Sparse &sp);
void dual_chuzr(SPX *spx, double tol, const Sparse &sp);
int dual_chuzc(SPX *spx, double tol, const Sparse &sp);
// The weight updates leave the weights outside the patterns as they were,
// apart from those of sp.fixed (sp.free) and sp.low_weight.
void update_gvec(SPX *spx, Sparse &sp);
void update_dvec(SPX *spx, Sparse &sp);
// update_gvec in parts, so that a search can form the products with the
// pivot row: gvec_start counts the update against the reference space and
// forms w and sp.sigma, or resets the weights and returns false;
// gvec_products forms sp.prod for the pattern of ap; gvec_finish updates
// the weights.
bool gvec_start(SPX *spx, Sparse &sp);
void gvec_products(SPX *spx, Sparse &sp);
void gvec_finish(SPX *spx, Sparse &sp);
// update_cbar (all = 0) and gvec_finish in one pass over the pattern of ap.
void update_cbar_gvec(SPX *spx, Sparse &sp);
// The pivot row (of rho, into ap) and the products of the weight update
// (of the first m entries of work, into sp.prod, for every non-basic
// position) in one pass over the non-basic columns.
void eval_row_and_products(SPX *spx, Sparse &sp);
// Whether that pass visits less than the two products through the rows.
bool one_pass_pays(const SPX *spx, const Sparse &sp);

} // namespace ovx::spx

#endif
