/* A C99 caller of the installed library: uses the routines under both their
   names and their link names, and checks what it gets back. */

#include <stdio.h>
#include <string.h>

#include <ovix.h>

/* Runs the library's main parts from C in separate blocks: strings, trees, random numbers, problem
   objects, the simplex solver, basis factorization, problem files, warm starts and the presolver.
   Each block deletes what it creates, which lets main compare the library's count of allocated
   blocks at the end with the one taken at the start. Failed checks add to this counter, and it
   decides the exit status. */
static int fails = 0;

/* A failure is recorded and the program goes on, so one run can report several. Code after a check
   must therefore still test a pointer before using it, as the file block does with back. */
static void check(int ok, const char *what) {
    if (!ok) {
        printf("FAILED: %s\n", what);
        fails++;
    }
}

static int count_lines(void *info, const char *msg) {
    (void)msg;
    /* info is the int registered with the hook, so the counter belongs to main and must outlive
       the registration. The brackets-free form increments the int, not the pointer. */
    ++*(int *)info;
    return 1;
}

/* Column j of the 2x2 matrix [[2, 1], [0, 4]]. */
static int basis_col(void *info, int j, int rn[], double aa[]) {
    (void)info;
    /* Entries are stored from index 1 and the return value is their number. The zero in row 2 of
       column 1 is left out, hence a count of 1. */
    if (j == 1) {
        rn[1] = 1, aa[1] = 2.0;
        return 1;
    }
    rn[1] = 1, aa[1] = 1.0;
    rn[2] = 2, aa[2] = 4.0;
    return 2;
}

int main(void) {
    LIBENV *env = lib_env_ptr();
    /* Taken before any block allocates, since the last check of main compares against it. */
    int count0 = env->mem_count, lines = 0, val = 0;
    double x = 0.0;
    char buf[64];

    ovx_lib_set_print_hook(&lines, count_lines);
    lib_print("hello from %s", "C");
    lib_set_print_hook(NULL, NULL);
    check(lines == 1, "print hook");

    /* The smallest int is spelled as a difference because 2147483648 does not fit in an int, so a
       plain negated literal would have a wider type. */
    check(lib_str2int("-2147483648", &val) == 0 && val == -2147483647 - 1, "lib_str2int");
    check(ovx_lib_str2dbl("2.5e1", &x) == 0 && x == 25.0, "lib_str2dbl");

    {
        /* Both strings live in the pool and go with it; neither is deleted alone. The second is a
           prefix of the first and must compare as smaller. */
        DMP *pool = create_str_pool();
        STR *a = create_str(pool), *b = create_str(pool);
        set_str(a, "segmented string");
        set_str(b, "segmented");
        check(strcmp(get_str(buf, a), "segmented string") == 0, "get_str");
        check(compare_str(b, a) < 0, "compare_str");
        dmp_delete_pool(pool);
    }
    {
        AVLTREE *tree = avl_create_tree(NULL, avl_strcmp);
        /* The keys go in out of order, so finding a at position 1 shows that the tree sorts them
           and does not just keep the order of insertion. */
        avl_insert_by_key(tree, "b");
        avl_insert_by_key(tree, "a");
        check(strcmp((const char *)avl_find_by_pos(tree, 1)->key, "a") == 0, "avl order");
        avl_delete_tree(tree);
    }
    {
        RNG *rng = rng_create_rand();
        int k, ok = 1;
        /* The result of 1000 draws is gathered in ok, so a bad generator gives one failure line
           and not up to a thousand. */
        for (k = 0; k < 1000; k++) {
            int r = rng_unif_rand(rng, 10);
            if (r < 0 || r > 9) ok = 0;
        }
        check(ok, "rng_unif_rand range");
        rng_delete_rand(rng);
    }
    {
        /* Read before the problem is created, so that the last check of this block also covers its
           names, matrix and index. */
        int total0 = env->mem_total, ind[3] = {0, 0, 0}, type = 0;
        /* The triplets count from 1 and element 0 is a filler. They give 1.5 at (1,1), -2 at (2,1)
           and 4 at (2,2). */
        int ia[4] = {0, 1, 2, 2}, ja[4] = {0, 1, 1, 2};
        double ar[4] = {0, 1.5, -2.0, 4.0}, val[3] = {0, 0, 0}, lb = 0, ub = 0;
        LPX *lp = lpx_create_prob();
        check(lpx_add_rows(lp, 2) == 1 && ovx_lpx_add_cols(lp, 2) == 1, "lpx_add_rows/cols");
        lpx_set_row_name(lp, 2, "cap");
        lpx_set_row_bnds(lp, 1, LPX_DB, -1.0, 3.0);
        /* The 9.0 is no bound of a column of type LPX_LO; the check below expects the upper bound
           to read back as 0. */
        lpx_set_col_bnds(lp, 2, LPX_LO, 0.5, 9.0);
        lpx_load_matrix(lp, 3, ia, ja, ar);
        /* Sorting first lets the check of column 1 name its entries by position, row 1 and then
           row 2. */
        lpx_order_matrix(lp);
        check(lpx_get_num_nz(lp) == 3, "lpx_get_num_nz");
        check(lpx_get_mat_col(lp, 1, ind, val) == 2 && ind[1] == 1 && ind[2] == 2 &&
                  val[1] == 1.5 && val[2] == -2.0,
              "lpx_get_mat_col");
        lpx_get_col_bnds(lp, 2, &type, &lb, &ub);
        check(type == LPX_LO && lb == 0.5 && ub == 0.0, "lpx_get_col_bnds");
        /* Reads the structure directly, which works only if the C header lays out its fields as
           the library does. */
        check(lp->row[1]->type == LPX_DB && lp->row[1]->ub == 3.0, "LPXROW fields");
        check(strcmp(lpx_get_row_name(lp, 2), "cap") == 0, "lpx_get_row_name");
        lpx_create_index(lp);
        check(lpx_find_row(lp, "cap") == 2, "lpx_find_row");
        lpx_set_int_parm(lp, LPX_K_MSGLEV, 1);
        check(lp->msg_lev == 1 && lpx_get_real_parm(lp, LPX_K_TOLBND) == 1e-07, "parameters");
        lpx_delete_prob(lp);
        check(env->mem_total == total0, "lpx_delete_prob releases everything");
    }
    {
        /* max 3 x1 + 2 x2 with x1 + x2 <= 4, x1 + 3 x2 <= 7, 0 <= x1 <= 3:
           optimum 11 at (3, 1). */
        int ia[5] = {0, 1, 1, 2, 2}, ja[5] = {0, 1, 2, 1, 2};
        double ar[5] = {0, 1.0, 1.0, 1.0, 3.0};
        LPX *lp = lpx_create_prob();
        lpx_add_rows(lp, 2);
        lpx_add_cols(lp, 2);
        /* At (3, 1) the first row is at its limit, 3 + 1 = 4, and x1 at its bound 3, while the
           second row has 3 + 3 = 6 of 7. The objective is 9 + 2 = 11. */
        lpx_set_obj_dir(lp, LPX_MAX);
        lpx_set_row_bnds(lp, 1, LPX_UP, 0.0, 4.0);
        lpx_set_row_bnds(lp, 2, LPX_UP, 0.0, 7.0);
        lpx_set_col_bnds(lp, 1, LPX_DB, 0.0, 3.0);
        lpx_set_col_bnds(lp, 2, LPX_LO, 0.0, 0.0);
        lpx_set_obj_coef(lp, 1, 3.0);
        lpx_set_obj_coef(lp, 2, 2.0);
        lpx_load_matrix(lp, 4, ia, ja, ar);
        lpx_set_int_parm(lp, LPX_K_MSGLEV, 0);
        lpx_scale_prob(lp);
        lpx_adv_basis(lp);
        check(ovx_lpx_simplex(lp) == LPX_E_OK && lpx_get_status(lp) == LPX_OPT, "lpx_simplex");
        check(lpx_get_obj_val(lp) > 11.0 - 1e-9 && lpx_get_obj_val(lp) < 11.0 + 1e-9,
              "optimal objective");
        lpx_delete_prob(lp);
    }
    {
        INV *inv = inv_create(2, 50);
        double x[3] = {0.0, 4.0, 8.0};
        check(inv_decomp(inv, NULL, basis_col) == 0, "inv_decomp");
        /* Solves in place: 4 x2 = 8 gives x2 = 2, then 2 x1 + 2 = 4 gives x1 = 1. All divisions
           are by powers of two, so the exact comparison holds. */
        ovx_inv_ftran(inv, x, 0);
        check(x[1] == 1.0 && x[2] == 2.0, "inv_ftran");
        inv_delete(inv);
    }
    {
        /* A problem written in free MPS and in the plain text format reads
           back; a missing file gives NULL. */
        const char *fname = "c_program_io.tmp";
        int ia[2] = {0, 1}, ja[2] = {0, 1};
        double ar[2] = {0, 2.0};
        LPX *lp = lpx_create_prob(), *back;
        lpx_add_rows(lp, 1);
        lpx_add_cols(lp, 1);
        lpx_set_row_name(lp, 1, "r");
        lpx_set_col_name(lp, 1, "x");
        lpx_set_row_bnds(lp, 1, LPX_UP, 0.0, 4.0);
        lpx_set_col_bnds(lp, 1, LPX_LO, 0.0, 0.0);
        lpx_set_obj_coef(lp, 1, 1.0);
        lpx_load_matrix(lp, 1, ia, ja, ar);
        lib_set_print_hook(&lines, count_lines);
        check(lpx_write_freemps(lp, fname) == 0, "lpx_write_freemps");
        back = lpx_read_freemps(fname);
        /* The objective comes back as a free row in front. */
        check(back != NULL && lpx_get_num_rows(back) == 2 && lpx_get_row_ub(back, 2) == 4.0 &&
                  strcmp(lpx_get_col_name(back, 1), "x") == 0,
              "lpx_read_freemps");
        if (back != NULL) lpx_delete_prob(back);
        /* Writes over the MPS file of the same name, which has already been read back. */
        check(ovx_lpx_write_prob(lp, fname) == 0, "lpx_write_prob");
        back = lpx_read_prob(fname);
        check(back != NULL && lpx_get_num_nz(back) == 1 && lpx_get_obj_coef(back, 1) == 1.0,
              "lpx_read_prob");
        if (back != NULL) lpx_delete_prob(back);
        check(lpx_read_mps("no/such/file.mps") == NULL, "lpx_read_mps of a missing file");
        lib_set_print_hook(NULL, NULL);
        remove(fname);
        lpx_delete_prob(lp);
    }
    {
        /* max x1 + 2 x2, x1 + x2 <= 4, x1 + 3 x2 <= 6, 0 <= x1 <= 5, x2 >= 0,
           given its optimal basis: x = (3, 1), x1 = (3 r1 - r2) / 2. */
        int ia[5] = {0, 1, 1, 2, 2}, ja[5] = {0, 1, 2, 1, 2}, ind[3] = {0, 0, 0};
        double ar[5] = {0, 1.0, 1.0, 1.0, 3.0}, val[3] = {0, 0, 0}, x1;
        LPXKKT kkt;
        LPX *lp = lpx_create_prob();
        lpx_add_rows(lp, 2);
        lpx_add_cols(lp, 2);
        lpx_set_obj_dir(lp, LPX_MAX);
        lpx_set_obj_coef(lp, 1, 1.0);
        lpx_set_obj_coef(lp, 2, 2.0);
        lpx_set_row_bnds(lp, 1, LPX_UP, 0.0, 4.0);
        lpx_set_row_bnds(lp, 2, LPX_UP, 0.0, 6.0);
        lpx_set_col_bnds(lp, 1, LPX_DB, 0.0, 5.0);
        lpx_set_col_bnds(lp, 2, LPX_LO, 0.0, 0.0);
        lpx_load_matrix(lp, 4, ia, ja, ar);
        /* Two rows need two basic variables. With both rows at their upper limits 4 and 6, x1 =
           (12 - 6) / 2 = 3 and x2 = (6 - 4) / 2 = 1. */
        lpx_set_row_stat(lp, 1, LPX_NU);
        lpx_set_row_stat(lp, 2, LPX_NU);
        lpx_set_col_stat(lp, 1, LPX_BS);
        lpx_set_col_stat(lp, 2, LPX_BS);
        check(lpx_warm_up(lp) == LPX_E_OK && lpx_get_status(lp) == LPX_OPT, "lpx_warm_up");
        x1 = lpx_get_col_prim(lp, 1);
        check(x1 > 3.0 - 1e-9 && x1 < 3.0 + 1e-9, "basic solution");
        /* Variables are numbered rows first, so 3 is column 1 behind two rows. Its entry for row 1
           is 3/2, hence the window from 1.4 to 1.6. */
        check(ovx_lpx_eval_tab_row(lp, 3, ind, val) == 2 && ind[1] == 1 && val[1] > 1.4 &&
                  val[1] < 1.6,
              "lpx_eval_tab_row");
        lpx_check_kkt(lp, 0, &kkt);
        check(kkt.pe_quality == 'H' && kkt.db_quality == 'H' && kkt.cs_quality == 'H',
              "lpx_check_kkt");
        lpx_delete_prob(lp);
    }
    {
        /* The presolver alone settles x1 + x2 = 2, x1 = 1 (a row singleton);
           its history is readable from C. */
        int ia[4] = {0, 1, 1, 2}, ja[4] = {0, 1, 2, 1};
        double ar[4] = {0, 1.0, 1.0, 1.0};
        LPX *lp = lpx_create_prob();
        LPP *lpp;
        lpx_add_rows(lp, 2);
        lpx_add_cols(lp, 2);
        lpx_set_row_bnds(lp, 1, LPX_FX, 2.0, 2.0);
        lpx_set_row_bnds(lp, 2, LPX_FX, 1.0, 1.0);
        lpx_set_col_bnds(lp, 1, LPX_LO, 0.0, 0.0);
        lpx_set_col_bnds(lp, 2, LPX_LO, 0.0, 0.0);
        lpx_load_matrix(lp, 3, ia, ja, ar);
        lpp = ovx_lpp_create_wksp();
        lpp_load_orig(lpp, lp);
        /* Row 2 fixes x1 at 1, which leaves x2 = 1 in row 1. No row remains, and the history must
           hold at least one step, of a type within the known range. */
        check(lpp_presolve(lpp) == 0 && lpp->row_ptr == NULL && lpp->tqe_list != NULL &&
                  lpp->tqe_list->type >= LPP_EMPTY_ROW && lpp->tqe_list->type <= LPP_FORCING_ROW,
              "lpp_presolve");
        lpp_delete_wksp(lpp);
        lpx_set_int_parm(lp, LPX_K_MSGLEV, 0);
        /* The same problem is now solved through the solver's own presolve option, and x2 must be
           recovered although the presolver removed it. */
        lpx_set_int_parm(lp, LPX_K_PRESOL, 1);
        check(lpx_simplex(lp) == LPX_E_OK && lpx_get_status(lp) == LPX_OPT &&
                  lpx_get_col_prim(lp, 2) == 1.0,
              "lpx_simplex with the presolver");
        lpx_delete_prob(lp);
    }
    check(env->mem_count == count0, "no memory left allocated");
    if (fails == 0) printf("c_program: all checks passed\n");
    return fails == 0 ? 0 : 1;
}
