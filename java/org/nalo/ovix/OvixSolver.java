package org.nalo.ovix;

/**
 * A linear or mixed-integer program held by the native ovix library, with the
 * routines that build, edit, solve and query it.
 *
 * <p>Each object stands for one problem object of the library, created empty on
 * the first native call. Rows are numbered 1..m and columns 1..n; arrays passed
 * to and from the methods are 1-based: entry 0 is not used, so an array for n
 * entries has length n + 1. Codes (types, statuses, kinds, classes, parameter
 * codes, return codes) are the constants of this class.
 *
 * <p>Misuse (a row number out of range, a call in the wrong state) is a fatal
 * error of the library: it ends the whole process with exit status 1, after
 * printing the message when prints are enabled. Solvers report expected
 * failures through their return codes.
 *
 * <p>The library keeps process-wide state and is single-threaded: do not call
 * methods of any OvixSolver object from two threads at the same time. Release
 * the native problem with {@link #close()} (or {@link #deleteProb()}) when done;
 * an object that becomes unreachable has its problem released later, on the
 * next native call of any object.
 *
 * <p>Reading a problem from a fixed MPS file, solving it by the simplex method and
 * printing the solution listing:
 *
 * <pre>{@code
 * OvixSolver lp = OvixSolver.readMps("transport.mps"); // null if it cannot be read
 * if (lp != null) {
 *     try (lp) {
 *         if (lp.simplex() == OvixSolver.LPX_E_OK && lp.getStatus() == OvixSolver.LPX_OPT)
 *             System.out.println("least cost: " + lp.getObjVal());
 *         lp.printSol("transport.sol"); // the listing, with the optimality check
 *     }
 * }
 * }</pre>
 *
 * <p>Building a MIP, maximize 5x + 4y subject to 6x + 4y &lt;= 24, x + 2y &lt;= 6, x and y
 * non-negative integers, solving its LP relaxation and then the MIP by branch and bound, and
 * reading the integer solution:
 *
 * <pre>{@code
 * try (OvixSolver mip = new OvixSolver()) {
 *     mip.setObjDir(OvixSolver.LPX_MAX);
 *     mip.addRows(2);
 *     mip.addCols(2);
 *     mip.setRowBnds(1, OvixSolver.LPX_UP, 0.0, 24.0);
 *     mip.setRowBnds(2, OvixSolver.LPX_UP, 0.0, 6.0);
 *     mip.loadMatrix(4, new int[] {0, 1, 1, 2, 2}, new int[] {0, 1, 2, 1, 2},
 *                    new double[] {0, 6, 4, 1, 2}); // entry 0 of each array is unused
 *     mip.setClss(OvixSolver.LPX_MIP);
 *     for (int j = 1; j <= 2; j++) {
 *         mip.setColBnds(j, OvixSolver.LPX_LO, 0.0, 0.0);
 *         mip.setColKind(j, OvixSolver.LPX_IV);
 *     }
 *     mip.setObjCoef(1, 5.0);
 *     mip.setObjCoef(2, 4.0);
 *     if (mip.simplex() == OvixSolver.LPX_E_OK && mip.integer() == OvixSolver.LPX_E_OK
 *         && mip.mipStatus() == OvixSolver.LPX_I_OPT) // z = 20 at x = 4, y = 0
 *         System.out.println("z = " + mip.mipObjVal() + " at x = " + mip.mipColVal(1)
 *                            + ", y = " + mip.mipColVal(2));
 * }
 * }</pre>
 *
 * <p>Translating a model with its data file (the output of the model's {@code display} and
 * {@code printf} statements on the standard output), solving it and printing each variable:
 *
 * <pre>{@code
 * OvixSolver model = OvixSolver.readModel("guards.mod", "guards.dat", null);
 * if (model != null) {
 *     try (model) {
 *         boolean mip = model.getClss() == OvixSolver.LPX_MIP; // integer variables
 *         boolean solved = model.simplex() == OvixSolver.LPX_E_OK
 *                          && (!mip || model.integer() == OvixSolver.LPX_E_OK);
 *         for (int j = 1; solved && j <= model.getNumCols(); j++)
 *             System.out.println(model.getColName(j) + " = "
 *                                + (mip ? model.mipColVal(j) : model.getColPrim(j)));
 *     }
 * }
 * }</pre>
 */
public class OvixSolver implements AutoCloseable {
    static {
        loadNative();
    }

    // Newer virtual machines flag native access as restricted.
    @SuppressWarnings("restricted")
    private static void loadNative() {
        System.loadLibrary("ovix");
    }

    /** Handle of this object's problem in the native library; 0 when there is none yet. */
    private int lp;

    /** Makes an object without a problem; the first native call creates an empty one. */
    public OvixSolver() {}

    // Problem class.
    /** Problem class: linear program. */
    public static final int LPX_LP = 100;
    /** Problem class: mixed-integer program. */
    public static final int LPX_MIP = 101;

    // Type of a row or column variable.
    /** Type of a row or column variable: free. */
    public static final int LPX_FR = 110;
    /** Type of a row or column variable: lower bound only. */
    public static final int LPX_LO = 111;
    /** Type of a row or column variable: upper bound only. */
    public static final int LPX_UP = 112;
    /** Type of a row or column variable: double-bounded. */
    public static final int LPX_DB = 113;
    /** Type of a row or column variable: fixed. */
    public static final int LPX_FX = 114;

    // Objective sense.
    /** Objective sense: minimization. */
    public static final int LPX_MIN = 120;
    /** Objective sense: maximization. */
    public static final int LPX_MAX = 121;

    // Status of the basis factorization.
    /** Status of the basis factorization: no valid factorization. */
    public static final int LPX_B_UNDEF = 130;
    /** Status of the basis factorization: basis and b_inv describe the current basis. */
    public static final int LPX_B_VALID = 131;

    // Primal status of the basic solution.
    /** Primal status of the basic solution: undefined. */
    public static final int LPX_P_UNDEF = 132;
    /** Primal status of the basic solution: feasible. */
    public static final int LPX_P_FEAS = 133;
    /** Primal status of the basic solution: infeasible. */
    public static final int LPX_P_INFEAS = 134;
    /** Primal status of the basic solution: no primal feasible solution exists. */
    public static final int LPX_P_NOFEAS = 135;

    // Dual status of the basic solution.
    /** Dual status of the basic solution: undefined. */
    public static final int LPX_D_UNDEF = 136;
    /** Dual status of the basic solution: feasible. */
    public static final int LPX_D_FEAS = 137;
    /** Dual status of the basic solution: infeasible. */
    public static final int LPX_D_INFEAS = 138;
    /** Dual status of the basic solution: no dual feasible solution exists. */
    public static final int LPX_D_NOFEAS = 139;

    // Status of a variable in the basis.
    /** Status of a variable in the basis: basic. */
    public static final int LPX_BS = 140;
    /** Status of a variable in the basis: non-basic on its lower bound. */
    public static final int LPX_NL = 141;
    /** Status of a variable in the basis: non-basic on its upper bound. */
    public static final int LPX_NU = 142;
    /** Status of a variable in the basis: non-basic free (value 0). */
    public static final int LPX_NF = 143;
    /** Status of a variable in the basis: non-basic fixed. */
    public static final int LPX_NS = 144;

    // Status of the interior-point solution.
    /** Status of the interior-point solution: undefined. */
    public static final int LPX_T_UNDEF = 150;
    /** Status of the interior-point solution: optimal. */
    public static final int LPX_T_OPT = 151;

    // Kind of a column.
    /** Kind of a column: continuous. */
    public static final int LPX_CV = 160;
    /** Kind of a column: integer. */
    public static final int LPX_IV = 161;

    // Status of the integer solution.
    /** Status of the integer solution: undefined. */
    public static final int LPX_I_UNDEF = 170;
    /** Status of the integer solution: optimal. */
    public static final int LPX_I_OPT = 171;
    /** Status of the integer solution: found, not proven optimal. */
    public static final int LPX_I_FEAS = 172;
    /** Status of the integer solution: no integer feasible solution exists. */
    public static final int LPX_I_NOFEAS = 173;

    // Generic status of the basic solution (lpx_get_status).
    /** Generic status of the basic solution (lpx_get_status): optimal. */
    public static final int LPX_OPT = 180;
    /** Generic status of the basic solution (lpx_get_status): feasible. */
    public static final int LPX_FEAS = 181;
    /** Generic status of the basic solution (lpx_get_status): infeasible. */
    public static final int LPX_INFEAS = 182;
    /** Generic status of the basic solution (lpx_get_status): no feasible solution. */
    public static final int LPX_NOFEAS = 183;
    /** Generic status of the basic solution (lpx_get_status): unbounded. */
    public static final int LPX_UNBND = 184;
    /** Generic status of the basic solution (lpx_get_status): undefined. */
    public static final int LPX_UNDEF = 185;

    // Return codes of the solvers.
    /** Return codes of the solvers: success. */
    public static final int LPX_E_OK = 200;
    /** Return codes of the solvers: the problem has no rows or no columns. */
    public static final int LPX_E_EMPTY = 201;
    /** Return codes of the solvers: the basis is invalid. */
    public static final int LPX_E_BADB = 202;
    /** Return codes of the solvers: the starting basic solution is infeasible. */
    public static final int LPX_E_INFEAS = 203;
    /** Return codes of the solvers: the solver cannot start. */
    public static final int LPX_E_FAULT = 204;
    /** Return codes of the solvers: the objective fell to its lower limit. */
    public static final int LPX_E_OBJLL = 205;
    /** Return codes of the solvers: the objective rose to its upper limit. */
    public static final int LPX_E_OBJUL = 206;
    /** Return codes of the solvers: iteration limit reached. */
    public static final int LPX_E_ITLIM = 207;
    /** Return codes of the solvers: time limit reached. */
    public static final int LPX_E_TMLIM = 208;
    /** Return codes of the solvers: no feasible solution exists. */
    public static final int LPX_E_NOFEAS = 209;
    /** Return codes of the solvers: numerical instability. */
    public static final int LPX_E_INSTAB = 210;
    /** Return codes of the solvers: the basis matrix is singular or ill-conditioned. */
    public static final int LPX_E_SING = 211;
    /** Return codes of the solvers: the interior-point method does not converge. */
    public static final int LPX_E_NOCONV = 212;
    /** Return codes of the solvers: the presolver found no primal feasible solution. */
    public static final int LPX_E_NOPFS = 213;
    /** Return codes of the solvers: the presolver found no dual feasible solution. */
    public static final int LPX_E_NODFS = 214;

    // Codes of the control parameters, with their kind, default and accepted values.
    /** Control parameter MSGLEV: int 3, 0..3: message level (0 none, 1 errors, 2 normal, 3 full). */
    public static final int LPX_K_MSGLEV = 300;
    /** Control parameter SCALE: int 1, 0..3: scaling (0 none, 1 equilibration, 2 geometric mean, 3 geometric mean then equilibration). */
    public static final int LPX_K_SCALE = 301;
    /** Control parameter DUAL: int 0, 0..1: the simplex driver may use the dual simplex. */
    public static final int LPX_K_DUAL = 302;
    /** Control parameter PRICE: int 1, 0..1: pricing option of the simplex method. */
    public static final int LPX_K_PRICE = 303;
    /** Control parameter RELAX: real 0.07, 0..1: relaxation of the ratio test. */
    public static final int LPX_K_RELAX = 304;
    /** Control parameter TOLBND: real 1e-07, DBL_EPSILON..0.001: primal feasibility tolerance. */
    public static final int LPX_K_TOLBND = 305;
    /** Control parameter TOLDJ: real 1e-07, DBL_EPSILON..0.001: dual feasibility tolerance. */
    public static final int LPX_K_TOLDJ = 306;
    /** Control parameter TOLPIV: real 1e-09, DBL_EPSILON..0.001: pivot tolerance. */
    public static final int LPX_K_TOLPIV = 307;
    /** Control parameter ROUND: int 0, 0..1: value queries return magnitudes below 1e-09 as 0. */
    public static final int LPX_K_ROUND = 308;
    /** Control parameter OBJLL: real -DBL_MAX, any: lower limit of the objective (dual simplex). */
    public static final int LPX_K_OBJLL = 309;
    /** Control parameter OBJUL: real +DBL_MAX, any: upper limit of the objective (dual simplex). */
    public static final int LPX_K_OBJUL = 310;
    /** Control parameter ITLIM: int -1, any: simplex iteration limit; negative means none. */
    public static final int LPX_K_ITLIM = 311;
    /** Control parameter ITCNT: int 0, any: simplex iteration count. */
    public static final int LPX_K_ITCNT = 312;
    /** Control parameter TMLIM: real -1.0, any: time limit in seconds; negative means none. */
    public static final int LPX_K_TMLIM = 313;
    /** Control parameter OUTFRQ: int 200, &gt;= 1: iterations between progress lines. */
    public static final int LPX_K_OUTFRQ = 314;
    /** Control parameter OUTDLY: real 0.0, any: seconds before progress lines start. */
    public static final int LPX_K_OUTDLY = 315;
    /** Control parameter BRANCH: int 2, 0..3: branching heuristic of the MIP solver. */
    public static final int LPX_K_BRANCH = 316;
    /** Control parameter BTRACK: int 2, 0..3: backtracking heuristic of the MIP solver. */
    public static final int LPX_K_BTRACK = 317;
    /** Control parameter TOLINT: real 1e-05, DBL_EPSILON..0.001: integrality tolerance. */
    public static final int LPX_K_TOLINT = 318;
    /** Control parameter TOLOBJ: real 1e-07, DBL_EPSILON..0.001: objective tolerance (MIP). */
    public static final int LPX_K_TOLOBJ = 319;
    /** Control parameter MPSINFO: int 1, 0..1: MPS and basis writers write the comment header. */
    public static final int LPX_K_MPSINFO = 320;
    /** Control parameter MPSOBJ: int 2, 0..2: how the MPS writer writes the objective row. */
    public static final int LPX_K_MPSOBJ = 321;
    /** Control parameter MPSORIG: int 0, 0..1: MPS and basis writers use the object's names. */
    public static final int LPX_K_MPSORIG = 322;
    /** Control parameter MPSWIDE: int 1, 0..1: MPS writer uses all fields of a data line. */
    public static final int LPX_K_MPSWIDE = 323;
    /** Control parameter MPSFREE: int 0, 0..1: fixed MPS writer omits optional name fields. */
    public static final int LPX_K_MPSFREE = 324;
    /** Control parameter MPSSKIP: int 0, 0..1: MPS writer skips empty columns. */
    public static final int LPX_K_MPSSKIP = 325;
    /** Control parameter LPTORIG: int 0, 0..1: stored and returned only. */
    public static final int LPX_K_LPTORIG = 326;
    /** Control parameter PRESOL: int 0, 0..1: the simplex driver uses the LP presolver. */
    public static final int LPX_K_PRESOL = 327;


    // Messages

    /**
     * Switches the library's messages on or off. On (the state before the first call):
     * messages go to the standard output and a fatal error prints its message before the
     * process ends. Off: every message is suppressed and a fatal error ends the process
     * silently.
     *
     * @param on whether messages are printed
     */
    public native void enablePrints(boolean on);

    /**
     * Receives a message of the library when a message hook forwards it to Java. This class
     * prints it on the standard output; subclasses may override it.
     *
     * @param msg the message, without a trailing newline
     */
    public void printHook(String msg) {
        System.out.println(msg);
    }

    /**
     * Receives the message of a fatal error when a fault hook forwards it to Java, just
     * before the process ends. This class prints it on the standard error stream.
     *
     * @param msg the message, without a trailing newline
     */
    public void faultHook(String msg) {
        System.err.println(msg);
    }

    // Lifetime

    /** Deletes this object's problem; the next native call starts a new empty one. */
    public native void deleteProb();

    /**
     * Releases the problem of an object that the garbage collector reclaims. The release
     * itself happens on the next native call of any object, in the thread that makes it.
     */
    @Override
    @SuppressWarnings({"deprecation", "removal"})
    protected native void finalize();

    /** Deletes this object's problem, like {@link #deleteProb()}. */
    @Override
    public void close() {
        deleteProb();
    }

    // Rows and columns

    /**
     * Appends rows.
     *
     * @param nrs number of rows to add, at least 1
     * @return the number of the first new row
     */
    public native int addRows(int nrs);

    /**
     * Appends columns.
     *
     * @param ncs number of columns to add, at least 1
     * @return the number of the first new column
     */
    public native int addCols(int ncs);

    /**
     * Deletes rows and renumbers the others.
     *
     * @param nrs number of rows to delete
     * @param num row numbers in num[1..nrs]
     */
    public native void delRows(int nrs, int[] num);

    /**
     * Deletes columns and renumbers the others.
     *
     * @param ncs number of columns to delete
     * @param num column numbers in num[1..ncs]
     */
    public native void delCols(int ncs, int[] num);

    // Names

    /**
     * Sets the problem name.
     *
     * @param name the name, 1 to 255 characters; empty (or null) removes it
     */
    public native void setProbName(String name);

    /**
     * Returns the problem name.
     *
     * @return the name, or null if there is none
     */
    public native String getProbName();

    /**
     * Sets the objective name.
     *
     * @param name the name, 1 to 255 characters; empty (or null) removes it
     */
    public native void setObjName(String name);

    /**
     * Returns the objective name.
     *
     * @return the name, or null if there is none
     */
    public native String getObjName();

    /**
     * Sets a row name.
     *
     * @param i row number
     * @param name the name, 1 to 255 characters; empty (or null) removes it
     */
    public native void setRowName(int i, String name);

    /**
     * Returns a row name.
     *
     * @param i row number
     * @return the name, or null if there is none
     */
    public native String getRowName(int i);

    /**
     * Sets a column name.
     *
     * @param j column number
     * @param name the name, 1 to 255 characters; empty (or null) removes it
     */
    public native void setColName(int j, String name);

    /**
     * Returns a column name.
     *
     * @param j column number
     * @return the name, or null if there is none
     */
    public native String getColName(int j);

    // Class, objective, bounds, kinds

    /**
     * Sets the problem class.
     *
     * @param klass {@link #LPX_LP} or {@link #LPX_MIP}
     */
    public native void setClss(int klass);

    /**
     * Returns the problem class.
     *
     * @return {@link #LPX_LP} or {@link #LPX_MIP}
     */
    public native int getClss();

    /**
     * Sets the objective sense.
     *
     * @param dir {@link #LPX_MIN} or {@link #LPX_MAX}
     */
    public native void setObjDir(int dir);

    /**
     * Returns the objective sense.
     *
     * @return {@link #LPX_MIN} or {@link #LPX_MAX}
     */
    public native int getObjDir();

    /**
     * Sets an objective coefficient.
     *
     * @param j column number, or 0 for the constant term
     * @param coef the coefficient
     */
    public native void setObjCoef(int j, double coef);

    /**
     * Returns an objective coefficient.
     *
     * @param j column number, or 0 for the constant term
     * @return the coefficient
     */
    public native double getObjCoef(int j);

    /**
     * Sets the type and bounds of a row.
     *
     * @param i row number
     * @param type {@link #LPX_FR}, {@link #LPX_LO}, {@link #LPX_UP}, {@link #LPX_DB} or
     *     {@link #LPX_FX}
     * @param lb lower bound (ignored where the type has none)
     * @param ub upper bound (ignored where the type has none, and for a fixed row)
     */
    public native void setRowBnds(int i, int type, double lb, double ub);

    /**
     * Sets the type and bounds of a column.
     *
     * @param j column number
     * @param type {@link #LPX_FR}, {@link #LPX_LO}, {@link #LPX_UP}, {@link #LPX_DB} or
     *     {@link #LPX_FX}
     * @param lb lower bound (ignored where the type has none)
     * @param ub upper bound (ignored where the type has none, and for a fixed column)
     */
    public native void setColBnds(int j, int type, double lb, double ub);

    /**
     * Returns the type of a row.
     *
     * @param i row number
     * @return the type code
     */
    public native int getRowType(int i);

    /**
     * Returns the type of a column.
     *
     * @param j column number
     * @return the type code
     */
    public native int getColType(int j);

    /**
     * Returns the lower bound of a row.
     *
     * @param i row number
     * @return the bound, 0 where the type has none
     */
    public native double getRowLb(int i);

    /**
     * Returns the upper bound of a row.
     *
     * @param i row number
     * @return the bound, 0 where the type has none
     */
    public native double getRowUb(int i);

    /**
     * Returns the lower bound of a column.
     *
     * @param j column number
     * @return the bound, 0 where the type has none
     */
    public native double getColLb(int j);

    /**
     * Returns the upper bound of a column.
     *
     * @param j column number
     * @return the bound, 0 where the type has none
     */
    public native double getColUb(int j);

    /**
     * Sets the kind of a column of a MIP problem.
     *
     * @param j column number
     * @param kind {@link #LPX_CV} or {@link #LPX_IV}
     */
    public native void setColKind(int j, int kind);

    /**
     * Returns the kind of a column of a MIP problem.
     *
     * @param j column number
     * @return {@link #LPX_CV} or {@link #LPX_IV}
     */
    public native int getColKind(int j);

    // Sizes

    /**
     * Returns the number of rows.
     *
     * @return m
     */
    public native int getNumRows();

    /**
     * Returns the number of columns.
     *
     * @return n
     */
    public native int getNumCols();

    /**
     * Returns the number of constraint coefficients.
     *
     * @return the number of non-zeros
     */
    public native int getNumNz();

    /**
     * Returns the number of integer columns of a MIP problem.
     *
     * @return the count
     */
    public native int getNumInt();

    /**
     * Returns the number of binary columns (integer, bounds [0, 1]) of a MIP problem.
     *
     * @return the count
     */
    public native int getNumBin();

    // Constraint matrix

    /**
     * Replaces the whole constraint matrix by ne triplets.
     *
     * @param ne number of elements
     * @param ia row numbers in ia[1..ne]
     * @param ja column numbers in ja[1..ne]
     * @param ar values in ar[1..ne], none zero
     */
    public native void loadMatrix(int ne, int[] ia, int[] ja, double[] ar);

    /**
     * Replaces a row of the constraint matrix.
     *
     * @param i row number
     * @param len number of elements
     * @param ind column numbers in ind[1..len]
     * @param val values in val[1..len]
     */
    public native void setMatRow(int i, int len, int[] ind, double[] val);

    /**
     * Replaces a column of the constraint matrix.
     *
     * @param j column number
     * @param len number of elements
     * @param ind row numbers in ind[1..len]
     * @param val values in val[1..len]
     */
    public native void setMatCol(int j, int len, int[] ind, double[] val);

    /**
     * Reads a row of the constraint matrix.
     *
     * @param i row number
     * @param ind receives the column numbers in ind[1..len] (or null)
     * @param val receives the values in val[1..len] (or null)
     * @return len, the number of elements
     */
    public native int getMatRow(int i, int[] ind, double[] val);

    /**
     * Reads a column of the constraint matrix.
     *
     * @param j column number
     * @param ind receives the row numbers in ind[1..len] (or null)
     * @param val receives the values in val[1..len] (or null)
     * @return len, the number of elements
     */
    public native int getMatCol(int j, int[] ind, double[] val);

    // Basis statuses and the basic solution

    /**
     * Sets the basis status of a row.
     *
     * @param i row number
     * @param stat {@link #LPX_BS}, {@link #LPX_NL}, {@link #LPX_NU}, {@link #LPX_NF} or
     *     {@link #LPX_NS}
     */
    public native void setRowStat(int i, int stat);

    /**
     * Sets the basis status of a column.
     *
     * @param j column number
     * @param stat {@link #LPX_BS}, {@link #LPX_NL}, {@link #LPX_NU}, {@link #LPX_NF} or
     *     {@link #LPX_NS}
     */
    public native void setColStat(int j, int stat);

    /**
     * Returns the basis status of a row.
     *
     * @param i row number
     * @return the status code
     */
    public native int getRowStat(int i);

    /**
     * Returns the basis status of a column.
     *
     * @param j column number
     * @return the status code
     */
    public native int getColStat(int j);

    /**
     * Returns the primal value of a row in the basic solution.
     *
     * @param i row number
     * @return the value
     */
    public native double getRowPrim(int i);

    /**
     * Returns the dual value of a row in the basic solution.
     *
     * @param i row number
     * @return the value
     */
    public native double getRowDual(int i);

    /**
     * Returns the primal value of a column in the basic solution.
     *
     * @param j column number
     * @return the value
     */
    public native double getColPrim(int j);

    /**
     * Returns the dual value (reduced cost) of a column in the basic solution.
     *
     * @param j column number
     * @return the value
     */
    public native double getColDual(int j);

    /**
     * Returns the objective value of the basic solution.
     *
     * @return the value
     */
    public native double getObjVal();

    /**
     * Returns the primal status of the basic solution.
     *
     * @return {@link #LPX_P_UNDEF}, {@link #LPX_P_FEAS}, {@link #LPX_P_INFEAS} or {@link
     *     #LPX_P_NOFEAS}
     */
    public native int getPrimStat();

    /**
     * Returns the dual status of the basic solution.
     *
     * @return {@link #LPX_D_UNDEF}, {@link #LPX_D_FEAS}, {@link #LPX_D_INFEAS} or {@link
     *     #LPX_D_NOFEAS}
     */
    public native int getDualStat();

    /**
     * Returns the generic status of the basic solution.
     *
     * @return {@link #LPX_OPT}, {@link #LPX_FEAS}, {@link #LPX_INFEAS}, {@link #LPX_NOFEAS},
     *     {@link #LPX_UNBND} or {@link #LPX_UNDEF}
     */
    public native int getStatus();

    /**
     * Returns the variable that causes primal unboundedness.
     *
     * @return its number k (rows 1..m, columns m+1..m+n), or 0
     */
    public native int getRayInfo();

    // Control parameters

    /**
     * Sets an integer control parameter.
     *
     * @param parm parameter code, one of the {@code LPX_K_} constants
     * @param val the value
     */
    public native void setIntParm(int parm, int val);

    /**
     * Returns an integer control parameter.
     *
     * @param parm parameter code
     * @return the value
     */
    public native int getIntParm(int parm);

    /**
     * Sets a real control parameter.
     *
     * @param parm parameter code, one of the {@code LPX_K_} constants
     * @param val the value
     */
    public native void setRealParm(int parm, double val);

    /**
     * Returns a real control parameter.
     *
     * @param parm parameter code
     * @return the value
     */
    public native double getRealParm(int parm);

    /** Resets every control parameter to its default. */
    public native void resetParms();

    // Scaling, initial bases, simplex method

    /** Computes scale factors for the constraint matrix (parameter {@link #LPX_K_SCALE}). */
    public native void scaleProb();

    /** Resets every scale factor to 1. */
    public native void unscaleProb();

    /** Makes the standard basis: every row basic, every column non-basic. */
    public native void stdBasis();

    /** Makes an advanced initial basis from a triangular part of the constraint matrix. */
    public native void advBasis();

    /**
     * Factorizes the current basis and computes its basic solution.
     *
     * @return a return code ({@link #LPX_E_OK}, {@link #LPX_E_EMPTY}, {@link #LPX_E_SING})
     */
    public native int warmUp();

    /**
     * Solves the problem by the simplex method.
     *
     * @return a return code ({@link #LPX_E_OK} or another {@code LPX_E_} constant)
     */
    public native int simplex();

    // Problem and basis files, listings

    /**
     * Writes the problem to a file in fixed MPS format (parameters {@link #LPX_K_MPSINFO} to
     * {@link #LPX_K_MPSSKIP}). A problem without rows or columns, or with a number that does
     * not fit the 12 characters of an MPS field (a negative one below 1e-99 in magnitude), is
     * a fatal error.
     *
     * @param fname the file name, not null
     * @return true on success, false when the file cannot be created or written
     */
    public native boolean writeMps(String fname);

    /**
     * Writes the problem to a file in free MPS format, under the same conditions as
     * {@link #writeMps(String)}.
     *
     * @param fname the file name, not null
     * @return true on success, false when the file cannot be created or written
     */
    public native boolean writeFreemps(String fname);

    /**
     * Writes the problem to a file in CPLEX LP format. A problem without rows or columns is a
     * fatal error.
     *
     * @param fname the file name, not null
     * @return true on success, false when the file cannot be created or written
     */
    public native boolean writeCpxlp(String fname);

    /**
     * Writes the row and column statuses to a basis file (fixed MPS cards). A problem without
     * rows or columns is a fatal error.
     *
     * @param fname the file name, not null
     * @return true on success, false when the file cannot be created or written
     */
    public native boolean writeBas(String fname);

    /**
     * Reads a basis file into the statuses of this problem, whose rows and columns bear the
     * names the file uses: the standard basis first, then the statuses of the file.
     *
     * @param fname the file name, not null
     * @return true on success, false when the file cannot be read or is invalid (the
     *     statuses set up to the faulty card are kept)
     */
    public native boolean readBas(String fname);

    /**
     * Writes a listing of the problem data.
     *
     * @param fname the file name, not null
     * @return true on success, false when the file cannot be created or written
     */
    public native boolean printProb(String fname);

    /**
     * Writes a listing of the basic solution with a check of the optimality conditions.
     *
     * @param fname the file name, not null
     * @return true on success, false when the file cannot be created or written
     */
    public native boolean printSol(String fname);

    /**
     * Writes a listing of the interior-point solution.
     *
     * @param fname the file name, not null
     * @return true on success, false when the file cannot be created or written
     */
    public native boolean printIps(String fname);

    /**
     * Writes a listing of the integer solution of a MIP problem.
     *
     * @param fname the file name, not null
     * @return true on success, false when the file cannot be created or written
     */
    public native boolean printMip(String fname);

    /**
     * Writes the ranges within which each objective coefficient and each bound may change
     * while the optimal basis stays optimal. The basis is factorized first if needed.
     *
     * @param fname the file name, not null
     * @return true on success, false when no basis is available or the file cannot be
     *     created or written
     */
    public native boolean printSensBnds(String fname);

    // Reading new problems. A static method cannot tell which class named it, so each
    // reader also comes in a form that takes the class of the object to make; a subclass
    // offers its own reader through it:
    //     public static Sub readMps(String fname) { return readMps(fname, Sub.class); }
    // The natives without a class argument make an OvixSolver, the class that declares them.

    /**
     * Reads a problem from a file in fixed MPS format. The new object is an OvixSolver, also
     * when a subclass names the method; {@link #readMps(String, Class)} makes one of a
     * subclass.
     *
     * @param fname the file name, not null
     * @return a new object holding the problem, or null when the file cannot be read (the
     *     library has printed why)
     */
    public static native OvixSolver readMps(String fname);

    /**
     * Reads a problem from a file in fixed MPS format into a new object of the given class,
     * made by its constructor without arguments. Should the constructor call native methods,
     * the problem they create is replaced by the one read.
     *
     * @param <T> the class of the new object
     * @param fname the file name, not null
     * @param cls the class of the new object: OvixSolver or a subclass
     * @return the new object, or null when the file cannot be read; an exception thrown by
     *     the constructor, or its absence, reaches the caller
     */
    public static <T extends OvixSolver> T readMps(String fname, Class<T> cls) {
        return cls.cast(readMpsAs(cls.asSubclass(OvixSolver.class), fname));
    }

    private static native OvixSolver readMpsAs(Class<? extends OvixSolver> cls, String fname);

    /**
     * Reads a problem from a file in free MPS format.
     *
     * @param fname the file name, not null
     * @return a new object holding the problem, or null when the file cannot be read
     */
    public static native OvixSolver readFreemps(String fname);

    /**
     * Reads a problem from a file in free MPS format into a new object of the given class.
     *
     * @param <T> the class of the new object
     * @param fname the file name, not null
     * @param cls the class of the new object: OvixSolver or a subclass
     * @return the new object, or null when the file cannot be read
     * @see #readMps(String, Class)
     */
    public static <T extends OvixSolver> T readFreemps(String fname, Class<T> cls) {
        return cls.cast(readFreempsAs(cls.asSubclass(OvixSolver.class), fname));
    }

    private static native OvixSolver readFreempsAs(Class<? extends OvixSolver> cls, String fname);

    /**
     * Reads a problem from a file in CPLEX LP format.
     *
     * @param fname the file name, not null
     * @return a new object holding the problem, or null when the file cannot be read
     */
    public static native OvixSolver readCpxlp(String fname);

    /**
     * Reads a problem from a file in CPLEX LP format into a new object of the given class.
     *
     * @param <T> the class of the new object
     * @param fname the file name, not null
     * @param cls the class of the new object: OvixSolver or a subclass
     * @return the new object, or null when the file cannot be read
     * @see #readMps(String, Class)
     */
    public static <T extends OvixSolver> T readCpxlp(String fname, Class<T> cls) {
        return cls.cast(readCpxlpAs(cls.asSubclass(OvixSolver.class), fname));
    }

    private static native OvixSolver readCpxlpAs(Class<? extends OvixSolver> cls, String fname);

    /**
     * Translates a model written in the modeling language, with its data, into a new problem:
     * the rows of its constraints and objectives, the columns of its variables (integer and
     * binary variables make the problem a MIP), and as objective the first objective of the
     * model. The statements before the model's {@code solve} statement are executed; those
     * after it are not.
     *
     * @param model the model file, not null: a fatal error of the library otherwise
     * @param data a data file, or null when the data section (if any) is in the model file; a
     *     data section in the model file is ignored, with a warning, when this is given
     * @param output the file that receives the output of the model's {@code display} and
     *     {@code printf} statements, or null for the library's messages (the standard output
     *     unless prints are off)
     * @return a new object holding the problem, or null when a file cannot be read or the
     *     translation fails (the translator has printed why)
     */
    public static native OvixSolver readModel(String model, String data, String output);

    /**
     * Translates a model with its data into a new object of the given class.
     *
     * @param <T> the class of the new object
     * @param model the model file, not null
     * @param data a data file, or null
     * @param output the file for the model's output, or null
     * @param cls the class of the new object: OvixSolver or a subclass
     * @return the new object, or null when the translation fails
     * @see #readModel(String, String, String)
     * @see #readMps(String, Class)
     */
    public static <T extends OvixSolver> T readModel(String model, String data, String output,
                                                     Class<T> cls) {
        return cls.cast(readModelAs(cls.asSubclass(OvixSolver.class), model, data, output));
    }

    private static native OvixSolver readModelAs(Class<? extends OvixSolver> cls, String model,
                                                 String data, String output);

    // Interior-point method

    /**
     * Solves the LP (of a MIP, its relaxation) by the primal-dual interior-point method, with
     * the current scale factors, and stores the interior-point solution; no basis is made,
     * and the basic solution is left as it was.
     *
     * @return {@link #LPX_E_OK} when optimal (status {@link #LPX_T_OPT});
     *     {@link #LPX_E_FAULT} when the problem has no rows or no columns (nothing is stored);
     *     {@link #LPX_E_NOFEAS} (no feasible primal or dual solution), {@link #LPX_E_NOCONV},
     *     {@link #LPX_E_ITLIM} or {@link #LPX_E_INSTAB}, with the best point found stored
     *     under status {@link #LPX_T_UNDEF}
     */
    public native int interior();

    /**
     * Returns the status of the interior-point solution.
     *
     * @return {@link #LPX_T_UNDEF} or {@link #LPX_T_OPT}
     */
    public native int iptStatus();

    /**
     * Returns the objective value of the interior-point solution.
     *
     * @return the value
     */
    public native double iptObjVal();

    /**
     * Returns the primal value of a row in the interior-point solution.
     *
     * @param i row number
     * @return the value
     */
    public native double iptRowPrim(int i);

    /**
     * Returns the dual value of a row in the interior-point solution.
     *
     * @param i row number
     * @return the value
     */
    public native double iptRowDual(int i);

    /**
     * Returns the primal value of a column in the interior-point solution.
     *
     * @param j column number
     * @return the value
     */
    public native double iptColPrim(int j);

    /**
     * Returns the dual value (reduced cost) of a column in the interior-point solution.
     *
     * @param j column number
     * @return the value
     */
    public native double iptColDual(int j);

    // Branch and bound, integer solution (MIP problems only)

    /**
     * Solves a MIP problem by branch and bound, starting from the optimal solution of its LP
     * relaxation that {@link #simplex()} found, and stores the best integer solution (parameters
     * {@link #LPX_K_BRANCH}, {@link #LPX_K_BTRACK}, {@link #LPX_K_TOLINT},
     * {@link #LPX_K_TOLOBJ}, the iteration and time limits). The basic solution is that of the
     * relaxation afterwards as well.
     *
     * @return {@link #LPX_E_OK} when the search is complete: {@link #mipStatus()} then tells
     *     whether it found an optimum ({@link #LPX_I_OPT}) or that there is no integer solution
     *     ({@link #LPX_I_NOFEAS}); {@link #LPX_E_FAULT} when the problem is not of class
     *     {@link #LPX_MIP}, its relaxation is not solved to optimality, or an integer column
     *     has a bound that is not integral (the library prints which); {@link #LPX_E_ITLIM}
     *     or {@link #LPX_E_TMLIM} when a limit ended the search, the best solution so far
     *     kept ({@link #LPX_I_FEAS}, or {@link #LPX_I_UNDEF} when none was found);
     *     {@link #LPX_E_SING} when the LP of a subproblem could not be solved
     */
    public native int integer();

    /**
     * Returns the status of the integer solution of a MIP problem.
     *
     * @return {@link #LPX_I_UNDEF}, {@link #LPX_I_OPT}, {@link #LPX_I_FEAS} or {@link
     *     #LPX_I_NOFEAS}
     */
    public native int mipStatus();

    /**
     * Returns the objective value of the integer solution of a MIP problem.
     *
     * @return the value
     */
    public native double mipObjVal();

    /**
     * Returns the value of a row in the integer solution of a MIP problem.
     *
     * @param i row number
     * @return the value
     */
    public native double mipRowVal(int i);

    /**
     * Returns the value of a column in the integer solution of a MIP problem.
     *
     * @param j column number
     * @return the value
     */
    public native double mipColVal(int j);

    // Basis analysis: variables are numbered 1..m for rows and m+1..m+n for columns; each
    // method needs a valid basis factorization (after simplex or warmUp).

    /**
     * Computes the row of the simplex table of a basic variable: x_k as a combination of the
     * non-basic variables. Variables are numbered 1..m for rows and m+1..m+n for columns; this
     * method and the five after it need a valid basis factorization (after {@link #simplex()}
     * or {@link #warmUp()}), and end the process without one.
     *
     * @param k the basic variable
     * @param ind receives the non-basic variables in ind[1..len]; length at least n + 1
     * @param val receives their coefficients in val[1..len]; length at least n + 1
     * @return len
     */
    public native int evalTabRow(int k, int[] ind, double[] val);

    /**
     * Computes the column of the simplex table of a non-basic variable: the rate at which
     * each basic variable changes when x_k increases.
     *
     * @param k the non-basic variable
     * @param ind receives the basic variables in ind[1..len], in basis order; length at least
     *     m + 1
     * @param val receives their rates in val[1..len]; length at least m + 1
     * @return len
     */
    public native int evalTabCol(int k, int[] ind, double[] val);

    /**
     * Expresses a linear form in the column variables through the non-basic variables, in
     * place.
     *
     * @param len number of terms on entry
     * @param ind column numbers (1..n) on entry, non-basic variables on exit; length at least
     *     max(len, n) + 1
     * @param val coefficients on entry and exit, none zero on entry; length at least
     *     max(len, n) + 1
     * @return the number of terms on exit
     */
    public native int transformRow(int len, int[] ind, double[] val);

    /**
     * Multiplies a column given by its rows by the inverse of the basis matrix, in place: the
     * column of the simplex table that a new column with these elements would have.
     *
     * @param len number of elements on entry
     * @param ind row numbers (1..m) on entry, basic variables in basis order on exit; length at
     *     least max(len, m) + 1
     * @param val values on entry and exit, none zero on entry; length at least max(len, m) + 1
     * @return the number of elements on exit
     */
    public native int transformCol(int len, int[] ind, double[] val);

    /**
     * Primal ratio test on a column of the simplex table: the basic variable that reaches a
     * bound first when the non-basic variable of the column moves. The basic solution must be
     * primal feasible.
     *
     * @param len number of entries
     * @param ind basic variables in ind[1..len]
     * @param val their rates in val[1..len]
     * @param how +1 when the non-basic variable increases, -1 when it decreases
     * @param tol relative pivot tolerance, 0 &lt; tol &lt; 1
     * @return the basic variable, or 0 when the change is unlimited
     */
    public native int primRatioTest(int len, int[] ind, double[] val, int how, double tol);

    /**
     * Dual ratio test on a row of the simplex table: the non-basic variable whose reduced cost
     * reaches zero first when the basic variable of the row moves. The basic solution must be
     * dual feasible.
     *
     * @param len number of entries
     * @param ind non-basic variables in ind[1..len]
     * @param val their coefficients in val[1..len]
     * @param how +1 when the basic variable is to increase, -1 when it is to decrease
     * @param tol relative pivot tolerance, 0 &lt; tol &lt; 1
     * @return the non-basic variable, or 0 when none can enter
     */
    public native int dualRatioTest(int len, int[] ind, double[] val, int how, double tol);

    /**
     * Measures how well the stored basic solution satisfies the optimality conditions and
     * stores the figures into the fields of kkt. The fields are found by name ({@link
     * OvixKkt} has them all); when kkt lacks one of them, or has it with another type,
     * nothing is measured or set and the lookup's {@link NoSuchFieldError} is thrown.
     *
     * @param scaled nonzero to measure in the scaled problem, 0 in the problem's own units
     * @param kkt the object that receives the result, not null; usually an {@link OvixKkt}
     */
    public native void checkKkt(int scaled, Object kkt);
}
