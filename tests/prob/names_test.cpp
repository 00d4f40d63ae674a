// Names and the name index.

#include <string>

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "prob/prob_test_util.h"

using prob_test::Prob;

TEST(Names, SetReadAndRemove) {
    Prob lp(2, 2);
    // 255 characters is the longest name accepted; the death test below uses 256.
    const std::string longest(255, 'x');
    EXPECT_EQ(lpx_get_row_name(lp, 1), nullptr);
    lpx_set_prob_name(lp, "prob");
    lpx_set_obj_name(lp, "cost");
    lpx_set_row_name(lp, 1, longest.c_str());
    lpx_set_col_name(lp, 2, "a name longer than one segment");
    EXPECT_STREQ(lpx_get_prob_name(lp), "prob");
    EXPECT_STREQ(lpx_get_obj_name(lp), "cost");
    EXPECT_EQ(lpx_get_row_name(lp, 1), longest);
    EXPECT_STREQ(lpx_get_col_name(lp, 2), "a name longer than one segment");
    EXPECT_EQ(lpx_get_col_name(lp, 1), nullptr);
    // Every name query returns the object's one buffer.
    const char *a = lpx_get_prob_name(lp);
    // This call overwrites the text that a points to, so only the addresses are compared. A caller
    // that needs two names at once has to copy the first.
    const char *b = lpx_get_col_name(lp, 2);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, lp->str_buf);
    // A shorter name replaces a longer one completely.
    lpx_set_col_name(lp, 2, "c");
    // Nothing of the earlier, longer text may follow the new end of the string.
    EXPECT_STREQ(lpx_get_col_name(lp, 2), "c");

    ovx_test::MemSnapshot before_removal;
    lpx_set_prob_name(lp, nullptr);
    // An empty string and a null pointer both remove a name, and each is tried on two of the four
    // kinds of name.
    lpx_set_obj_name(lp, "");
    lpx_set_row_name(lp, 1, "");
    lpx_set_col_name(lp, 2, nullptr);
    EXPECT_EQ(lpx_get_prob_name(lp), nullptr);
    EXPECT_EQ(lpx_get_obj_name(lp), nullptr);
    EXPECT_EQ(lpx_get_row_name(lp, 1), nullptr);
    EXPECT_EQ(lpx_get_col_name(lp, 2), nullptr);
    EXPECT_EQ(lp->str_pool->count, 0) << "every segment and descriptor is returned";
    lpx_set_row_name(lp, 2, nullptr); // removing a missing name is harmless
}

TEST(NamesDeathTest, TooLongAndOutOfRange) {
    Prob lp(1, 1);
    // One character over the limit.
    const std::string too_long(256, 'y');
    const char *s = too_long.c_str();
    EXPECT_FAULT(lpx_set_prob_name(lp, s), "lpx_set_prob_name: problem name too long");
    EXPECT_FAULT(lpx_set_obj_name(lp, s), "lpx_set_obj_name: objective name too long");
    EXPECT_FAULT(lpx_set_row_name(lp, 1, s), "lpx_set_row_name: i = 1; row name too long");
    EXPECT_FAULT(lpx_set_col_name(lp, 1, s), "lpx_set_col_name: j = 1; column name too long");
    // The name itself is acceptable here, so the fault is due to the number alone.
    EXPECT_FAULT(lpx_set_row_name(lp, 2, "r"), "lpx_set_row_name: i = 2; row number out of range");
    EXPECT_FAULT(lpx_set_col_name(lp, 0, "c"),
                 "lpx_set_col_name: j = 0; column number out of range");
    EXPECT_FAULT(lpx_get_row_name(lp, 0), "lpx_get_row_name: i = 0; row number out of range");
    EXPECT_FAULT(lpx_get_col_name(lp, 2), "lpx_get_col_name: j = 2; column number out of range");
}

TEST(NameIndex, FollowsRenamesDuplicatesAndDeletions) {
    Prob lp(6, 3);
    lpx_set_row_name(lp, 2, "c");
    lpx_set_row_name(lp, 3, "a");
    lpx_set_row_name(lp, 5, "c");
    lpx_set_col_name(lp, 1, "x");
    lpx_create_index(lp);
    ASSERT_NE(lp->r_tree, nullptr);
    ASSERT_NE(lp->c_tree, nullptr);
    // Rows 2, 3 and 5 have names. The two rows called "c" have a node each, so equal names are not
    // merged.
    EXPECT_EQ(lp->r_tree->size, 3);
    EXPECT_EQ(lp->row[1]->node, nullptr) << "unnamed rows have no node";
    // Row and node point at each other. A rename or deletion starts from the row to find its node,
    // and a lookup starts from the node to find the row.
    EXPECT_EQ(lp->row[3]->node->link, lp->row[3]);
    EXPECT_EQ(lpx_find_row(lp, "c"), 5) << "the highest-numbered of equal names";
    EXPECT_EQ(lpx_find_row(lp, "a"), 3);
    EXPECT_EQ(lpx_find_col(lp, "x"), 1);
    EXPECT_EQ(lpx_find_col(lp, "y"), 0);
    // A name that no row could have, whether empty, null or too long, gives 0 like any unknown
    // name and is not a fault.
    EXPECT_EQ(lpx_find_row(lp, ""), 0);
    EXPECT_EQ(lpx_find_row(lp, nullptr), 0);
    EXPECT_EQ(lpx_find_row(lp, std::string(256, 'a').c_str()), 0);

    // Renames keep the index current; the name set last wins among equals.
    lpx_set_row_name(lp, 3, "b");
    // The old entry must go when row 3 is renamed; otherwise "a" would still lead to it.
    EXPECT_EQ(lpx_find_row(lp, "a"), 0);
    EXPECT_EQ(lpx_find_row(lp, "b"), 3);
    // Row 2 already has this name, but setting it again enters it anew, so it now wins over row 5.
    lpx_set_row_name(lp, 2, "c");
    EXPECT_EQ(lpx_find_row(lp, "c"), 2);
    lpx_set_row_name(lp, 6, "b");
    EXPECT_EQ(lpx_find_row(lp, "b"), 6);
    // With row 6 unnamed, the older "b" of row 3 is found again: the later entry had only hidden
    // it.
    lpx_set_row_name(lp, 6, "");
    EXPECT_EQ(lpx_find_row(lp, "b"), 3);
    EXPECT_EQ(lp->row[6]->node, nullptr);
    lpx_set_col_name(lp, 3, "z");
    EXPECT_EQ(lpx_find_col(lp, "z"), 3);

    // Deletion removes the entries and renumbering shows in the answers.
    const int num[] = {0, 1, 2};
    // The named rows are 2 ("c"), 3 ("b") and 5 ("c"). Deleting rows 1 and 2 removes one node, as
    // row 1 has none, and old rows 3 and 5 become 1 and 3.
    lpx_del_rows(lp, 2, num);
    EXPECT_EQ(lpx_find_row(lp, "c"), 3) << "old row 5";
    EXPECT_EQ(lpx_find_row(lp, "b"), 1) << "old row 3";
    EXPECT_EQ(lp->r_tree->size, 2);
    const int cnum[] = {0, 1};
    // Column 1 takes "x" with it, and "z" moves from column 3 to column 2.
    lpx_del_cols(lp, 1, cnum);
    EXPECT_EQ(lpx_find_col(lp, "x"), 0);
    EXPECT_EQ(lpx_find_col(lp, "z"), 2);
    EXPECT_EQ(lp->c_tree->size, 1);

    // A second create changes nothing.
    AVLTREE *r_tree = lp->r_tree;
    lpx_create_index(lp);
    // The same tree with the same size: neither rebuilt nor filled a second time.
    EXPECT_EQ(lp->r_tree, r_tree);
    EXPECT_EQ(lp->r_tree->size, 2);

    // Without the index the names still change; a new index sees them.
    lpx_delete_index(lp);
    EXPECT_EQ(lp->r_tree, nullptr);
    EXPECT_EQ(lp->c_tree, nullptr);
    // The rows outlive the index, so a node pointer left behind would refer to freed memory at the
    // next rename.
    for (int i = 1; i <= lp->m; i++) EXPECT_EQ(lp->row[i]->node, nullptr);
    lpx_set_row_name(lp, 2, "d");
    lpx_delete_index(lp); // twice is harmless
    lpx_create_index(lp);
    EXPECT_EQ(lpx_find_row(lp, "d"), 2);
    // Row 3 kept its name while no index existed, because names are stored apart from the index.
    EXPECT_EQ(lpx_find_row(lp, "c"), 3);
}

TEST(NameIndexDeathTest, LookupWithoutIndex) {
    Prob lp(1, 1);
    EXPECT_FAULT(lpx_find_row(lp, "r"), "lpx_find_row: row index does not exist");
    EXPECT_FAULT(lpx_find_col(lp, "c"), "lpx_find_col: column index does not exist");
    // Deleting the index must bring back the state before its creation, so the same faults are
    // expected again.
    lpx_create_index(lp);
    lpx_delete_index(lp);
    EXPECT_FAULT(lpx_find_row(lp, "r"), "lpx_find_row: row index does not exist");
    EXPECT_FAULT(lpx_find_col(lp, "c"), "lpx_find_col: column index does not exist");
}
