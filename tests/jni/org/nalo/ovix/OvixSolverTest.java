package org.nalo.ovix;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertTrue;

import org.junit.Test;

public class OvixSolverTest {
    private static final double EPS = 1e-9;

    @Test
    public void buildsSolvesAndQueriesAnLp() {
        try (OvixSolver lp = OvixChild.productMix()) {
            lp.enablePrints(false);
            assertEquals(OvixSolver.LPX_E_OK, lp.simplex());
            assertEquals(OvixSolver.LPX_OPT, lp.getStatus());
            assertEquals(OvixSolver.LPX_P_FEAS, lp.getPrimStat());
            assertEquals(OvixSolver.LPX_D_FEAS, lp.getDualStat());
            // The optimum: x = 100/3, y = 200/3, z = 0, objective 2200/3.
            assertEquals(2200.0 / 3.0, lp.getObjVal(), 1e-7);
            assertEquals(100.0 / 3.0, lp.getColPrim(1), 1e-7);
            assertEquals(200.0 / 3.0, lp.getColPrim(2), 1e-7);
            assertEquals(0.0, lp.getColPrim(3), 1e-7);
            assertEquals(100.0, lp.getRowPrim(1), 1e-7);
            assertEquals(600.0, lp.getRowPrim(2), 1e-7);
            // Shadow prices of the two binding rows, none for the slack one.
            assertEquals(10.0 / 3.0, lp.getRowDual(1), 1e-7);
            assertEquals(2.0 / 3.0, lp.getRowDual(2), 1e-7);
            assertEquals(0.0, lp.getRowDual(3), 1e-7);
            assertEquals(-8.0 / 3.0, lp.getColDual(3), 1e-7);
            assertEquals(OvixSolver.LPX_BS, lp.getColStat(1));
            assertEquals(OvixSolver.LPX_NL, lp.getColStat(3));
            assertEquals(0, lp.getRayInfo());
            int iterations = lp.getIntParm(OvixSolver.LPX_K_ITCNT);
            assertTrue(iterations > 0);
            // Solving again starts from the stored optimal basis.
            assertEquals(OvixSolver.LPX_E_OK, lp.simplex());
            assertEquals(iterations, lp.getIntParm(OvixSolver.LPX_K_ITCNT));
        }
    }

    @Test
    public void aFreshObjectCreatesItsProblemLazily() {
        OvixSolver lp = new OvixSolver();
        assertEquals(0, lp.getNumRows());
        assertEquals(OvixSolver.LPX_LP, lp.getClss());
        assertEquals(OvixSolver.LPX_MIN, lp.getObjDir());
        assertEquals(3, lp.getIntParm(OvixSolver.LPX_K_MSGLEV));
        lp.deleteProb();
        lp.deleteProb();
        assertEquals(0, lp.getNumCols());
        lp.close();
    }

    @Test
    public void namesAndMissingNames() {
        try (OvixSolver lp = new OvixSolver()) {
            lp.addRows(2);
            lp.addCols(1);
            assertNull(lp.getRowName(1));
            assertNull(lp.getProbName());
            lp.setRowName(1, "capacity");
            lp.setColName(1, "x\u00e9"); // passed as modified UTF-8 and back
            lp.setProbName("plan");
            assertEquals("capacity", lp.getRowName(1));
            assertEquals("x\u00e9", lp.getColName(1));
            assertEquals("plan", lp.getProbName());
            lp.setRowName(1, "");
            assertNull(lp.getRowName(1));
            lp.setProbName(null);
            assertNull(lp.getProbName());
        }
    }

    @Test
    public void arraysAreOneBasedAndEntryZeroIsLeftAlone() {
        try (OvixSolver lp = new OvixSolver()) {
            lp.addRows(2);
            lp.addCols(4);
            lp.setMatRow(1, 3, new int[] {-1, 4, 1, 3}, new double[] {-1, 2.5, -1.0, 7.0});
            int[] ind = {99, 0, 0, 0};
            double[] val = {99.5, 0, 0, 0};
            assertEquals(3, lp.getMatRow(1, ind, val));
            assertEquals(99, ind[0]);
            assertEquals(99.5, val[0], 0.0);
            // The list holds the elements in reverse input order.
            assertArrayEquals(new int[] {99, 3, 1, 4}, ind);
            assertArrayEquals(new double[] {99.5, 7.0, -1.0, 2.5}, val, 0.0);
            int[] rows = {-5, 0};
            assertEquals(1, lp.getMatCol(4, rows, null));
            assertArrayEquals(new int[] {-5, 1}, rows);
            assertEquals(3, lp.getNumNz());
            assertEquals(0, lp.getMatRow(2, null, null));
        }
    }

    @Test
    public void delRowsIgnoresEntryZero() {
        try (OvixSolver lp = new OvixSolver()) {
            lp.addRows(4);
            for (int i = 1; i <= 4; i++) lp.setRowName(i, "r" + i);
            lp.delRows(2, new int[] {0, 3, 1});
            assertEquals(2, lp.getNumRows());
            assertEquals("r2", lp.getRowName(1));
            assertEquals("r4", lp.getRowName(2));
            lp.addCols(3);
            lp.delCols(1, new int[] {42, 2});
            assertEquals(2, lp.getNumCols());
        }
    }

    @Test
    public void boundsKindsAndParameters() {
        try (OvixSolver lp = new OvixSolver()) {
            lp.addRows(1);
            lp.addCols(2);
            lp.setColBnds(1, OvixSolver.LPX_FX, 5.0, 7.0);
            assertEquals(OvixSolver.LPX_FX, lp.getColType(1));
            assertEquals(5.0, lp.getColLb(1), 0.0);
            assertEquals(5.0, lp.getColUb(1), 0.0);
            lp.setRowBnds(1, OvixSolver.LPX_DB, -1.0, 2.0);
            assertEquals(-1.0, lp.getRowLb(1), 0.0);
            assertEquals(2.0, lp.getRowUb(1), 0.0);
            lp.setObjCoef(0, 3.5);
            assertEquals(3.5, lp.getObjCoef(0), 0.0);
            lp.setClss(OvixSolver.LPX_MIP);
            lp.setColKind(2, OvixSolver.LPX_IV);
            lp.setColBnds(2, OvixSolver.LPX_DB, 0.0, 1.0);
            assertEquals(OvixSolver.LPX_IV, lp.getColKind(2));
            assertEquals(1, lp.getNumInt());
            assertEquals(1, lp.getNumBin());
            lp.setIntParm(OvixSolver.LPX_K_ITLIM, 10);
            lp.setRealParm(OvixSolver.LPX_K_TOLBND, 1e-6);
            assertEquals(10, lp.getIntParm(OvixSolver.LPX_K_ITLIM));
            assertEquals(1e-6, lp.getRealParm(OvixSolver.LPX_K_TOLBND), 0.0);
            lp.resetParms();
            assertEquals(-1, lp.getIntParm(OvixSolver.LPX_K_ITLIM));
            assertEquals(1e-7, lp.getRealParm(OvixSolver.LPX_K_TOLBND), 0.0);
        }
    }

    @Test
    public void statusesScalingAndBases() {
        try (OvixSolver lp = OvixChild.productMix()) {
            lp.enablePrints(false);
            lp.setRowStat(1, OvixSolver.LPX_NU);
            assertEquals(OvixSolver.LPX_NU, lp.getRowStat(1));
            lp.setColStat(1, OvixSolver.LPX_BS);
            assertEquals(OvixSolver.LPX_BS, lp.getColStat(1));
            lp.stdBasis();
            assertEquals(OvixSolver.LPX_BS, lp.getRowStat(1));
            assertEquals(OvixSolver.LPX_NL, lp.getColStat(1));
            assertEquals(OvixSolver.LPX_E_OK, lp.warmUp());
            assertEquals(OvixSolver.LPX_FEAS, lp.getStatus());
            lp.scaleProb();
            lp.advBasis();
            assertEquals(OvixSolver.LPX_E_OK, lp.simplex());
            assertEquals(2200.0 / 3.0, lp.getObjVal(), 1e-7);
            lp.unscaleProb();
            assertEquals(OvixSolver.LPX_E_OK, lp.simplex());
            assertEquals(2200.0 / 3.0, lp.getObjVal(), 1e-7);
        }
    }

    @Test
    public void unboundedProblemReportsTheRay() {
        try (OvixSolver lp = new OvixSolver()) {
            lp.enablePrints(false);
            lp.setObjDir(OvixSolver.LPX_MAX);
            lp.addRows(1);
            lp.addCols(2);
            lp.setRowBnds(1, OvixSolver.LPX_UP, 0.0, 4.0);
            lp.setColBnds(1, OvixSolver.LPX_LO, 0.0, 0.0);
            lp.setColBnds(2, OvixSolver.LPX_LO, 0.0, 0.0);
            lp.setObjCoef(1, 1.0);
            lp.setObjCoef(2, 1.0);
            lp.setMatRow(1, 2, new int[] {0, 1, 2}, new double[] {0, 1.0, -1.0});
            assertEquals(OvixSolver.LPX_E_OK, lp.simplex());
            assertEquals(OvixSolver.LPX_UNBND, lp.getStatus());
            assertTrue(lp.getRayInfo() > 0);
        }
    }

    @Test
    public void unreachableObjectsAreReleasedWhileTheLibraryIsInUse() throws Exception {
        // Finalizers run on their own thread; the library must stay intact while
        // this thread keeps using it.
        OvixSolver keep = new OvixSolver();
        keep.addCols(1);
        for (int round = 0; round < 20; round++) {
            for (int k = 0; k < 500; k++) {
                OvixSolver lp = new OvixSolver();
                lp.addRows(5);
                lp.setRowName(3, "row" + k);
            }
            System.gc();
            for (int k = 0; k < 200; k++) {
                keep.addRows(1);
                keep.setRowName(keep.getNumRows(), "k" + k);
            }
        }
        System.runFinalization();
        assertEquals(20 * 200, keep.getNumRows());
        assertEquals("k199", keep.getRowName(keep.getNumRows()));
        keep.close();
    }

    // The cases that end the virtual machine run in a child.

    @Test
    public void fatalErrorEndsTheVirtualMachineWithStatus1() throws Exception {
        ChildVm c = ChildVm.run("fatal");
        assertEquals(c.stderr, 1, c.status);
        assertEquals("lpx_set_col_kind: not a MIP problem\n", c.stdout);
    }

    @Test
    public void fatalErrorIsSilentWhenPrintsAreOff() throws Exception {
        ChildVm c = ChildVm.run("fatal-quiet");
        assertEquals(c.stderr, 1, c.status);
        assertEquals("", c.stdout);
    }

    @Test
    public void arrayShorterThanTheCountIsRefused() throws Exception {
        ChildVm c = ChildVm.run("short-array");
        assertEquals(c.stderr, 1, c.status);
        assertEquals("delRows: num has length 2; length 4 required\n", c.stdout);
        ChildVm largest = ChildVm.run("largest-count");
        assertEquals(largest.stderr, 1, largest.status);
        assertEquals("loadMatrix: ia has length 2; length 2147483648 required\n", largest.stdout);
    }

    @Test
    public void enablePrintsSwitchesTheSimplexOutput() throws Exception {
        ChildVm quiet = ChildVm.run("quiet-simplex");
        assertEquals(quiet.stderr, 7, quiet.status);
        assertEquals("", quiet.stdout);
        ChildVm loud = ChildVm.run("loud-simplex");
        assertEquals(loud.stderr, 7, loud.status);
        assertTrue(loud.stdout, loud.stdout.contains("OPTIMAL SOLUTION FOUND"));
    }
}
