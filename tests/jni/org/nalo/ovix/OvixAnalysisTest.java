package org.nalo.ovix;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNotEquals;
import static org.junit.Assert.assertThrows;
import static org.junit.Assert.assertTrue;

import java.util.List;
import java.util.Map;
import java.util.TreeMap;
import org.junit.BeforeClass;
import org.junit.Test;

public class OvixAnalysisTest {
    @BeforeClass
    public static void quiet() {
        new OvixSolver().enablePrints(false);
    }

    // The product mix (OvixChild.productMix) at its optimum: x (variable 4), y (5) and row 3
    // basic; rows 1 and 2 at their upper bounds, z (6) at 0. Solving the two tight rows for
    // x and y gives the simplex table
    //     x  = -2/3 r1 + 1/6 r2 - 1/6 z
    //     y  =  5/3 r1 - 1/6 r2 - 5/6 z
    //     r3 =  2   r1          + 4   z
    // and the objective 10/3 r1 + 2/3 r2 - 8/3 z.

    private static Map<Integer, Double> sparse(Object... pairs) {
        Map<Integer, Double> m = new TreeMap<>();
        for (int t = 0; t < pairs.length; t += 2) m.put((Integer) pairs[t], (Double) pairs[t + 1]);
        return m;
    }

    // Entries 1..len as a map; entry 0 must have kept its sentinel.
    private static Map<Integer, Double> result(int len, int[] ind, double[] val) {
        assertEquals(-1, ind[0]);
        assertEquals(-1.0, val[0], 0.0);
        Map<Integer, Double> m = new TreeMap<>();
        for (int t = 1; t <= len; t++) assertEquals(null, m.put(ind[t], val[t]));
        return m;
    }

    private static void assertSparse(Map<Integer, Double> expected, Map<Integer, Double> got) {
        assertEquals(expected.keySet(), got.keySet());
        for (Map.Entry<Integer, Double> e : expected.entrySet())
            assertEquals("variable " + e.getKey(), e.getValue(), got.get(e.getKey()), 1e-12);
    }

    private static int[] ints(int length) {
        int[] a = new int[length];
        a[0] = -1;
        return a;
    }

    private static double[] doubles(int length) {
        double[] a = new double[length];
        a[0] = -1.0;
        return a;
    }

    @Test
    public void rowsAndColumnsOfTheSimplexTable() {
        try (OvixSolver lp = OvixChild.solvedProductMix()) {
            int[] ind = ints(4);
            double[] val = doubles(4);
            assertSparse(sparse(1, -2.0 / 3, 2, 1.0 / 6, 6, -1.0 / 6),
                         result(lp.evalTabRow(4, ind, val), ind, val));
            assertSparse(sparse(1, 5.0 / 3, 2, -1.0 / 6, 6, -5.0 / 6),
                         result(lp.evalTabRow(5, ind, val), ind, val));
            assertSparse(sparse(1, 2.0, 6, 4.0), result(lp.evalTabRow(3, ind, val), ind, val));
            Map<Integer, Double> zColumn = sparse(4, -1.0 / 6, 5, -5.0 / 6, 3, 4.0);
            assertSparse(zColumn, result(lp.evalTabCol(6, ind, val), ind, val));
            assertSparse(sparse(4, -2.0 / 3, 5, 5.0 / 3, 3, 2.0),
                         result(lp.evalTabCol(1, ind, val), ind, val));

            // The objective 10x + 6y + 4z through the non-basic variables: the reduced costs.
            int[] row = {-1, 1, 2, 3};
            double[] coef = {-1.0, 10.0, 6.0, 4.0};
            assertSparse(sparse(1, 10.0 / 3, 2, 2.0 / 3, 6, -8.0 / 3),
                         result(lp.transformRow(3, row, coef), row, coef));
            // The column of z in A (rows 1, 2, 3) becomes its column of the table.
            int[] col = {-1, 1, 2, 3};
            double[] a = {-1.0, 1.0, 5.0, 6.0};
            assertSparse(zColumn, result(lp.transformCol(3, col, a), col, a));
            // A form shorter than the arrays leaves the rest of them alone.
            int[] one = {-1, 3, 77, 77};
            double[] four = {-1.0, 4.0, 77.0, 77.0};
            assertEquals(1, lp.transformRow(1, one, four));
            assertArrayEquals(new int[] {-1, 6, 77, 77}, one);
            assertArrayEquals(new double[] {-1.0, 4.0, 77.0, 77.0}, four, 0.0);
        }
    }

    @Test
    public void ratioTestsPickTheLimitingVariable() {
        try (OvixSolver lp = OvixChild.solvedProductMix()) {
            // z rises: x would reach 0 at 200, y at 80, row 3 its bound 300 at 25.
            int[] ind = ints(4);
            double[] val = doubles(4);
            int len = lp.evalTabCol(6, ind, val);
            assertEquals(3, lp.primRatioTest(len, ind, val, +1, 1e-6));
            // z falls: x and y grow without bound and row 3 moves away from its bound.
            assertEquals(0, lp.primRatioTest(len, ind, val, -1, 1e-6));
            // x rises: the reduced cost of r1 (10/3 over 2/3) reaches 0 first; x falls:
            // that of r2 at 4 before that of z at 16.
            len = lp.evalTabRow(4, ind, val);
            assertEquals(1, lp.dualRatioTest(len, ind, val, +1, 1e-6));
            assertEquals(2, lp.dualRatioTest(len, ind, val, -1, 1e-6));
            assertEquals(0, lp.dualRatioTest(0, null, null, +1, 1e-6));
        }
    }

    private static void fill(OvixKkt k, int i, double d) {
        k.pe_ae_max = k.pe_re_max = k.pb_ae_max = k.pb_re_max = k.de_ae_max = d;
        k.de_re_max = k.db_ae_max = k.db_re_max = k.cs_ae_max = k.cs_re_max = d;
        k.pe_ae_row = k.pe_re_row = k.pe_quality = k.pb_ae_ind = k.pb_re_ind = i;
        k.pb_quality = k.de_ae_col = k.de_re_col = k.de_quality = k.db_ae_ind = i;
        k.db_re_ind = k.db_quality = k.cs_ae_ind = k.cs_re_ind = k.cs_quality = i;
    }

    @Test
    public void checkKktFillsEveryField() {
        try (OvixSolver lp = OvixChild.productMix()) {
            // From the standard basis x and y are at 0, z at its new lower bound 10, and
            // the rows are basic at 10, 50 and 60: row 1, now at least 30, misses by 20,
            // relatively 20/11; row 2, at least 95, by 45, relatively 45/51. Each reduced
            // cost is the objective coefficient, of the wrong sign for a maximum.
            lp.setRowBnds(1, OvixSolver.LPX_LO, 30.0, 0.0);
            lp.setRowBnds(2, OvixSolver.LPX_LO, 95.0, 0.0);
            lp.setColBnds(3, OvixSolver.LPX_LO, 10.0, 0.0);
            lp.stdBasis();
            assertEquals(OvixSolver.LPX_E_OK, lp.warmUp());
            OvixKkt k = new OvixKkt();
            fill(k, -7, -7.5);
            lp.checkKkt(0, k);
            assertEquals(0.0, k.pe_ae_max, 0.0);
            assertEquals(0, k.pe_ae_row);
            assertEquals(0.0, k.pe_re_max, 0.0);
            assertEquals(0, k.pe_re_row);
            assertEquals('H', k.pe_quality);
            assertEquals(45.0, k.pb_ae_max, 0.0);
            assertEquals(2, k.pb_ae_ind);
            assertEquals(20.0 / 11.0, k.pb_re_max, 1e-15);
            assertEquals(1, k.pb_re_ind);
            assertEquals('?', k.pb_quality);
            assertEquals(0.0, k.de_ae_max, 0.0);
            assertEquals(0, k.de_ae_col);
            assertEquals(0.0, k.de_re_max, 0.0);
            assertEquals(0, k.de_re_col);
            assertEquals('H', k.de_quality);
            assertEquals(10.0, k.db_ae_max, 0.0);
            assertEquals(4, k.db_ae_ind);
            assertEquals(10.0, k.db_re_max, 0.0);
            assertEquals(4, k.db_re_ind);
            assertEquals('?', k.db_quality);
            assertEquals(0.0, k.cs_ae_max, 0.0);
            assertEquals(0, k.cs_ae_ind);
            assertEquals(0.0, k.cs_re_max, 0.0);
            assertEquals(0, k.cs_re_ind);
            assertEquals('H', k.cs_quality);

            // Measured in the scaled problem the violations are multiplied by the row factors.
            lp.scaleProb();
            lp.stdBasis();
            assertEquals(OvixSolver.LPX_E_OK, lp.warmUp());
            OvixKkt own = new OvixKkt(), scaled = new OvixKkt();
            lp.checkKkt(0, own);
            lp.checkKkt(1, scaled);
            assertEquals(45.0, own.pb_ae_max, 1e-12);
            assertNotEquals(45.0, scaled.pb_ae_max, 1e-6);
            assertTrue(scaled.pb_ae_max > 0.0);
        }
        try (OvixSolver lp = OvixChild.solvedProductMix()) {
            OvixKkt k = new OvixKkt();
            fill(k, -7, -7.5);
            lp.checkKkt(1, k);
            for (int q : new int[] {k.pe_quality, k.pb_quality, k.de_quality, k.db_quality})
                assertTrue(Character.toString(q), q == 'H' || q == 'M');
            assertEquals('H', k.cs_quality);
            assertEquals(0, k.cs_re_ind);
        }
    }

    /** A result object without cs_quality. */
    public static class Incomplete {
        public double pe_ae_max = -1, pe_re_max = -1, pb_ae_max = -1, pb_re_max = -1;
        public double de_ae_max = -1, de_re_max = -1, db_ae_max = -1, db_re_max = -1;
        public double cs_ae_max = -1, cs_re_max = -1;
        public int pe_ae_row = -1, pe_re_row = -1, pe_quality = -1, pb_ae_ind = -1;
        public int pb_re_ind = -1, pb_quality = -1, de_ae_col = -1, de_re_col = -1;
        public int de_quality = -1, db_ae_ind = -1, db_re_ind = -1, db_quality = -1;
        public int cs_ae_ind = -1, cs_re_ind = -1;
    }

    /** A result object whose last quality field has another type. */
    public static class Mistyped extends Incomplete {
        public char cs_quality = '-';
    }

    @Test
    public void checkKktLeavesAnObjectWithoutEveryFieldAlone() {
        try (OvixSolver lp = OvixChild.solvedProductMix()) {
            Incomplete k = new Incomplete();
            NoSuchFieldError e = assertThrows(NoSuchFieldError.class, () -> lp.checkKkt(0, k));
            assertTrue(e.getMessage(), e.getMessage().contains("cs_quality"));
            for (double d : new double[] {k.pe_ae_max, k.pb_ae_max, k.de_ae_max, k.db_ae_max,
                                          k.cs_ae_max, k.pe_re_max, k.db_re_max})
                assertEquals(-1.0, d, 0.0);
            for (int i : new int[] {k.pe_ae_row, k.pe_quality, k.pb_ae_ind, k.de_ae_col,
                                    k.db_quality, k.cs_ae_ind, k.cs_re_ind})
                assertEquals(-1, i);
            Mistyped m = new Mistyped();
            assertThrows(NoSuchFieldError.class, () -> lp.checkKkt(0, m));
            assertEquals(-1.0, m.pe_ae_max, 0.0);
            assertEquals(-1, m.cs_re_ind);
            assertEquals('-', m.cs_quality);
        }
    }

    @Test
    public void interiorPointAndIntegerQueriesBeforeAnySolve() {
        try (OvixSolver lp = OvixChild.solvedProductMix()) {
            lp.setObjCoef(0, 3.5);
            // The basic solution does not count: nothing is stored for the other two.
            assertEquals(OvixSolver.LPX_T_UNDEF, lp.iptStatus());
            assertEquals(3.5, lp.iptObjVal(), 0.0);
            assertEquals(0.0, lp.iptRowPrim(3), 0.0);
            assertEquals(0.0, lp.iptRowDual(3), 0.0);
            assertEquals(0.0, lp.iptColPrim(3), 0.0);
            assertEquals(0.0, lp.iptColDual(3), 0.0);
            lp.setClss(OvixSolver.LPX_MIP);
            assertEquals(OvixSolver.LPX_I_UNDEF, lp.mipStatus());
            assertEquals(3.5, lp.mipObjVal(), 0.0);
            assertEquals(0.0, lp.mipRowVal(3), 0.0);
            assertEquals(0.0, lp.mipColVal(3), 0.0);
        }
    }

    @Test
    public void misuseEndsTheVirtualMachineWithTheLibrarysMessage() throws Exception {
        String[][] cases = {
            {"mip-status-of-lp", "lpx_mip_status: not a MIP problem"},
            {"tab-row-unsolved", "lpx_eval_tab_row: LP basis is not available"},
            {"tab-row-short-array", "evalTabRow: ind has length 3; length 4 required"},
            {"tab-col-short-array", "evalTabCol: val has length 3; length 4 required"},
            {"null-file-name", "writeMps: fname = null; file name required"},
            {"null-kkt", "checkKkt: kkt = null; result object required"},
            {"kkt-unsolved", "lpx_check_kkt: primal basic solution is undefined"},
        };
        String[] modes = new String[cases.length];
        for (int c = 0; c < cases.length; c++) modes[c] = cases[c][0];
        List<ChildVm> runs = ChildVm.runAll(modes);
        for (int c = 0; c < cases.length; c++) {
            ChildVm run = runs.get(c);
            assertEquals(run.mode + ": " + run.stderr, 1, run.status);
            assertEquals(run.mode, cases[c][1] + "\n", run.stdout);
        }
    }
}
