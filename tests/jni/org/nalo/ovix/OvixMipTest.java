package org.nalo.ovix;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import java.io.File;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.EnumSet;
import java.util.List;
import java.util.Random;
import java.util.Set;
import org.junit.BeforeClass;
import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

public class OvixMipTest {
    @Rule public TemporaryFolder tmp = new TemporaryFolder();

    @BeforeClass
    public static void quiet() {
        new OvixSolver().enablePrints(false);
    }

    /**
     * A MIP with every column bounded: rows lo[i] <= a[i] x <= hi[i] (an infinite side is
     * absent), columns colLo[j] <= x[j] <= colHi[j], integer unless continuous[j].
     */
    static final class Mip {
        final String name;
        final int dir;
        final double[] cost; // cost[0] is the constant term
        final double[][] a;
        final double[] lo, hi, colLo, colHi;
        final boolean[] continuous;

        Mip(String name, int dir, double[] cost, double[][] a, double[] lo, double[] hi,
            double[] colLo, double[] colHi, boolean[] continuous) {
            this.name = name;
            this.dir = dir;
            this.cost = cost;
            this.a = a;
            this.lo = lo;
            this.hi = hi;
            this.colLo = colLo;
            this.colHi = colHi;
            this.continuous = continuous;
        }

        int m() {
            return a.length;
        }

        int n() {
            return colLo.length;
        }

        OvixSolver build() {
            OvixSolver lp = new OvixSolver();
            lp.setIntParm(OvixSolver.LPX_K_MSGLEV, 0);
            lp.setObjDir(dir);
            lp.addRows(m());
            lp.addCols(n());
            lp.setClss(OvixSolver.LPX_MIP);
            lp.setObjCoef(0, cost[0]);
            for (int i = 0; i < m(); i++) {
                boolean low = lo[i] != Double.NEGATIVE_INFINITY;
                boolean up = hi[i] != Double.POSITIVE_INFINITY;
                int type = low && up ? (lo[i] == hi[i] ? OvixSolver.LPX_FX : OvixSolver.LPX_DB)
                           : low ? OvixSolver.LPX_LO : up ? OvixSolver.LPX_UP : OvixSolver.LPX_FR;
                lp.setRowBnds(i + 1, type, low ? lo[i] : 0.0, up ? hi[i] : 0.0);
                int[] ind = new int[n() + 1];
                double[] val = new double[n() + 1];
                int len = 0;
                for (int j = 0; j < n(); j++) {
                    if (a[i][j] == 0.0) continue;
                    len++;
                    ind[len] = j + 1;
                    val[len] = a[i][j];
                }
                lp.setMatRow(i + 1, len, ind, val);
            }
            for (int j = 0; j < n(); j++) {
                lp.setColBnds(j + 1, colLo[j] == colHi[j] ? OvixSolver.LPX_FX : OvixSolver.LPX_DB,
                              colLo[j], colHi[j]);
                lp.setObjCoef(j + 1, cost[j + 1]);
                if (!continuous[j]) lp.setColKind(j + 1, OvixSolver.LPX_IV);
            }
            return lp;
        }

        double activity(int i, double[] x) {
            double s = 0.0;
            for (int j = 0; j < n(); j++) s += a[i][j] * x[j];
            return s;
        }

        double objective(double[] x) {
            double z = cost[0];
            for (int j = 0; j < n(); j++) z += cost[j + 1] * x[j];
            return z;
        }

        boolean better(double z, double than) {
            return dir == OvixSolver.LPX_MIN ? z < than : z > than;
        }
    }

    /** The optima found by trying every integer point of the box. */
    static final class Enumeration {
        int optima; // 0: no feasible point
        double best;
        double[] x;

        Enumeration(Mip p) {
            enumerate(p, new double[p.n()], 0);
        }

        private void enumerate(Mip p, double[] x, int j) {
            if (j == p.n()) {
                complete(p, x.clone());
            } else if (p.continuous[j]) {
                enumerate(p, x, j + 1);
            } else {
                for (double v = p.colLo[j]; v <= p.colHi[j]; v++) {
                    x[j] = v;
                    enumerate(p, x, j + 1);
                }
            }
        }

        // The integer columns are set; the one continuous column, if any, ranges over an
        // interval that the rows cut down, and the objective is best at one end of it.
        private void complete(Mip p, double[] x) {
            int c = -1;
            for (int j = 0; j < p.n(); j++)
                if (p.continuous[j]) c = j;
            if (c < 0) {
                for (int i = 0; i < p.m(); i++) {
                    double s = p.activity(i, x);
                    if (s < p.lo[i] || s > p.hi[i]) return;
                }
                record(p, x);
                return;
            }
            double from = p.colLo[c], to = p.colHi[c];
            x[c] = 0.0;
            for (int i = 0; i < p.m(); i++) {
                double s = p.activity(i, x), k = p.a[i][c];
                if (k == 0.0) {
                    if (s < p.lo[i] || s > p.hi[i]) return;
                    continue;
                }
                double e1 = (p.lo[i] - s) / k, e2 = (p.hi[i] - s) / k;
                from = Math.max(from, Math.min(e1, e2));
                to = Math.min(to, Math.max(e1, e2));
            }
            if (from > to) return;
            boolean rising = p.cost[c + 1] > 0.0 == (p.dir == OvixSolver.LPX_MAX);
            x[c] = rising ? to : from;
            // Without a cost every point of the interval is as good.
            record(p, x, p.cost[c + 1] == 0.0 && from < to ? 2 : 1);
        }

        private void record(Mip p, double[] x) {
            record(p, x, 1);
        }

        private void record(Mip p, double[] x, int count) {
            double z = p.objective(x);
            if (optima == 0 || p.better(z, best) && Math.abs(z - best) > 1e-9) {
                optima = count;
                best = z;
                this.x = x;
            } else if (Math.abs(z - best) <= 1e-9) {
                optima += count;
            }
        }
    }

    private static final double INF = Double.POSITIVE_INFINITY;

    private static double[] d(double... v) {
        return v;
    }

    private static boolean[] none(int n) {
        return new boolean[n];
    }

    // The example of the class documentation, its columns boxed for the enumeration (the
    // rows keep x <= 4, y <= 3 anyway): the relaxation has the optimum 21 at x = 3, y = 1.5;
    // the integer optimum is 20 at x = 4, y = 0.
    static Mip documented() {
        return new Mip("documented", OvixSolver.LPX_MAX, d(0, 5, 4),
                       new double[][] {{6, 4}, {1, 2}}, d(-INF, -INF), d(24, 6), d(0, 0),
                       d(10, 10), none(2));
    }

    private static Mip[] handMade() {
        return new Mip[] {
            documented(),
            // Covering with negative bounds and a constant term.
            new Mip("cover", OvixSolver.LPX_MIN, d(7, 3, 2, 4),
                    new double[][] {{1, 1, 1}, {2, -1, 3}, {1, 3, -2}}, d(4.5, 1, -INF),
                    d(INF, INF, 5), d(-3, -2, 0), d(5, 5, 4), none(3)),
            // The relaxation is feasible, no integer point is: 2x + 2y = 3.
            new Mip("odd", OvixSolver.LPX_MIN, d(0, 1, 1), new double[][] {{2, 2}}, d(3),
                    d(3), d(0, 0), d(3, 3), none(2)),
            // An equality, a range, a fixed column and a continuous one.
            new Mip("mixed", OvixSolver.LPX_MAX, d(0, 4, -1, 3, 2.5),
                    new double[][] {{1, 1, 1, 1}, {3, -2, 0, 1}, {0, 1, 2, -1}}, d(-INF, -1, 2),
                    d(7.5, 6, 2), d(0, 1, 0, 0), d(4, 1, 3, 10),
                    new boolean[] {false, false, false, true}),
        };
    }

    // Small random problems, some with no integer point, some with their relaxation
    // infeasible too.
    private static Mip random(Random rnd, int k) {
        int m = 2 + rnd.nextInt(3), n = 2 + rnd.nextInt(3);
        double[][] a = new double[m][n];
        double[] lo = new double[m], hi = new double[m], cost = new double[n + 1];
        double[] colLo = new double[n], colHi = new double[n];
        boolean[] continuous = new boolean[n];
        for (int j = 0; j < n; j++) {
            colLo[j] = rnd.nextInt(3) - 1;
            colHi[j] = colLo[j] + rnd.nextInt(4);
            cost[j + 1] = rnd.nextInt(11) - 5;
        }
        continuous[rnd.nextInt(n)] = rnd.nextInt(3) == 0;
        for (int i = 0; i < m; i++) {
            for (int j = 0; j < n; j++) a[i][j] = rnd.nextInt(3) == 0 ? 0 : rnd.nextInt(9) - 4;
            double center = rnd.nextInt(7) - 3;
            lo[i] = rnd.nextInt(4) == 0 ? -INF : center - rnd.nextInt(3) - 0.5 * rnd.nextInt(2);
            hi[i] = rnd.nextInt(4) == 0 ? INF : center + rnd.nextInt(3);
        }
        int dir = rnd.nextBoolean() ? OvixSolver.LPX_MIN : OvixSolver.LPX_MAX;
        return new Mip("random " + k, dir, cost, a, lo, hi, colLo, colHi, continuous);
    }

    enum Outcome { NO_RELAXED_POINT, NO_INTEGER_POINT, RELAXATION_INTEGRAL, BRANCHED }

    private static Outcome assertSolvedAsEnumerated(Mip p) {
        Enumeration e = new Enumeration(p);
        try (OvixSolver lp = p.build()) {
            assertEquals(p.name, OvixSolver.LPX_E_OK, lp.simplex());
            if (lp.getStatus() != OvixSolver.LPX_OPT) {
                // No relaxed point, no integer point; branch and bound refuses to start.
                assertEquals(p.name, OvixSolver.LPX_NOFEAS, lp.getStatus());
                assertEquals(p.name, 0, e.optima);
                assertEquals(p.name, OvixSolver.LPX_E_FAULT, lp.integer());
                assertEquals(p.name, OvixSolver.LPX_I_UNDEF, lp.mipStatus());
                return Outcome.NO_RELAXED_POINT;
            }
            double relaxed = lp.getObjVal();
            assertEquals(p.name, OvixSolver.LPX_E_OK, lp.integer());
            if (e.optima == 0) {
                assertEquals(p.name, OvixSolver.LPX_I_NOFEAS, lp.mipStatus());
                return Outcome.NO_INTEGER_POINT;
            }
            assertEquals(p.name, OvixSolver.LPX_I_OPT, lp.mipStatus());
            assertEquals(p.name, e.best, lp.mipObjVal(), 1e-7);
            // The relaxation bounds the integer optimum and is left in place.
            assertTrue(p.name, !p.better(e.best, relaxed) || Math.abs(e.best - relaxed) < 1e-7);
            assertEquals(p.name, OvixSolver.LPX_OPT, lp.getStatus());
            assertEquals(p.name, relaxed, lp.getObjVal(), 0.0);
            double[] x = new double[p.n()];
            for (int j = 0; j < p.n(); j++) {
                x[j] = lp.mipColVal(j + 1);
                String col = p.name + " column " + (j + 1);
                if (!p.continuous[j]) assertEquals(col, Math.rint(x[j]), x[j], 1e-9);
                assertTrue(col, p.colLo[j] - 1e-9 <= x[j] && x[j] <= p.colHi[j] + 1e-9);
            }
            for (int i = 0; i < p.m(); i++) {
                String row = p.name + " row " + (i + 1);
                double s = lp.mipRowVal(i + 1);
                assertEquals(row, p.activity(i, x), s, 1e-7);
                assertTrue(row, p.lo[i] - 1e-7 <= s && s <= p.hi[i] + 1e-7);
            }
            assertEquals(p.name, p.objective(x), lp.mipObjVal(), 1e-7);
            if (e.optima == 1) assertArrayEquals(p.name, e.x, x, 1e-7);
            return Math.abs(e.best - relaxed) < 1e-7 ? Outcome.RELAXATION_INTEGRAL
                                                     : Outcome.BRANCHED;
        }
    }

    @Test
    public void integerFindsTheOptimumThatEnumerationFinds() {
        Set<Outcome> outcomes = EnumSet.noneOf(Outcome.class);
        for (Mip p : handMade()) outcomes.add(assertSolvedAsEnumerated(p));
        Random rnd = new Random(20240611);
        for (int k = 0; k < 300; k++) outcomes.add(assertSolvedAsEnumerated(random(rnd, k)));
        // The problems reach every outcome, branching included.
        assertEquals(EnumSet.allOf(Outcome.class), outcomes);
    }

    @Test
    public void integerRefusesWhatItCannotStartFrom() {
        try (OvixSolver lp = OvixChild.solvedProductMix()) {
            assertEquals(OvixSolver.LPX_E_FAULT, lp.integer()); // not a MIP
        }
        try (OvixSolver mip = documented().build()) {
            assertEquals(OvixSolver.LPX_E_FAULT, mip.integer()); // relaxation not solved
            mip.setColBnds(2, OvixSolver.LPX_DB, 0.0, 2.5);
            assertEquals(OvixSolver.LPX_E_OK, mip.simplex());
            assertEquals(OvixSolver.LPX_E_FAULT, mip.integer()); // bound not integral
            assertEquals(OvixSolver.LPX_I_UNDEF, mip.mipStatus());
            mip.setColBnds(2, OvixSolver.LPX_DB, 0.0, 2.0);
            assertEquals(OvixSolver.LPX_E_OK, mip.simplex());
            assertEquals(OvixSolver.LPX_E_OK, mip.integer());
            assertEquals(OvixSolver.LPX_I_OPT, mip.mipStatus());
        }
    }

    @Test
    public void printMipListsTheIntegerSolution() throws Exception {
        try (OvixSolver lp = documented().build()) {
            lp.setObjName("z");
            lp.setColName(1, "x");
            assertEquals(OvixSolver.LPX_E_OK, lp.simplex());
            assertEquals(OvixSolver.LPX_E_OK, lp.integer());
            String file = new File(tmp.getRoot(), "mip.txt").getPath();
            assertTrue(lp.printMip(file));
            List<String> lines = Files.readAllLines(new File(file).toPath(),
                                                    StandardCharsets.UTF_8);
            assertTrue(lines.contains("Columns:    2 (2 integer, 0 binary)"));
            assertTrue(lines.contains("Status:     INTEGER OPTIMAL"));
            assertTrue(lines.contains("Objective:  z = 20 (MAXimum) 21 (LP)"));
            // Column x: integer ("*"), the value 4, the bounds 0 and 10.
            assertTrue(lines.contains("     1 x            *              4             0"
                                      + "            10"));
            assertEquals("End of output", lines.get(lines.size() - 1));
        }
    }
}
