package org.nalo.ovix;

/**
 * Result of {@link OvixSolver#checkKkt(int, Object)}: how well the stored basic solution
 * satisfies the optimality conditions of the LP.
 *
 * <p>For each condition the check reports the largest absolute and the largest relative
 * error, where each occurs (0 when nowhere) and a quality letter, stored as its character
 * code: {@code 'H'} (relative error at most 1e-9), {@code 'M'} (at most 1e-6), {@code 'L'} (at
 * most 1e-3) or {@code '?'} (larger). Variable numbers are 1..m for rows and m+1..m+n for
 * columns.
 *
 * <pre>{@code
 * OvixKkt kkt = new OvixKkt();
 * lp.checkKkt(0, kkt);
 * System.out.println("primal bounds: " + kkt.pb_ae_max + " on variable " + kkt.pb_ae_ind
 *                    + ", quality " + (char) kkt.pb_quality);
 * }</pre>
 */
public class OvixKkt {
    /** Makes a result to be filled by {@link OvixSolver#checkKkt(int, Object)}. */
    public OvixKkt() {}

    /** Primal equations x_R = A x_S: the largest absolute error. */
    public double pe_ae_max;
    /** Primal equations: the row of the largest absolute error. */
    public int pe_ae_row;
    /** Primal equations: the largest relative error. */
    public double pe_re_max;
    /** Primal equations: the row of the largest relative error. */
    public int pe_re_row;
    /** Primal equations: the quality letter of the largest relative error. */
    public int pe_quality;

    /** Bounds of the basic variables: the largest absolute violation. */
    public double pb_ae_max;
    /** Bounds of the basic variables: the variable of the largest absolute violation. */
    public int pb_ae_ind;
    /** Bounds of the basic variables: the largest relative violation. */
    public double pb_re_max;
    /** Bounds of the basic variables: the variable of the largest relative violation. */
    public int pb_re_ind;
    /** Bounds of the basic variables: the quality letter of the largest relative violation. */
    public int pb_quality;

    /** Dual equations: the largest absolute error. */
    public double de_ae_max;
    /** Dual equations: the column (1..n) of the largest absolute error. */
    public int de_ae_col;
    /** Dual equations: the largest relative error. */
    public double de_re_max;
    /** Dual equations: the column (1..n) of the largest relative error. */
    public int de_re_col;
    /** Dual equations: the quality letter of the largest relative error. */
    public int de_quality;

    /** Signs of the reduced costs of the non-basic variables: the largest absolute violation. */
    public double db_ae_max;
    /** Signs of the reduced costs: the variable of the largest absolute violation. */
    public int db_ae_ind;
    /** Signs of the reduced costs: the largest relative violation. */
    public double db_re_max;
    /** Signs of the reduced costs: the variable of the largest relative violation. */
    public int db_re_ind;
    /** Signs of the reduced costs: the quality letter of the largest relative violation. */
    public int db_quality;

    /** Complementary slackness, which is not measured: always 0. */
    public double cs_ae_max;
    /** Complementary slackness: always 0. */
    public int cs_ae_ind;
    /** Complementary slackness: always 0. */
    public double cs_re_max;
    /** Complementary slackness: always 0. */
    public int cs_re_ind;
    /** Complementary slackness: always {@code 'H'}. */
    public int cs_quality;
}
