import java.io.File;
import org.nalo.ovix.OvixSolver;

// Reads guards.mod with its data guards.dat (from the folder given as the
// argument, or the current one), solves it and prints how many guards each
// tower gets.
public class ModelExample {
    public static void main(String[] args) {
        String dir = args.length > 0 ? args[0] : ".";
        String model = new File(dir, "guards.mod").getPath();
        String data = new File(dir, "guards.dat").getPath();
        // The output of the model's printf before solve goes to the standard output.
        OvixSolver lp = OvixSolver.readModel(model, data, null);
        if (lp == null) System.exit(1); // the translator has printed why
        try (lp) {
            lp.setIntParm(OvixSolver.LPX_K_MSGLEV, 1); // errors only
            if (lp.simplex() != OvixSolver.LPX_E_OK || lp.getStatus() != OvixSolver.LPX_OPT)
                System.exit(1);
            System.out.println("LP relaxation: " + lp.getObjName() + " = " + lp.getObjVal());
            // guards are whole people: the model's variables are integer, so the problem
            // is a MIP, solved by branch and bound from the relaxation
            if (lp.integer() != OvixSolver.LPX_E_OK || lp.mipStatus() != OvixSolver.LPX_I_OPT)
                System.exit(1);
            for (int j = 1; j <= lp.getNumCols(); j++)
                System.out.println(lp.getColName(j) + " = " + lp.mipColVal(j));
            System.out.println(lp.getObjName() + " = " + lp.mipObjVal());
        }
    }
}
