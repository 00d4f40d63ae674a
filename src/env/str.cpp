// Segmented strings.

#include <cstring>

#include "env/lib_internal.h"
#include "ovix/str.h"

extern "C" {

// Keeps a string as a length plus a chain of SQE pieces of up to SQE_SIZE bytes, drawn like the
// STR itself from the pool it remembers. set_str rebuilds the chain and get_str copies it out; len
// tells how much of the last piece counts, since pieces carry no terminator. clear_str gives back
// the pieces, delete_str the STR as well.
DMP *create_str_pool(void) {
    return dmp_create_pool(STR_ATOM_SIZE);
}

STR *create_str(DMP *pool) {
    auto *str = static_cast<STR *>(dmp_get_atom(pool));
    str->pool = pool;
    str->len = 0;
    str->head = str->tail = nullptr;
    return str;
}

STR *set_str(STR *str, const char *text) {
    int n = static_cast<int>(std::strlen(text));
    clear_str(str);
    while (n > 0) {
        // A text of SQE_SIZE + 1 bytes makes two pieces, the second holding one byte; an empty
        // text makes none.
        int k = n < SQE_SIZE ? n : SQE_SIZE;
        auto *sqe = static_cast<SQE *>(dmp_get_atom(str->pool));
        std::memcpy(sqe->data, text, static_cast<size_t>(k));
        sqe->next = nullptr;
        str->len += k;
        if (str->head == nullptr)
            str->head = sqe;
        else
            str->tail->next = sqe;
        str->tail = sqe;
        text += k;
        n -= k;
    }
    return str;
}

// The caller's buf must have room for len + 1 bytes, as no size is passed.
char *get_str(char *buf, STR *str) {
    char *out = buf;
    int left = str->len;
    for (SQE *sqe = str->head; left > 0; sqe = sqe->next) {
        xassert(sqe != NULL);
        int k = left < SQE_SIZE ? left : SQE_SIZE;
        std::memcpy(out, sqe->data, static_cast<size_t>(k));
        out += k;
        left -= k;
    }
    *out = '\0';
    return buf;
}

STR *clear_str(STR *str) {
    str->len = 0;
    SQE *sqe = str->head;
    while (sqe != nullptr) {
        // The link is read before its atom goes back to the pool.
        SQE *next = sqe->next;
        dmp_free_atom(str->pool, sqe);
        sqe = next;
    }
    str->head = str->tail = nullptr;
    return str;
}

void delete_str(STR *str) {
    clear_str(str);
    dmp_free_atom(str->pool, str);
}

int compare_str(STR *str1, STR *str2) {
    int n1 = str1->len, n2 = str2->len;
    SQE *sqe1 = str1->head, *sqe2 = str2->head;
    unsigned char buf1[SQE_SIZE], buf2[SQE_SIZE];
    while (n1 > 0 || n2 > 0) {
        // Zero padding makes a proper prefix the smaller string: for "ab" against "abc" the third
        // bytes are 0 and 'c', giving -1.
        std::memset(buf1, 0, sizeof buf1);
        std::memset(buf2, 0, sizeof buf2);
        if (n1 > 0) {
            xassert(sqe1 != NULL);
            int k = n1 < SQE_SIZE ? n1 : SQE_SIZE;
            std::memcpy(buf1, sqe1->data, static_cast<size_t>(k));
            n1 -= k;
            sqe1 = sqe1->next;
        }
        if (n2 > 0) {
            xassert(sqe2 != NULL);
            int k = n2 < SQE_SIZE ? n2 : SQE_SIZE;
            std::memcpy(buf2, sqe2->data, static_cast<size_t>(k));
            n2 -= k;
            sqe2 = sqe2->next;
        }
        for (int k = 0; k < SQE_SIZE; k++)
            if (buf1[k] != buf2[k]) return buf1[k] < buf2[k] ? -1 : +1;
    }
    return 0;
}
}
