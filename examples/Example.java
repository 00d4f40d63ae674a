import org.nalo.ovix.OvixSolver;

public class Example {
    public static void main(String[] args) {
        try (OvixSolver lp = new OvixSolver()) {
            lp.setObjDir(OvixSolver.LPX_MAX);               // maximize z = 3x + 2y
            lp.addRows(2);
            lp.addCols(2);
            lp.setRowBnds(1, OvixSolver.LPX_UP, 0.0, 4.0);  // x +  y <= 4
            lp.setRowBnds(2, OvixSolver.LPX_UP, 0.0, 6.0);  // x + 3y <= 6
            lp.setColBnds(1, OvixSolver.LPX_LO, 0.0, 0.0);  // x >= 0
            lp.setColBnds(2, OvixSolver.LPX_LO, 0.0, 0.0);  // y >= 0
            lp.setObjCoef(1, 3.0);
            lp.setObjCoef(2, 2.0);
            lp.loadMatrix(4, new int[] {0, 1, 1, 2, 2}, new int[] {0, 1, 2, 1, 2},
                          new double[] {0, 1, 1, 1, 3});  // entry 0 of each array is unused
            lp.simplex();
            System.out.println("z = " + lp.getObjVal() + ", x = " + lp.getColPrim(1)
                               + ", y = " + lp.getColPrim(2));
        }
    }
}
