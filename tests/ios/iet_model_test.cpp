// Enumeration tree against a model kept by the test: random searches clone,
// revive, edit (rows and columns added and deleted, bounds, statuses,
// objective, patterns, names), freeze and delete nodes, and every node
// revived must rebuild exactly the subproblem the model holds for it.

#include <algorithm>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "ios/iet_test_util.h"

using iet_test::id_of;
using iet_test::tag;
using iet_test::Tree;

namespace {

// The defaulted equality allows no tolerance, so the tree must hand back the very bounds that were
// set.
struct RowM {
    intptr_t id;
    int type;
    double lb, ub;
    int stat;
    bool operator==(const RowM &) const = default;
};

struct ColM {
    intptr_t id;
    int type;
    double lb, ub, coef;
    int stat;
    bool operator==(const ColM &) const = default;
};

// A subproblem: rows and columns in order, told apart by their ids.  Names
// belong to the rows and columns themselves, in every node.
struct State {
    std::vector<RowM> rows;
    std::vector<ColM> cols;
    double c0 = 0.0;
    // Keyed by row id and column id, not by number, so an element keeps its key when deletions
    // renumber the rows or columns around it.
    std::map<std::pair<intptr_t, intptr_t>, double> a;
    // Left empty in the states kept by Search; with_names() fills it in just before a comparison.
    std::map<intptr_t, std::string> names; // of the rows and columns present
    bool operator==(const State &) const = default;
};

// For failure messages.
void PrintTo(const State &s, std::ostream *os) {
    *os << "\nrows:";
    for (const RowM &r : s.rows)
        *os << " [" << r.id << " " << r.type << " " << r.lb << " " << r.ub << " " << r.stat << "]";
    *os << "\ncols:";
    for (const ColM &c : s.cols)
        *os << " [" << c.id << " " << c.type << " " << c.lb << " " << c.ub << " " << c.coef << " "
            << c.stat << "]";
    *os << "\nc0: " << s.c0 << "\na:";
    for (const auto &[ij, v] : s.a) *os << " (" << ij.first << "," << ij.second << ")=" << v;
    *os << "\nnames:";
    for (const auto &[id, name] : s.names) *os << " " << id << "='" << name << "'";
}

// A row never named and a column whose name was removed both compare as an empty string.
std::string name_of(const char *name) {
    return name == nullptr ? "" : name;
}

// Builds a State from the current subproblem through the getters, turning links into ids, and
// checks on the way that the row lists, the column lists and the count of non-zeros agree.
State read(IET *iet) {
    State s;
    int m = iet_get_num_rows(iet), n = iet_get_num_cols(iet);
    for (int i = 1; i <= m; i++) {
        RowM r{id_of(iet_get_row_link(iet, i)), 0, 0, 0, iet_get_row_stat(iet, i)};
        r.type = iet_get_row_bnds(iet, i, &r.lb, &r.ub);
        s.rows.push_back(r);
        s.names[r.id] = name_of(iet_get_row_name(iet, i));
    }
    for (int j = 1; j <= n; j++) {
        ColM c{id_of(iet_get_col_link(iet, j)), 0, 0, 0, iet_get_obj_coef(iet, j),
               iet_get_col_stat(iet, j)};
        c.type = iet_get_col_bnds(iet, j, &c.lb, &c.ub);
        s.cols.push_back(c);
        s.names[c.id] = name_of(iet_get_col_name(iet, j));
    }
    s.c0 = iet_get_obj_coef(iet, 0);
    // Entry 0 is unused, hence the extra place; one pair of arrays serves rows of n elements and
    // columns of m.
    std::vector<int> ind(1 + std::max(m, n));
    std::vector<double> val(1 + std::max(m, n));
    int nz = 0;
    for (int i = 1; i <= m; i++) {
        int len = iet_get_mat_row(iet, i, ind.data(), val.data());
        // ind[t] is a column number in this node. With columns of ids 4 and 9, an element of row
        // id 2 in column 2 is stored under (2, 9).
        for (int t = 1; t <= len; t++) s.a[{s.rows[i - 1].id, s.cols[ind[t] - 1].id}] = val[t];
        nz += len;
    }
    EXPECT_EQ(nz, iet_get_num_nz(iet));
    // An element listed twice in a row would count twice in nz but take one place in the map.
    EXPECT_EQ(static_cast<int>(s.a.size()), nz) << "no element twice";
    for (int j = 1; j <= n; j++) {
        int len = iet_get_mat_col(iet, j, ind.data(), val.data());
        for (int t = 1; t <= len; t++) {
            auto it = s.a.find({s.rows[ind[t] - 1].id, s.cols[j - 1].id});
            EXPECT_TRUE(it != s.a.end() && it->second == val[t]) << "column lists agree";
        }
    }
    return s;
}

class Search {
  public:
    // The lambda captures nothing and reaches the object through info. The tree holds that
    // pointer, so a Search must stay where it was built.
    explicit Search(unsigned seed) : gen_(seed) {
        iet_install_hook(
            t_,
            [](void *info, int event, const char *, void *link) {
                if (event != IET_DEL_NODE) static_cast<Search *>(info)->deleted_[id_of(link)]++;
            },
            this);
        model_[1] = State{};
    }

    // Each step checks a random active node against its model, edits both alike, freezes the node
    // and then may clone or delete. Deleting needs a second active node and cloning leaves at
    // least one child, so the model never runs empty.
    void run(int steps) {
        for (int step = 0; step < steps && !model_.empty(); step++) {
            int p = random_active();
            iet_revive_node(t_, p);
            // A mismatch returns from run() at once with the node still current, which is why
            // finish() may have to freeze one.
            ASSERT_EQ(read(t_), with_names(model_[p])) << "node " << p << " at step " << step;
            State s = model_[p];
            int edits = pick(0, 8);
            for (int e = 0; e < edits; e++) edit(s);
            ASSERT_EQ(read(t_), with_names(s)) << "the working area after the edits";
            iet_freeze_node(t_);
            model_[p] = s;
            if (pick(0, 9) == 0) expect_nothing_stored(p);
            int what = pick(0, 9);
            if (what < 5) {
                std::vector<int> ref(1 + 3);
                int nnn = pick(1, 3);
                iet_clone_node(t_, p, nnn, ref.data());
                // Children start as copies of the frozen parent. It is erased only after the
                // copies, because a node with children is no longer active.
                for (int k = 1; k <= nnn; k++) model_[ref[k]] = model_[p];
                model_.erase(p);
            } else if (what < 8 && model_.size() > 1) {
                int q = random_active();
                iet_delete_node(t_, q);
                model_.erase(q);
            }
        }
    }

    // Every row and column went to the hook exactly once.
    void finish() {
        if (iet_get_curr_node(t_) != 0) iet_freeze_node(t_);
        while (t_->head != nullptr) iet_delete_node(t_, t_->head->p);
        // Ids run without gaps from 1. operator[] yields 0 for an id the hook never saw, so a
        // missing call fails just as a repeated one does.
        for (intptr_t id = 1; id < next_id_; id++) EXPECT_EQ(deleted_[id], 1) << "id " << id;
    }

  private:
    // Names are joined on here because a rename in one node shows in every other node with that
    // row or column; names copied into each state would go stale.
    State with_names(State s) const {
        for (const RowM &r : s.rows) s.names[r.id] = names_.at(r.id);
        for (const ColM &c : s.cols) s.names[c.id] = names_.at(c.id);
        return s;
    }

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen_); }

    int random_active() {
        auto it = model_.begin();
        std::advance(it, pick(0, static_cast<int>(model_.size()) - 1));
        return it->first;
    }

    double value() { return pick(-20, 20) * 0.5; }

    std::string random_name() {
        if (pick(0, 2) == 0) return "";
        std::string name = std::to_string(pick(0, 99999));
        name.append(pick(0, 20), 'x');
        return name;
    }

    // Reviving and freezing again adds nothing to the node.
    void expect_nothing_stored(int p) {
        // If freezing an unedited node stored records, one of these five pools would show a higher
        // count.
        const DMP *pools[] = {t_->bqe_pool, t_->cqe_pool, t_->aqe_pool, t_->aij_pool, t_->sqe_pool};
        int before[5];
        for (int k = 0; k < 5; k++) before[k] = pools[k]->count;
        iet_revive_node(t_, p);
        iet_freeze_node(t_);
        for (int k = 0; k < 5; k++) EXPECT_EQ(pools[k]->count, before[k]);
    }

    // The model does not predict how the tree fits a status to a type. It takes over the result,
    // so the check is that statuses survive freezing and reviving.
    void read_back_status(State &s) {
        for (size_t i = 0; i < s.rows.size(); i++)
            s.rows[i].stat = iet_get_row_stat(t_, static_cast<int>(i) + 1);
        for (size_t j = 0; j < s.cols.size(); j++)
            s.cols[j].stat = iet_get_col_stat(t_, static_cast<int>(j) + 1);
    }

    // Bounds in the form the type stores them.
    void bounds(int &type, double &lb, double &ub) {
        type = pick(IET_FR, IET_FX);
        // The gap is 0.5 to 5, never 0, since equal bounds are refused for IET_DB.
        lb = value(), ub = lb + 0.5 * pick(1, 10);
        if (type == IET_FR) lb = ub = 0.0;
        if (type == IET_LO) ub = 0.0;
        // A pick of 3 and 4.5 becomes 0 and 4.5, which is what the getter will report.
        if (type == IET_UP) lb = 0.0;
        if (type == IET_FX) ub = lb;
    }

    // Some of the numbers 1..count, in random order.
    std::vector<int> some(int count, int most) {
        // Both arguments must be at least 1. Shuffling and then cutting gives distinct numbers, as
        // the tree refuses duplicates: with count 2, most 3 and a pick of 3, both numbers are
        // returned.
        std::vector<int> all(count);
        for (int k = 0; k < count; k++) all[k] = k + 1;
        std::shuffle(all.begin(), all.end(), gen_);
        all.resize(std::min(count, pick(1, most)));
        return all;
    }

    // Makes one random edit in the current node and the same one in s. m and n are the sizes
    // before the edit; an edit that needs a row or column the node lacks does nothing.
    void edit(State &s) {
        int m = static_cast<int>(s.rows.size()), n = static_cast<int>(s.cols.size());
        switch (pick(0, 11)) {
        case 0: {
            int k = pick(1, 3);
            iet_add_rows(t_, k);
            for (int i = m + 1; i <= m + k; i++) {
                std::string name = random_name();
                iet_set_row_link(t_, i, tag(next_id_));
                if (!name.empty()) iet_set_row_name(t_, i, name.c_str());
                names_[next_id_] = name;
                s.rows.push_back({next_id_++, IET_FR, 0.0, 0.0, IET_BS});
            }
            break;
        }
        case 1: {
            int k = pick(1, 3);
            iet_add_cols(t_, k);
            for (int j = n + 1; j <= n + k; j++) {
                iet_set_col_link(t_, j, tag(next_id_));
                names_[next_id_] = "";
                s.cols.push_back({next_id_++, IET_FX, 0.0, 0.0, 0.0, IET_NS});
            }
            break;
        }
        case 2: {
            if (m == 0) break;
            std::vector<int> num = some(m, 3);
            // The call reads from entry 1, so a dummy goes in front, left out of the count and the
            // search.
            num.insert(num.begin(), 0);
            iet_del_rows(t_, static_cast<int>(num.size()) - 1, num.data());
            std::vector<RowM> kept;
            for (int i = 1; i <= m; i++) {
                if (std::find(num.begin() + 1, num.end(), i) != num.end()) {
                    // s.rows stays whole until the loop ends, so i is still the number before
                    // deletion. With ids 4, 7, 9 and row 2 deleted, the elements of 7 go and 4, 9
                    // remain in order.
                    std::erase_if(s.a,
                                  [&](const auto &e) { return e.first.first == s.rows[i - 1].id; });
                } else {
                    kept.push_back(s.rows[i - 1]);
                }
            }
            s.rows = kept;
            break;
        }
        case 3: {
            if (n == 0) break;
            std::vector<int> num = some(n, 3);
            num.insert(num.begin(), 0);
            iet_del_cols(t_, static_cast<int>(num.size()) - 1, num.data());
            std::vector<ColM> kept;
            for (int j = 1; j <= n; j++) {
                if (std::find(num.begin() + 1, num.end(), j) != num.end()) {
                    std::erase_if(
                        s.a, [&](const auto &e) { return e.first.second == s.cols[j - 1].id; });
                } else {
                    kept.push_back(s.cols[j - 1]);
                }
            }
            s.cols = kept;
            break;
        }
        case 4:
            if (m > 0) {
                int i = pick(1, m);
                RowM &r = s.rows[i - 1];
                bounds(r.type, r.lb, r.ub);
                iet_set_row_bnds(t_, i, r.type, r.lb, r.ub);
                read_back_status(s);
            }
            break;
        case 5:
            if (n > 0) {
                int j = pick(1, n);
                ColM &c = s.cols[j - 1];
                bounds(c.type, c.lb, c.ub);
                iet_set_col_bnds(t_, j, c.type, c.lb, c.ub);
                read_back_status(s);
            }
            break;
        case 6: {
            int j = pick(0, n);
            double c = value();
            iet_set_obj_coef(t_, j, c);
            (j == 0 ? s.c0 : s.cols[j - 1].coef) = c;
            break;
        }
        case 7:
        case 8:
            if (m > 0 && n > 0) {
                int i = pick(1, m);
                std::vector<int> ind = some(n, n);
                if (pick(0, 4) == 0) ind.clear();
                std::vector<double> val;
                intptr_t rid = s.rows[i - 1].id;
                // A new pattern replaces the whole row, so elements in columns that ind does not
                // name must go too.
                std::erase_if(s.a, [&](const auto &e) { return e.first.first == rid; });
                for (int j : ind) {
                    double v = value();
                    if (v == 0.0) v = 1.0;
                    val.push_back(v);
                    s.a[{rid, s.cols[j - 1].id}] = v;
                }
                ind.insert(ind.begin(), 0), val.insert(val.begin(), 0.0);
                iet_set_mat_row(t_, i, static_cast<int>(ind.size()) - 1, ind.data(), val.data());
            }
            break;
        case 9:
            if (m > 0 && n > 0) {
                int j = pick(1, n);
                std::vector<int> ind = some(m, m);
                if (pick(0, 4) == 0) ind.clear();
                std::vector<double> val;
                intptr_t cid = s.cols[j - 1].id;
                std::erase_if(s.a, [&](const auto &e) { return e.first.second == cid; });
                for (int i : ind) {
                    double v = value();
                    if (v == 0.0) v = -1.0;
                    val.push_back(v);
                    s.a[{s.rows[i - 1].id, cid}] = v;
                }
                ind.insert(ind.begin(), 0), val.insert(val.begin(), 0.0);
                iet_set_mat_col(t_, j, static_cast<int>(ind.size()) - 1, ind.data(), val.data());
            }
            break;
        case 10:
            // The status picked may not suit the type, and the tree then adjusts it, hence the
            // reading back.
            if (m > 0) iet_set_row_stat(t_, pick(1, m), pick(IET_BS, IET_NS));
            if (n > 0) iet_set_col_stat(t_, pick(1, n), pick(IET_BS, IET_NS));
            read_back_status(s);
            break;
        default:
            if (n > 0) {
                int j = pick(1, n);
                std::string name = random_name();
                iet_set_col_name(t_, j, name.empty() ? nullptr : name.c_str());
                // Goes to the shared table, not to s, since every node with this column sees the
                // new name.
                names_[s.cols[j - 1].id] = name;
            }
            break;
        }
    }

    Tree t_;
    std::mt19937 gen_;
    std::map<int, State> model_; // the active nodes
    // Starts at 1 because 0 is what a null link reads as.
    intptr_t next_id_ = 1;
    std::map<intptr_t, std::string> names_;
    std::map<intptr_t, int> deleted_;
};

TEST(IetModel, RevivedNodesRebuildTheirSubproblems) {
    // Taken before the first tree exists and compared after the last Search is gone, so a block
    // left over shows.
    ovx_test::MemSnapshot snap;
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        Search search(seed);
        search.run(400);
        search.finish();
    }
    EXPECT_TRUE(snap.unchanged());
}

} // namespace
