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

    public static void main(String[] args) {
        OvixSolver lp = new OvixSolver();
        switch (args[0]) {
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
