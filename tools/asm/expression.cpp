/*
 * Evaluates operand text by recursive descent. eval_expression starts a Parser at the loosest
 * operator, ||, and each binary level calls the next tighter one for its operands, down to unary
 * and primary, which recurse for nested parts. The levels share one read position, pos, and hand
 * false upwards once fail has recorded a message. A symbol without a value does not stop the
 * parse: it counts as 0 and clears known, and that mark travels with the result. Values are signed
 * 64-bit integers.
 */
#include "tools/asm/expression.h"

#include <cctype>

bool symbol_start_char(char c)
{
    // The cast is needed because isalpha is undefined for negative arguments, which bytes above
    // 0x7F become where char is signed.
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '.';
}

bool symbol_char(char c)
{
    return symbol_start_char(c) || std::isdigit(static_cast<unsigned char>(c));
}

namespace {

// Deep enough for any real expression, shallow enough for the host's stack.
const int MAX_NESTING = 100;

// State of one evaluation. The parsing methods leave pos just past what they consumed and return
// true, or return false with error set; after a false the parse is abandoned, so pos no longer
// matters.
struct Parser {
    std::string_view text;
    size_t pos;
    const ExprContext* context;
    std::string error;
    int depth = 0; // parentheses and unary operators open around the current point

    // Every operation on values goes through here: a result outside 64 bits is
    // an error, never undefined behaviour.
    bool checked(bool overflowed) { return overflowed ? fail("overflow") : true; }

    // Holds one nesting level for as long as it is in scope, so early returns give the level back
    // too. Callers must test ok before recursing, since the constructor can only record the error.
    struct Nest {
        Parser* parser;
        bool ok;
        // The level is counted even when refused, which keeps the destructor's decrement balanced.
        // The hundredth open level passes and the next one fails.
        explicit Nest(Parser* p) : parser(p), ok(++p->depth <= MAX_NESTING)
        {
            if (!ok) p->fail("expression nested too deeply");
        }
        ~Nest() { parser->depth--; }
    };

    void skip_space()
    {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
            pos++;
    }

    bool fail(const std::string& message)
    {
        // The first message is kept, so the error reported is the one nearest its cause.
        if (error.empty()) error = message;
        return false;
    }

    // True (and consumes it) when the operator op comes next and is not the start
    // of a longer operator listed in longer.
    bool take(std::string_view op, std::string_view longer_next = {})
    {
        skip_space();
        if (text.substr(pos, op.size()) != op) return false;
        // With "&" as op and as longer_next, "1&&2" is refused here and pos stays at the first &,
        // leaving the pair for logical_and.
        if (pos + op.size() < text.size() &&
            longer_next.find(text[pos + op.size()]) != std::string_view::npos)
            return false;
        pos += op.size();
        return true;
    }

    // Reads digits from pos, after the caller has skipped a prefix such as $ or 0x. An underscore
    // may follow the first digit as a separator, so 1_000 is 1000.
    bool number(int base, ExprValue* out)
    {
        int64_t value = 0;
        size_t start = pos;
        while (pos < text.size()) {
            char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[pos])));
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c == '_' && pos > start) {
                pos++;
                continue;
            } else
                break;
            // A digit too large for the base ends the number, and the symbol_char test below then
            // rejects it: 12A in decimal stops at A and is malformed rather than 12 followed by a
            // symbol.
            if (digit >= base) break;
            value = value * base + digit;
            // Testing after each digit keeps value below 2^32 before the next multiplication, so
            // the 64-bit sum above cannot overflow however many digits follow.
            if (value > 0xFFFFFFFFLL) return fail("number too large");
            pos++;
        }
        if (pos == start) return fail("malformed number");
        if (pos < text.size() && symbol_char(text[pos])) return fail("malformed number");
        *out = {value, true};
        return true;
    }

    bool primary(ExprValue* out)
    {
        skip_space();
        if (pos >= text.size()) return fail("missing operand in expression");
        char c = text[pos];
        if (c == '(') {
            pos++;
            Nest nest(this);
            if (!nest.ok || !expression(out)) return false;
            if (!take(")")) return fail("missing ')'");
            return true;
        }
        if (c == '$') {
            pos++;
            return number(16, out);
        }
        // An operand is expected here, so % is the binary prefix; the remainder operator is taken
        // in multiplicative. Thus 5%%10 is 5 modulo binary 10, which is 1.
        if (c == '%') {
            pos++;
            return number(2, out);
        }
        // Must come before the decimal case, which would read the 0 and then reject the x as
        // malformed.
        if (c == '0' && pos + 1 < text.size() && (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
            pos += 2;
            return number(16, out);
        }
        if (std::isdigit(static_cast<unsigned char>(c))) return number(10, out);
        if (c == '\'') {
            if (pos + 1 >= text.size()) return fail("malformed character constant");
            *out = {static_cast<unsigned char>(text[pos + 1]), true};
            pos += 2;
            // The closing quote is optional, as in the Motorola assemblers.
            if (pos < text.size() && text[pos] == '\'') pos++;
            return true;
        }
        // In operand position * is the current address, while between operands multiplicative
        // takes it as a product, so *** is the address squared.
        if (c == '*') {
            pos++;
            *out = {context->pc, true};
            return true;
        }
        if (symbol_start_char(c)) {
            size_t start = pos;
            while (pos < text.size() && symbol_char(text[pos]))
                pos++;
            std::string name(text.substr(start, pos - start));
            std::string upper = name;
            for (char& u : upper)
                u = static_cast<char>(std::toupper(static_cast<unsigned char>(u)));
            // HIGH and LOW are functions only when a parenthesis follows, with or without spaces
            // between; otherwise they are looked up like other symbols. Their case is ignored, but
            // lookup receives the name as written.
            size_t after = pos;
            skip_space();
            if ((upper == "HIGH" || upper == "LOW") && pos < text.size() && text[pos] == '(') {
                pos++;
                Nest nest(this);
                ExprValue inner;
                if (!nest.ok || !expression(&inner)) return false;
                if (!take(")")) return fail("missing ')'");
                // HIGH($1234) is $12 and LOW($1234) is $34. Only value changes, so an unresolved
                // symbol inside still leaves the result unknown.
                inner.value = upper == "HIGH" ? (inner.value >> 8) & 0xFF : inner.value & 0xFF;
                *out = inner;
                return true;
            }
            pos = after;
            int64_t value = 0;
            // An unresolved name succeeds with 0, whatever lookup left in value, so that the
            // arithmetic around it has a defined operand.
            bool known = context->lookup(name, &value);
            *out = {known ? value : 0, known};
            return true;
        }
        return fail(std::string("unexpected '") + c + "' in expression");
    }

    bool unary(ExprValue* out)
    {
        skip_space();
        if (pos < text.size()) {
            char c = text[pos];
            if (c == '-' || c == '+' || c == '~' || (c == '!' && !take("!="))) {
                pos++;
                // Chained signs recurse just as parentheses do, so they count towards the same
                // limit.
                Nest nest(this);
                if (!nest.ok || !unary(out)) return false;
                if (c == '-') {
                    // Negation as a checked subtraction from 0 catches the most negative value,
                    // whose opposite does not fit in 64 bits.
                    if (!checked(__builtin_sub_overflow(int64_t{0}, out->value, &out->value)))
                        return false;
                } else if (c == '~')
                    out->value = ~out->value;
                else if (c == '!')
                    out->value = out->value == 0;
                return true;
            }
        }
        return primary(out);
    }

    // The result is known only if both operands are. Callers compute value from the old left value
    // before it is overwritten here.
    static void combine(ExprValue* left, const ExprValue& right, int64_t value)
    {
        left->value = value;
        left->known = left->known && right.known;
    }

    // The loop folds each right operand into out at once, which makes the operators
    // left-associative: 20/3*3 is 6*3, or 18.
    bool multiplicative(ExprValue* out)
    {
        if (!unary(out)) return false;
        for (;;) {
            char op;
            if (take("*"))
                op = '*';
            else if (take("/"))
                op = '/';
            else if (take("%"))
                op = '%';
            else
                return true;
            ExprValue right;
            if (!unary(&right)) return false;
            int64_t value;
            if (op == '*') {
                if (!checked(__builtin_mul_overflow(out->value, right.value, &value))) return false;
            } else if (right.value == 0) {
                // An unresolved symbol stands at 0, so a zero divisor is an error only when both
                // sides are known. Otherwise 0 is used and the result stays unknown.
                if (out->known && right.known) return fail("division by zero");
                value = 0;
            } else if (right.value == -1) {
                // The one quotient that does not fit: the most negative value over -1.
                if (!checked(__builtin_sub_overflow(int64_t{0}, out->value, &value))) return false;
                if (op == '%') value = 0;
            } else {
                // Division truncates towards zero as in C: -7/2 is -3 and -7%2 is -1.
                value = op == '/' ? out->value / right.value : out->value % right.value;
            }
            combine(out, right, value);
        }
    }

    bool additive(ExprValue* out)
    {
        if (!multiplicative(out)) return false;
        for (;;) {
            bool plus;
            if (take("+"))
                plus = true;
            else if (take("-"))
                plus = false;
            else
                return true;
            ExprValue right;
            if (!multiplicative(&right)) return false;
            int64_t value;
            if (!checked(plus ? __builtin_add_overflow(out->value, right.value, &value)
                              : __builtin_sub_overflow(out->value, right.value, &value)))
                return false;
            combine(out, right, value);
        }
    }

    bool shift(ExprValue* out)
    {
        if (!additive(out)) return false;
        for (;;) {
            bool left;
            if (take("<<"))
                left = true;
            else if (take(">>"))
                left = false;
            else
                return true;
            ExprValue right;
            if (!additive(&right)) return false;
            const int64_t count = right.value;
            // A count past the width used to give 0 without a word.
            if (count < 0 || count > 63) return fail("shift count out of range");
            int64_t value;
            if (left) {
                // The shift is done unsigned because shifting a negative signed value left is
                // undefined before C++20. Shifting back exposes lost bits: 1<<63 comes back as -1
                // and fails, while -1<<63 comes back as -1 and passes.
                value = static_cast<int64_t>(static_cast<uint64_t>(out->value) << count);
                // Bits shifted out (or into the sign) are an overflow, as for *.
                if (!checked((value >> count) != out->value)) return false;
            } else {
                // GCC and Clang, whose overflow builtins are used here, copy the sign bit in:
                // -8>>1 is -4.
                value = out->value >> count;
            }
            combine(out, right, value);
        }
    }

    bool relational(ExprValue* out)
    {
        if (!shift(out)) return false;
        for (;;) {
            int op;
            // The two-character forms go first; taking < from "1<=2" would leave "=2", which
            // cannot start an operand.
            if (take("<="))
                op = 0;
            else if (take(">="))
                op = 1;
            else if (take("<", "<"))
                op = 2;
            else if (take(">", ">"))
                op = 3;
            else
                return true;
            ExprValue right;
            if (!shift(&right)) return false;
            int64_t a = out->value, b = right.value;
            bool r = op == 0 ? a <= b : op == 1 ? a >= b : op == 2 ? a < b : a > b;
            // A comparison yields 1 or 0, which the next one in a chain uses as a number: 3>2>1 is
            // 1>1, so 0.
            combine(out, right, r);
        }
    }

    bool equality(ExprValue* out)
    {
        if (!relational(out)) return false;
        for (;;) {
            bool equal;
            if (take("=="))
                equal = true;
            else if (take("!="))
                equal = false;
            else
                return true;
            ExprValue right;
            if (!relational(&right)) return false;
            combine(out, right, equal ? out->value == right.value : out->value != right.value);
        }
    }

    // As in C, this binds looser than comparison: 6&2==2 is 6&1, which is 0.
    bool bit_and(ExprValue* out)
    {
        if (!equality(out)) return false;
        while (take("&", "&")) {
            ExprValue right;
            if (!equality(&right)) return false;
            combine(out, right, out->value & right.value);
        }
        return true;
    }

    bool bit_xor(ExprValue* out)
    {
        if (!bit_and(out)) return false;
        while (take("^")) {
            ExprValue right;
            if (!bit_and(&right)) return false;
            combine(out, right, out->value ^ right.value);
        }
        return true;
    }

    bool bit_or(ExprValue* out)
    {
        if (!bit_xor(out)) return false;
        while (take("|", "|")) {
            ExprValue right;
            if (!bit_xor(&right)) return false;
            combine(out, right, out->value | right.value);
        }
        return true;
    }

    // There is no short circuit. The right side is parsed and evaluated even when the left is 0,
    // so 0 && 1/0 still reports the division, and an unresolved right side makes the result
    // unknown.
    bool logical_and(ExprValue* out)
    {
        if (!bit_or(out)) return false;
        while (take("&&")) {
            ExprValue right;
            if (!bit_or(&right)) return false;
            combine(out, right, out->value != 0 && right.value != 0);
        }
        return true;
    }

    bool expression(ExprValue* out)
    {
        if (!logical_and(out)) return false;
        while (take("||")) {
            ExprValue right;
            if (!logical_and(&right)) return false;
            combine(out, right, out->value != 0 || right.value != 0);
        }
        return true;
    }
};

} // namespace

// Leaves out untouched on failure, and error may be null. True means only that the text was well
// formed, so callers must still look at known before using value.
bool eval_expression(std::string_view text, const ExprContext& context, ExprValue* out,
                     std::string* error)
{
    Parser parser{text, 0, &context, {}};
    ExprValue value{0, true};
    bool ok = parser.expression(&value);
    if (ok) {
        parser.skip_space();
        // Parsing stops at the first thing that is not an operator, so "1 2" gets here with "2"
        // left over and is refused.
        if (parser.pos < text.size()) {
            ok = false;
            parser.fail("unexpected '" + std::string(text.substr(parser.pos)) +
                        "' after expression");
        }
    }
    if (!ok) {
        if (error) *error = parser.error;
        return false;
    }
    *out = value;
    return true;
}
