package org.nalo.ovix;

/** A separate virtual machine for the cases that end the process or print natively. */
public final class OvixChild {
    private OvixChild() {}

    static OvixSolver productMix() {
        // max 10x + 6y + 4z subject to x + y + z <= 100, 10x + 4y + 5z <= 600, 2x + 2y + 6z <= 300
        OvixSolver lp = new OvixSolver();
        lp.setObjDir(OvixSolver.LPX_MAX);
        lp.addRows(3);
        lp.addCols(3);
        lp.setRowBnds(1, OvixSolver.LPX_UP, 0.0, 100.0);
        lp.setRowBnds(2, OvixSolver.LPX_UP, 0.0, 600.0);
        lp.setRowBnds(3, OvixSolver.LPX_UP, 0.0, 300.0);
        double[] cost = {0.0, 10.0, 6.0, 4.0};
        for (int j = 1; j <= 3; j++) {
            lp.setColBnds(j, OvixSolver.LPX_LO, 0.0, 0.0);
            lp.setObjCoef(j, cost[j]);
        }
        int[] ia = {0, 1, 1, 1, 2, 2, 2, 3, 3, 3};
        int[] ja = {0, 1, 2, 3, 1, 2, 3, 1, 2, 3};
        double[] ar = {0, 1, 1, 1, 10, 4, 5, 2, 2, 6};
        lp.loadMatrix(9, ia, ja, ar);
        return lp;
    }

    // The product mix at its optimum, solved without output.
    static OvixSolver solvedProductMix() {
        OvixSolver lp = productMix();
        lp.setIntParm(OvixSolver.LPX_K_MSGLEV, 0);
        if (lp.simplex() != OvixSolver.LPX_E_OK) throw new IllegalStateException("not solved");
        return lp;
    }

    public static void main(String[] args) {
        OvixSolver lp = new OvixSolver();
        String missing = "/nonexistent-ovix-folder/missing";
        switch (args[0]) {
            case "read-missing":
                // Not fatal: the readers print their messages and give null or false.
                boolean all = OvixSolver.readMps(missing + ".mps") == null
                              && OvixSolver.readFreemps(missing + ".freemps") == null
                              && OvixSolver.readCpxlp(missing + ".lp") == null
                              && !productMix().readBas(missing + ".bas");
                System.exit(all ? 7 : 3);
                break;
            case "mip-status-of-lp":
                lp.mipStatus();
                break;
            case "tab-row-unsolved":
                productMix().evalTabRow(1, new int[4], new double[4]);
                break;
            case "tab-row-short-array":
                solvedProductMix().evalTabRow(4, new int[3], new double[4]);
                break;
            case "tab-col-short-array":
                solvedProductMix().evalTabCol(6, new int[4], new double[3]);
                break;
            case "null-file-name":
                productMix().writeMps(null);
                break;
            case "null-kkt":
                solvedProductMix().checkKkt(0, null);
                break;
            case "kkt-unsolved":
                productMix().checkKkt(1, new OvixKkt());
                break;
            case "fatal":
                lp.setColKind(1, OvixSolver.LPX_IV);
                break;
            case "fatal-quiet":
                lp.enablePrints(false);
                lp.setColKind(1, OvixSolver.LPX_IV);
                break;
            case "short-array":
                lp.addRows(3);
                lp.delRows(3, new int[] {0, 1});
                break;
            case "largest-count":
                lp.loadMatrix(Integer.MAX_VALUE, new int[] {0, 1}, new int[] {0, 1},
                              new double[] {0, 1.0});
                break;
            case "quiet-simplex":
                lp.enablePrints(false);
                productMix().simplex();
                break;
            case "loud-simplex":
                lp.enablePrints(false);
                lp.enablePrints(true);
                productMix().simplex();
                break;
            default:
                throw new IllegalArgumentException(args[0]);
        }
        System.out.flush();
        System.exit(7); // only reached when nothing ended the process
    }
}
