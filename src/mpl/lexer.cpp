// Lexical analysis of the model and data sections.

#include <cstring>

#include "mpl/mpl_internal.h"

namespace {

// Turns the characters of a model into tokens, one for each call of mpl_get_token, working from
// the single current character in mpl->c. scan_token skips blanks and comments, then picks a
// scanner by the first character and by flag_d, since model text and data text split into tokens
// differently. The result is left in token, image, imlen and value of the MPL record.
// mpl_get_token also keeps the token before the current one, which lets mpl_unget_token step back
// by one.
bool is_letter(int c) {
    return ('A' <= c && c <= 'Z') || ('a' <= c && c <= 'z');
}

bool is_digit(int c) {
    return '0' <= c && c <= '9';
}

bool is_alnum(int c) {
    return is_letter(c) || is_digit(c);
}

struct Keyword {
    const char *text;
    int token;
};

// Matched exactly, so In or IN stays a T_NAME. The words and, or and not share their tokens with
// &&, || and !, so the token alone does not tell which spelling was read.
const Keyword kKeywords[] = {{"and", T_AND},     {"by", T_BY},           {"cross", T_CROSS},
                             {"diff", T_DIFF},   {"div", T_DIV},         {"else", T_ELSE},
                             {"if", T_IF},       {"in", T_IN},           {"inter", T_INTER},
                             {"less", T_LESS},   {"mod", T_MOD},         {"not", T_NOT},
                             {"or", T_OR},       {"symdiff", T_SYMDIFF}, {"then", T_THEN},
                             {"union", T_UNION}, {"within", T_WITHIN}};

// A lexical error shows the partial token in the context.
#define lexical_error(mpl, ...) (mpl_enter_context(mpl), mpl_error(mpl, __VA_ARGS__))

// The rest of a numeric literal after its integer digits (and a point
// already appended when it began with one): fraction, exponent, checks and
// conversion.
void finish_number(MPL *mpl, bool point_seen) {
    // The point has to be consumed before it is known whether it begins a fraction or a pair of
    // dots. In 1..5 the image grows to "1.", is cut back to "1", and dots_pending tells the next
    // scan that one dot is already gone.
    if (!point_seen && mpl->c == '.') {
        mpl_append_char(mpl);
        if (mpl->c == '.') {
            // "1..": the literal ends before the dots
            mpl->imlen--;
            mpl->image[mpl->imlen] = '\0';
            mpl->dots_pending = 1;
            goto convert;
        }
        point_seen = true;
    }
    if (point_seen)
        while (is_digit(mpl->c)) mpl_append_char(mpl);
    if (mpl->c == 'e' || mpl->c == 'E') {
        mpl_append_char(mpl);
        if (mpl->c == '+' || mpl->c == '-') mpl_append_char(mpl);
        if (!is_digit(mpl->c)) lexical_error(mpl, "numeric literal %s incomplete", mpl->image);
        while (is_digit(mpl->c)) mpl_append_char(mpl);
    }
    // A letter straight after the number is refused rather than starting a new token: 12abc is
    // reported as symbol 12a... and not split into 12 and abc.
    if (is_letter(mpl->c) || mpl->c == '_')
        lexical_error(mpl, "symbol %s%c... should be enclosed in quotes", mpl->image, mpl->c);
convert:
    if (lib_str2dbl(mpl->image, &mpl->value) != 0)
        lexical_error(mpl, "cannot convert numeric literal %s to floating-point number",
                      mpl->image);
}

// Gathers the text between the quotes, without them. A doubled quote stands for one: in 'it''s'
// the first of the pair is skipped and the second appended, giving it's. The other kind of quote
// is plain text.
void scan_string(MPL *mpl) {
    int quote = mpl->c;
    mpl->token = T_STRING;
    mpl_get_char(mpl);
    for (;;) {
        if (mpl->c == '\n' || mpl->c == EOF)
            lexical_error(mpl, "unexpected end of line; string literal incomplete");
        if (mpl->c == quote) {
            mpl_get_char(mpl);
            if (mpl->c != quote) break;
        }
        mpl_append_char(mpl);
    }
}

// Operators and delimiters of both modes; false if c begins none.
bool scan_delimiter(MPL *mpl) {
    // a one-character token, and the two-character ones that extend it
    auto take = [mpl](int token) {
        mpl->token = token;
        mpl_append_char(mpl);
    };
    auto extend = [mpl](int second, int token) {
        if (mpl->c != second) return false;
        mpl->token = token;
        mpl_append_char(mpl);
        return true;
    };
    switch (mpl->c) {
    case '!':
        take(T_NOT);
        extend('=', T_NE);
        return true;
    case '&':
        take(T_CONCAT);
        extend('&', T_AND);
        return true;
    case '*':
        take(T_ASTERISK);
        extend('*', T_POWER);
        return true;
    case '/':
        take(T_SLASH);
        return true;
    case '<':
        take(T_LT);
        // Once = has been taken, > must not be tried, or <=> would come out as one T_NE instead of
        // T_LE followed by T_GT.
        if (!extend('=', T_LE)) extend('>', T_NE);
        return true;
    case '=':
        take(T_EQ);
        extend('=', T_EQ);
        return true;
    case '>':
        take(T_GT);
        extend('=', T_GE);
        return true;
    case '^':
        take(T_POWER);
        return true;
    case '|':
        take(T_BAR);
        extend('|', T_OR);
        return true;
    case '(':
        take(T_LEFT);
        return true;
    case ')':
        take(T_RIGHT);
        return true;
    case ',':
        take(T_COMMA);
        return true;
    case ':':
        take(T_COLON);
        extend('=', T_ASSIGN);
        return true;
    case ';':
        take(T_SEMICOLON);
        return true;
    case '[':
        take(T_LBRACKET);
        return true;
    case ']':
        take(T_RBRACKET);
        return true;
    case '{':
        take(T_LBRACE);
        return true;
    case '}':
        take(T_RBRACE);
        return true;
    default:
        return false;
    }
}

void scan_model_name(MPL *mpl) {
    mpl->token = T_NAME;
    while (is_alnum(mpl->c) || mpl->c == '_') mpl_append_char(mpl);
    // Tested before the keyword table, as s.t. is a single token with points in it. A point
    // directly after s commits the scan, so s.x is an error and not the name s with something
    // after it.
    if (std::strcmp(mpl->image, "s") == 0 && mpl->c == '.') {
        mpl_append_char(mpl);
        if (mpl->c != 't') lexical_error(mpl, "keyword s.t. incomplete");
        mpl_append_char(mpl);
        if (mpl->c != '.') lexical_error(mpl, "keyword s.t. incomplete");
        mpl_append_char(mpl);
        mpl->token = T_ST;
        return;
    }
    for (const Keyword &k : kKeywords)
        if (std::strcmp(mpl->image, k.text) == 0) {
            mpl->token = k.token;
            break;
        }
}

// Takes the longest run of symbol characters and only then asks whether it is a number: -5 becomes
// T_NUMBER, while 1-a stays T_SYMBOL. A result of 1 from lib_str2dbl is an error; any other
// nonzero result means plain text.
void scan_data_symbol(MPL *mpl) {
    mpl->token = T_SYMBOL;
    while (is_alnum(mpl->c) || mpl->c == '+' || mpl->c == '-' || mpl->c == '.' || mpl->c == '_')
        mpl_append_char(mpl);
    switch (lib_str2dbl(mpl->image, &mpl->value)) {
    case 0:
        mpl->token = T_NUMBER;
        break;
    case 1:
        lexical_error(mpl, "cannot convert numeric literal %s to floating-point number",
                      mpl->image);
    default:
        mpl->value = 0.0;
        break;
    }
}

// Scans the token that begins at the current character.
void scan_token(MPL *mpl) {
    for (;;) {
        // Reset on every round, because a slash that turned out to open a comment has already been
        // put into image.
        mpl->token = 0;
        mpl->imlen = 0;
        mpl->image[0] = '\0';
        mpl->value = 0.0;
        while (mpl->c == ' ' || mpl->c == '\n') mpl_get_char(mpl);
        if (mpl->c == EOF) {
            mpl->token = T_EOF;
            return;
        }
        if (mpl->c == '#') {
            while (mpl->c != '\n' && mpl->c != EOF) mpl_get_char(mpl);
            continue;
        }
        if (mpl->c == '/') {
            mpl_append_char(mpl);
            if (mpl->c != '*') {
                mpl->token = T_SLASH;
                return;
            }
            mpl_get_char(mpl);
            for (;;) {
                if (mpl->c == EOF) {
                    std::strcpy(mpl->image, "/*");
                    mpl->imlen = 2;
                    lexical_error(mpl, "unexpected end of file; comment sequence incomplete");
                }
                if (mpl->c == '*') {
                    mpl_get_char(mpl);
                    if (mpl->c == '/') break;
                } else {
                    mpl_get_char(mpl);
                }
            }
            mpl_get_char(mpl);
            continue;
        }
        break;
    }
    int c = mpl->c;
    if (mpl->flag_d == 0) {
        if (is_letter(c) || c == '_') {
            scan_model_name(mpl);
        } else if (is_digit(c)) {
            mpl->token = T_NUMBER;
            while (is_digit(mpl->c)) mpl_append_char(mpl);
            finish_number(mpl, false);
        } else if (c == '\'' || c == '"') {
            scan_string(mpl);
        } else if (c == '+' || c == '-') {
            mpl->token = c == '+' ? T_PLUS : T_MINUS;
            mpl_append_char(mpl);
        } else if (c == '.') {
            mpl_append_char(mpl);
            // The first dot was consumed with the number before it, so this one completes the
            // pair, and the image is rewritten as if both had been read here.
            if (mpl->dots_pending) {
                mpl->dots_pending = 0;
                mpl->token = T_DOTS;
                std::strcpy(mpl->image, "..");
                mpl->imlen = 2;
            } else if (mpl->c == '.') {
                mpl->token = T_DOTS;
                mpl_append_char(mpl);
            } else if (is_digit(mpl->c)) {
                mpl->token = T_NUMBER;
                finish_number(mpl, true);
            } else {
                mpl->token = T_POINT;
            }
        } else if (!scan_delimiter(mpl)) {
            mpl_append_char(mpl);
            lexical_error(mpl, "character %c not allowed", c);
        }
    } else {
        // Signs and points belong to symbols in data, so -5 is one token here but T_MINUS and 5 in
        // the model.
        if (is_alnum(c) || c == '+' || c == '-' || c == '.' || c == '_') {
            scan_data_symbol(mpl);
        } else if (c == '\'' || c == '"') {
            scan_string(mpl);
        } else if (!scan_delimiter(mpl)) {
            mpl_append_char(mpl);
            lexical_error(mpl, "character %c not allowed", c);
        }
    }
}

} // namespace

extern "C" {

// Moves the current token to the p_ fields, then makes the next one current: the one put back by
// mpl_unget_token if there is one, otherwise a newly scanned one. A token put back entered the
// context when it was scanned, so that path returns before mpl_enter_context.
void mpl_get_token(MPL *mpl) {
    mpl->p_token = mpl->token;
    mpl->p_imlen = mpl->imlen;
    std::strcpy(mpl->p_image, mpl->image);
    mpl->p_value = mpl->value;
    if (mpl->f_scan) {
        mpl->f_scan = 0;
        mpl->token = mpl->f_token;
        mpl->imlen = mpl->f_imlen;
        std::strcpy(mpl->image, mpl->f_image);
        mpl->value = mpl->f_value;
        return;
    }
    scan_token(mpl);
    mpl_enter_context(mpl);
    mpl->idx_paren = 0;
}

// Undoes one mpl_get_token. With a and then b read, b moves to the f_ fields and a becomes
// current; the next mpl_get_token gives b again. There is a single f_ slot, so a second call in a
// row fails the assertion.
void mpl_unget_token(MPL *mpl) {
    xassert(!mpl->f_scan);
    mpl->f_scan = 1;
    mpl->f_token = mpl->token;
    mpl->f_imlen = mpl->imlen;
    std::strcpy(mpl->f_image, mpl->image);
    mpl->f_value = mpl->value;
    mpl->token = mpl->p_token;
    mpl->imlen = mpl->p_imlen;
    std::strcpy(mpl->image, mpl->p_image);
    mpl->value = mpl->p_value;
}

// Meant for words that are not reserved. Those in kKeywords have tokens of their own and never
// match, nor do unquoted data symbols, which are T_SYMBOL or T_NUMBER.
int mpl_is_keyword(MPL *mpl, const char *keyword) {
    return mpl->token == T_NAME && std::strcmp(mpl->image, keyword) == 0;
}

// The first character of the image separates the words and, or and not, which count as reserved,
// from &&, || and !, which do not.
int mpl_is_reserved(MPL *mpl) {
    switch (mpl->token) {
    case T_AND:
    case T_NOT:
    case T_OR:
        return is_letter(static_cast<unsigned char>(mpl->image[0]));
    case T_BY:
    case T_CROSS:
    case T_DIFF:
    case T_DIV:
    case T_ELSE:
    case T_IF:
    case T_IN:
    case T_INTER:
    case T_LESS:
    case T_MOD:
    case T_SYMDIFF:
    case T_THEN:
    case T_UNION:
    case T_WITHIN:
        return 1;
    default:
        return 0;
    }
}
}
