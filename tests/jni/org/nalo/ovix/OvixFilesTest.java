package org.nalo.ovix;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertSame;
import static org.junit.Assert.assertThrows;
import static org.junit.Assert.assertTrue;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.List;
import java.util.function.BiFunction;
import java.util.function.Function;
import org.junit.BeforeClass;
import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

public class OvixFilesTest {
    @Rule public TemporaryFolder tmp = new TemporaryFolder();

    private static final String EXAMPLES = System.getProperty("ovix.examples");

    @BeforeClass
    public static void quiet() {
        new OvixSolver().enablePrints(false);
    }

    private static String example(String name) {
        return new File(EXAMPLES, name).getPath();
    }

    private String scratch(String name) {
        return new File(tmp.getRoot(), name).getPath();
    }

    private static List<String> lines(String path) throws IOException {
        return Files.readAllLines(new File(path).toPath(), StandardCharsets.UTF_8);
    }

    private static double solve(OvixSolver lp) {
        lp.setIntParm(OvixSolver.LPX_K_MSGLEV, 0);
        assertEquals(OvixSolver.LPX_E_OK, lp.simplex());
        assertEquals(OvixSolver.LPX_OPT, lp.getStatus());
        return lp.getObjVal();
    }

    private static final class Reader {
        final String file;
        final Function<String, OvixSolver> read;
        final int rows;

        Reader(String file, Function<String, OvixSolver> read, int rows) {
            this.file = file;
            this.read = read;
            this.rows = rows;
        }
    }

    @Test
    public void eachReaderReadsItsExampleFile() {
        // The MPS files keep the objective as a free row; the CPLEX LP file has none.
        Reader[] readers = {
            new Reader("transport.mps", OvixSolver::readMps, 8),
            new Reader("transport.freemps", OvixSolver::readFreemps, 8),
            new Reader("transport.lp", OvixSolver::readCpxlp, 7),
        };
        for (Reader r : readers) {
            try (OvixSolver lp = r.read.apply(example(r.file))) {
                assertNotNull(r.file, lp);
                assertSame(OvixSolver.class, lp.getClass());
                assertEquals(r.file, r.rows, lp.getNumRows());
                assertEquals(r.file, 12, lp.getNumCols());
                assertEquals(r.file, 1330.0, solve(lp), 1e-9);
            }
        }
    }

    @Test
    public void readersOfMissingFilesGiveNullAndTheLibrarysMessages() throws Exception {
        ChildVm c = ChildVm.run("read-missing");
        assertEquals(c.stdout + c.stderr, 7, c.status);
        String m = "/nonexistent-ovix-folder/missing";
        assertEquals("lpx_read_mps: reading problem data from `" + m + ".mps'...\n"
                     + "lpx_read_mps: unable to open `" + m + ".mps' - No such file or directory\n"
                     + "lpx_read_freemps: reading problem data from `" + m + ".freemps'...\n"
                     + "lpx_read_freemps: unable to open `" + m
                     + ".freemps' - No such file or directory\n"
                     + "lpx_read_cpxlp: reading problem data from `" + m + ".lp'...\n"
                     + "lpx_read_cpxlp: unable to open `" + m + ".lp' - No such file or directory\n"
                     + "lpx_read_bas: reading LP basis from `" + m + ".bas'...\n"
                     + "lpx_read_bas: unable to open `" + m + ".bas' - No such file or directory\n",
                     c.stdout);
    }

    // Rows, columns, bounds, objective and matrix, name by name.
    private static void assertSameProblem(String what, OvixSolver a, OvixSolver b) {
        assertEquals(what, a.getNumRows(), b.getNumRows());
        assertEquals(what, a.getNumCols(), b.getNumCols());
        assertEquals(what, a.getNumNz(), b.getNumNz());
        assertEquals(what, a.getClss(), b.getClss());
        assertEquals(what, a.getObjDir(), b.getObjDir());
        assertEquals(what, a.getObjCoef(0), b.getObjCoef(0), 0.0);
        for (int i = 1; i <= a.getNumRows(); i++) {
            String row = what + " row " + i;
            assertEquals(row, a.getRowName(i), b.getRowName(i));
            assertEquals(row, a.getRowType(i), b.getRowType(i));
            assertEquals(row, a.getRowLb(i), b.getRowLb(i), 0.0);
            assertEquals(row, a.getRowUb(i), b.getRowUb(i), 0.0);
            int n = a.getNumCols();
            int[] ia = new int[n + 1], ib = new int[n + 1];
            double[] va = new double[n + 1], vb = new double[n + 1];
            int len = a.getMatRow(i, ia, va);
            assertEquals(row, len, b.getMatRow(i, ib, vb));
            // The same elements, perhaps in another order.
            double[] dense = new double[n + 1];
            for (int t = 1; t <= len; t++) dense[ia[t]] = va[t];
            for (int t = 1; t <= len; t++) assertEquals(row, dense[ib[t]], vb[t], 0.0);
        }
        for (int j = 1; j <= a.getNumCols(); j++) {
            String col = what + " column " + j;
            assertEquals(col, a.getColName(j), b.getColName(j));
            assertEquals(col, a.getColType(j), b.getColType(j));
            assertEquals(col, a.getColLb(j), b.getColLb(j), 0.0);
            assertEquals(col, a.getColUb(j), b.getColUb(j), 0.0);
            assertEquals(col, a.getObjCoef(j), b.getObjCoef(j), 0.0);
            if (a.getClss() == OvixSolver.LPX_MIP)
                assertEquals(col, a.getColKind(j), b.getColKind(j));
        }
    }

    private static final class Format {
        final String name;
        final BiFunction<OvixSolver, String, Boolean> write;
        final Function<String, OvixSolver> read;

        Format(String name, BiFunction<OvixSolver, String, Boolean> write,
               Function<String, OvixSolver> read) {
            this.name = name;
            this.write = write;
            this.read = read;
        }
    }

    @Test
    public void writersWriteFilesThatTheirReadersReadBack() {
        Format[] formats = {
            new Format("mps", OvixSolver::writeMps, OvixSolver::readMps),
            new Format("freemps", OvixSolver::writeFreemps, OvixSolver::readFreemps),
            new Format("lp", OvixSolver::writeCpxlp, OvixSolver::readCpxlp),
        };
        // diet has a range and upper bounds, plan fixed, free and upper-bounded columns.
        String[][] examples = {{"diet.mps", "4.23381294964029"}, {"plan.mps", "2270"}};
        for (String[] ex : examples) {
            try (OvixSolver original = OvixSolver.readMps(example(ex[0]))) {
                original.setIntParm(OvixSolver.LPX_K_MPSORIG, 1);
                for (Format f : formats) {
                    String what = ex[0] + " as " + f.name;
                    String file = scratch(ex[0] + "." + f.name);
                    assertTrue(what, f.write.apply(original, file));
                    try (OvixSolver copy = f.read.apply(file)) {
                        assertNotNull(what, copy);
                        // CPLEX LP keeps neither the objective row nor ranges as rows of
                        // their own: the problem is the same, its rows are not.
                        if (!f.name.equals("lp")) assertSameProblem(what, original, copy);
                        assertEquals(what, Double.parseDouble(ex[1]), solve(copy), 1e-9);
                    }
                }
            }
        }
    }

    @Test
    public void aMipKeepsItsIntegerColumnsThroughTheMpsFiles() {
        try (OvixSolver mip = OvixChild.productMix()) {
            mip.setClss(OvixSolver.LPX_MIP);
            mip.setColKind(2, OvixSolver.LPX_IV);
            mip.setColBnds(3, OvixSolver.LPX_DB, 0.0, 1.0);
            mip.setColKind(3, OvixSolver.LPX_IV);
            String mps = scratch("mix.mps"), freemps = scratch("mix.freemps");
            assertTrue(mip.writeMps(mps));
            assertTrue(mip.writeFreemps(freemps));
            try (OvixSolver a = OvixSolver.readMps(mps);
                 OvixSolver b = OvixSolver.readFreemps(freemps)) {
                assertEquals(2, a.getNumInt());
                assertEquals(1, b.getNumBin());
                assertSameProblem("mps", a, b);
            }
        }
    }

    @Test
    public void listingsWriteTheirFiles() throws IOException {
        try (OvixSolver lp = OvixChild.solvedProductMix()) {
            lp.setProbName("mix");
            String prob = scratch("prob.txt"), sol = scratch("sol.txt"), ips = scratch("ips.txt");
            String sens = scratch("sens.txt");
            assertTrue(lp.printProb(prob));
            assertTrue(lp.printSol(sol));
            assertTrue(lp.printIps(ips));
            assertTrue(lp.printSensBnds(sens));
            List<String> p = lines(prob);
            assertEquals("Problem:    mix", p.get(0));
            assertEquals("Class:      LP", p.get(1));
            assertEquals("End of output", p.get(p.size() - 1));
            List<String> s = lines(sol);
            assertTrue(s.contains("Status:     OPTIMAL"));
            assertTrue(s.contains("Objective:  733.3333333 (MAXimum)"));
            assertTrue(s.contains("Karush-Kuhn-Tucker optimality conditions:"));
            assertEquals(4, s.stream().filter(l -> l.endsWith(" quality")).count());
            assertEquals("End of output", s.get(s.size() - 1));
            assertTrue(lines(ips).contains("Status:     INTERIOR UNDEFINED"));
            List<String> r = lines(sens);
            assertTrue(r.contains("Status:     OPTIMAL"));
            assertTrue(r.contains("Objective Coefficient Analysis"));
            assertEquals("End of output", r.get(r.size() - 1));
        }
        try (OvixSolver mip = OvixChild.productMix()) {
            mip.setClss(OvixSolver.LPX_MIP);
            mip.setColKind(1, OvixSolver.LPX_IV);
            String file = scratch("mip.txt");
            assertTrue(mip.printMip(file));
            List<String> m = lines(file);
            assertTrue(m.contains("Columns:    3 (1 integer, 0 binary)"));
            assertTrue(m.contains("Status:     INTEGER UNDEFINED"));
        }
    }

    @Test
    public void everyWriterAnswersFalseForAFolderThatDoesNotExist() {
        String nowhere = scratch("no-such-folder") + File.separator + "file";
        try (OvixSolver lp = OvixChild.solvedProductMix();
             OvixSolver mip = OvixChild.productMix()) {
            mip.setClss(OvixSolver.LPX_MIP);
            assertFalse(lp.writeMps(nowhere));
            assertFalse(lp.writeFreemps(nowhere));
            assertFalse(lp.writeCpxlp(nowhere));
            assertFalse(lp.writeBas(nowhere));
            assertFalse(lp.readBas(nowhere));
            assertFalse(lp.printProb(nowhere));
            assertFalse(lp.printSol(nowhere));
            assertFalse(lp.printIps(nowhere));
            assertFalse(lp.printSensBnds(nowhere));
            assertFalse(mip.printMip(nowhere));
            assertFalse(new File(nowhere).getParentFile().exists());
        }
    }

    @Test
    public void aBasisFileRestartsTheSimplexWithoutIterations() {
        String bas = scratch("transport.bas");
        int[] rowStat, colStat;
        try (OvixSolver lp = OvixSolver.readMps(example("transport.mps"))) {
            assertEquals(1330.0, solve(lp), 1e-9);
            assertTrue(lp.getIntParm(OvixSolver.LPX_K_ITCNT) > 0);
            lp.setIntParm(OvixSolver.LPX_K_MPSORIG, 1); // the names of the file, as they fit
            assertTrue(lp.writeBas(bas));
            rowStat = new int[lp.getNumRows() + 1];
            colStat = new int[lp.getNumCols() + 1];
            for (int i = 1; i < rowStat.length; i++) rowStat[i] = lp.getRowStat(i);
            for (int j = 1; j < colStat.length; j++) colStat[j] = lp.getColStat(j);
        }
        try (OvixSolver lp = OvixSolver.readMps(example("transport.mps"))) {
            assertTrue(lp.readBas(bas));
            for (int i = 1; i < rowStat.length; i++) assertEquals(rowStat[i], lp.getRowStat(i));
            for (int j = 1; j < colStat.length; j++) assertEquals(colStat[j], lp.getColStat(j));
            assertEquals(1330.0, solve(lp), 1e-9);
            assertEquals(0, lp.getIntParm(OvixSolver.LPX_K_ITCNT));
        }
    }

    /** A subclass with its own reader. */
    public static class Named extends OvixSolver {
        public static Named readMps(String fname) {
            return readMps(fname, Named.class);
        }
    }

    /** A subclass whose constructor makes a native call, creating a problem. */
    public static class Quiet extends OvixSolver {
        public Quiet() {
            setIntParm(LPX_K_MSGLEV, 1);
        }
    }

    /** A subclass without a constructor the readers can use. */
    public static class Configured extends OvixSolver {
        public Configured(int msglev) {
            setIntParm(LPX_K_MSGLEV, msglev);
        }
    }

    /** A subclass whose constructor throws. */
    public static class Refusing extends OvixSolver {
        public Refusing() {
            throw new IllegalStateException("refused");
        }
    }

    /** A subclass that cannot be instantiated. */
    public abstract static class Abstract extends OvixSolver {}

    @Test
    public void readersMakeObjectsOfTheClassAsked() {
        String mps = example("transport.mps");
        try (Named lp = Named.readMps(mps)) {
            assertSame(Named.class, lp.getClass());
            assertEquals(1330.0, solve(lp), 1e-9);
        }
        try (Named a = OvixSolver.readFreemps(example("transport.freemps"), Named.class);
             Named b = OvixSolver.readCpxlp(example("transport.lp"), Named.class)) {
            assertEquals(8, a.getNumRows());
            assertEquals(7, b.getNumRows());
        }
        // The problem read replaces the one the constructor made.
        try (Quiet lp = OvixSolver.readMps(mps, Quiet.class)) {
            assertEquals(8, lp.getNumRows());
            assertEquals(3, lp.getIntParm(OvixSolver.LPX_K_MSGLEV));
        }
        // No object, no problem: nothing to construct when the file is missing.
        assertNull(OvixSolver.readMps(scratch("missing.mps"), Refusing.class));
    }

    @Test
    public void aClassTheReadersCannotConstructRaisesItsError() {
        String mps = example("transport.mps");
        assertThrows(NoSuchMethodError.class, () -> OvixSolver.readMps(mps, Configured.class));
        IllegalStateException e = assertThrows(IllegalStateException.class,
                                               () -> OvixSolver.readMps(mps, Refusing.class));
        assertEquals("refused", e.getMessage());
        assertThrows(InstantiationException.class, () -> OvixSolver.readMps(mps, Abstract.class));
    }
}
