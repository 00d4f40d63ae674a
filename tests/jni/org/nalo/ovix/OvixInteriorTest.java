package org.nalo.ovix;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import java.io.File;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.List;
import java.util.function.Supplier;
import org.junit.BeforeClass;
import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

public class OvixInteriorTest {
    @Rule public TemporaryFolder tmp = new TemporaryFolder();

    private static final String EXAMPLES = System.getProperty("ovix.examples");

    @BeforeClass
    public static void quiet() {
        new OvixSolver().enablePrints(false);
    }

    // The interior-point optimum meets the conditions to about 1e-8, relatively.
    private static void near(String what, double expected, double got) {
        assertEquals(what, expected, got, 1e-6 * (1.0 + Math.abs(expected)));
    }

    private static final class Case {
        final String name;
        final Supplier<OvixSolver> problem;
        final boolean unique; // optimal primal and dual solutions are both unique

        Case(String name, Supplier<OvixSolver> problem, boolean unique) {
            this.name = name;
            this.problem = problem;
            this.unique = unique;
        }
    }

    private static OvixSolver example(String file) {
        return OvixSolver.readMps(new File(EXAMPLES, file).getPath());
    }

    @Test
    public void interiorAgreesWithTheSimplexMethod() {
        Case[] cases = {
            // A maximum: the row duals keep the signs of a maximum. Its optimum is
            // nondegenerate, so both solutions are unique.
            new Case("product mix", OvixChild::productMix, true),
            // Minima with lower, upper and double bounds, ranges, fixed and free columns.
            new Case("transport", () -> example("transport.mps"), false),
            new Case("diet", () -> example("diet.mps"), false),
            new Case("plan", () -> example("plan.mps"), false),
        };
        for (Case c : cases) {
            try (OvixSolver simplex = c.problem.get(); OvixSolver ipm = c.problem.get()) {
                simplex.setIntParm(OvixSolver.LPX_K_MSGLEV, 0);
                assertEquals(c.name, OvixSolver.LPX_E_OK, simplex.simplex());
                assertEquals(c.name, OvixSolver.LPX_OPT, simplex.getStatus());
                assertEquals(c.name, OvixSolver.LPX_E_OK, ipm.interior());
                assertEquals(c.name, OvixSolver.LPX_T_OPT, ipm.iptStatus());
                // No basis comes of it.
                assertEquals(c.name, OvixSolver.LPX_UNDEF, ipm.getStatus());
                near(c.name, simplex.getObjVal(), ipm.iptObjVal());
                int m = ipm.getNumRows(), n = ipm.getNumCols();
                double[] x = new double[n + 1];
                for (int j = 1; j <= n; j++) {
                    x[j] = ipm.iptColPrim(j);
                    String col = c.name + " column " + j;
                    assertWithin(col, ipm.getColType(j), ipm.getColLb(j), ipm.getColUb(j), x[j]);
                    if (c.unique) {
                        near(col, simplex.getColPrim(j), x[j]);
                        near(col, simplex.getColDual(j), ipm.iptColDual(j));
                    }
                }
                for (int i = 1; i <= m; i++) {
                    String row = c.name + " row " + i;
                    int[] ind = new int[n + 1];
                    double[] val = new double[n + 1];
                    double activity = 0.0;
                    for (int t = 1, len = ipm.getMatRow(i, ind, val); t <= len; t++)
                        activity += val[t] * x[ind[t]];
                    near(row, activity, ipm.iptRowPrim(i));
                    assertWithin(row, ipm.getRowType(i), ipm.getRowLb(i), ipm.getRowUb(i),
                                 activity);
                    if (c.unique) {
                        near(row, simplex.getRowPrim(i), ipm.iptRowPrim(i));
                        near(row, simplex.getRowDual(i), ipm.iptRowDual(i));
                    }
                }
                // The objective at the point is the one reported.
                double z = ipm.getObjCoef(0);
                for (int j = 1; j <= n; j++) z += ipm.getObjCoef(j) * x[j];
                near(c.name, z, ipm.iptObjVal());
            }
        }
    }

    private static void assertWithin(String what, int type, double lb, double ub, double v) {
        double tol = 1e-6 * (1.0 + Math.abs(v));
        if (type == OvixSolver.LPX_LO || type == OvixSolver.LPX_DB || type == OvixSolver.LPX_FX)
            assertTrue(what + ": " + v + " below " + lb, v >= lb - tol);
        if (type == OvixSolver.LPX_UP || type == OvixSolver.LPX_DB || type == OvixSolver.LPX_FX)
            assertTrue(what + ": " + v + " above " + ub, v <= ub + tol);
    }

    @Test
    public void interiorLeavesTheBasicSolutionAlone() {
        try (OvixSolver lp = OvixChild.solvedProductMix()) {
            double z = lp.getObjVal(), x = lp.getColPrim(1);
            assertEquals(OvixSolver.LPX_E_OK, lp.interior());
            assertEquals(OvixSolver.LPX_OPT, lp.getStatus());
            assertEquals(z, lp.getObjVal(), 0.0);
            assertEquals(x, lp.getColPrim(1), 0.0);
            assertEquals(OvixSolver.LPX_BS, lp.getColStat(1));
            near("objective", z, lp.iptObjVal());
        }
    }

    @Test
    public void interiorRefusesAnEmptyProblem() {
        try (OvixSolver lp = new OvixSolver()) {
            lp.addRows(2);
            assertEquals(OvixSolver.LPX_E_FAULT, lp.interior());
            assertEquals(OvixSolver.LPX_T_UNDEF, lp.iptStatus());
        }
    }

    @Test
    public void printIpsListsTheInteriorPointSolution() throws Exception {
        try (OvixSolver lp = OvixChild.productMix()) {
            lp.setObjName("profit");
            assertEquals(OvixSolver.LPX_E_OK, lp.interior());
            String file = new File(tmp.getRoot(), "ips.txt").getPath();
            assertTrue(lp.printIps(file));
            List<String> lines = Files.readAllLines(new File(file).toPath(),
                                                    StandardCharsets.UTF_8);
            assertTrue(lines.contains("Status:     INTERIOR OPTIMAL"));
            String objective = "Objective:  profit = ";
            String line = lines.stream().filter(l -> l.startsWith(objective)).findFirst().get();
            assertTrue(line, line.endsWith(" (MAXimum)"));
            near(line, 2200.0 / 3.0, Double.parseDouble(
                line.substring(objective.length(), line.length() - " (MAXimum)".length())));
            assertEquals("End of output", lines.get(lines.size() - 1));
        }
    }
}
