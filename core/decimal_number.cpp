#include "decimal_number.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace tonnerell3::core {

namespace {

// Significant digits kept; any further ones only tell whether the number
// lies above the kept ones. Every point halfway between two doubles has at
// most 767 significant digits, so no such point falls between the kept
// digits and the number they start, and rounding comes out as with all.
constexpr std::int64_t kKeptDigits = 800;

// The exponent digits stop counting once the exponent reaches this, as in
// std::from_chars; only a text of billions of digits could tell.
constexpr std::int64_t kExponentCap = 0x10000000;

// Unsigned integers of up to 4480 bits. The largest needed is the divisor
// of the smallest number read, 10^1123 (800 digits below 10^-323), shifted
// by a quotient's 56 bits: under 3800.
class BigNumber {
public:
    explicit BigNumber(std::uint32_t value) noexcept {
        limbs[0] = value;
        size = value != 0 ? 1 : 0;
    }

    // this = this * factor + addend.
    void multiplyAdd(std::uint32_t factor, std::uint32_t addend) noexcept {
        std::uint64_t carry = addend;
        for (std::size_t i = 0; i < size; ++i) {
            const std::uint64_t product = std::uint64_t(limbs[i]) * factor + carry;
            limbs[i] = std::uint32_t(product);
            carry = product >> 32;
        }
        if (carry != 0 && size < limbs.size()) limbs[size++] = std::uint32_t(carry);
    }

    void multiplyByPowerOfTen(std::int64_t exponent) noexcept {
        for (; exponent >= 9; exponent -= 9) multiplyAdd(1000000000u, 0);
        std::uint32_t rest = 1;
        for (; exponent > 0; --exponent) rest *= 10;
        multiplyAdd(rest, 0);
    }

    void shiftLeft(std::int64_t bits) noexcept {
        if (size == 0 || bits <= 0) return;
        const auto whole = std::size_t(bits / 32);
        const auto part = int(bits % 32);
        std::size_t grown = size + whole + 1;
        if (grown > limbs.size()) grown = limbs.size();
        for (std::size_t i = grown; i-- > whole;) {
            const std::size_t from = i - whole;
            const std::uint32_t high = from < size ? limbs[from] : 0;
            const std::uint32_t low = from >= 1 && from - 1 < size ? limbs[from - 1] : 0;
            limbs[i] = part != 0 ? (high << part) | (low >> (32 - part)) : high;
        }
        for (std::size_t i = 0; i < whole; ++i) limbs[i] = 0;
        size = grown;
        trim();
    }

    void shiftRightOne() noexcept {
        for (std::size_t i = 0; i < size; ++i) {
            const std::uint32_t high = i + 1 < size ? limbs[i + 1] : 0;
            limbs[i] = (limbs[i] >> 1) | (high << 31);
        }
        trim();
    }

    std::int64_t bitLength() const noexcept {
        return size == 0 ? 0 : std::int64_t(32 * (size - 1)) + std::bit_width(limbs[size - 1]);
    }

    bool isZero() const noexcept { return size == 0; }

    bool atLeast(const BigNumber& other) const noexcept {
        if (size != other.size) return size > other.size;
        for (std::size_t i = size; i-- > 0;)
            if (limbs[i] != other.limbs[i]) return limbs[i] > other.limbs[i];
        return true;
    }

    // this -= other, other not above this.
    void subtract(const BigNumber& other) noexcept {
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < size; ++i) {
            std::int64_t difference = std::int64_t(limbs[i]) - borrow - (i < other.size ? other.limbs[i] : 0);
            borrow = difference < 0 ? 1 : 0;
            limbs[i] = std::uint32_t(difference + (borrow << 32));
        }
        trim();
    }

    // count (at most 64) bits from bit first up.
    std::uint64_t bitsFrom(std::int64_t first, int count) const noexcept {
        std::uint64_t bits = 0;
        for (int i = count - 1; i >= 0; --i) bits = (bits << 1) | bit(first + i);
        return bits;
    }

    // Whether any bit below bit first is set.
    bool anyBelow(std::int64_t first) const noexcept {
        for (std::int64_t i = 0; i < first; ++i)
            if (bit(i) != 0) return true;
        return false;
    }

private:
    std::uint64_t bit(std::int64_t index) const noexcept {
        const auto limb = std::size_t(index / 32);
        return limb < size ? (limbs[limb] >> (index % 32)) & 1u : 0;
    }

    void trim() noexcept {
        while (size > 0 && limbs[size - 1] == 0) --size;
    }

    std::array<std::uint32_t, 140> limbs{};
    std::size_t size;
};

bool isDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// The digits of a number, before and after its point, counted as one row.
struct Significand {
    std::string_view integer;   // digits before the point
    std::string_view fraction;  // digits after it
    char at(std::int64_t i) const noexcept {
        return i < std::int64_t(integer.size()) ? integer[std::size_t(i)]
                                                : fraction[std::size_t(i - std::int64_t(integer.size()))];
    }
    std::int64_t count() const noexcept { return std::int64_t(integer.size() + fraction.size()); }
};

// The double of significand q (of 54 to 56 bits) times 2^binaryExponent,
// with sticky telling that the exact number lies above that, rounded to
// nearest, ties to even; false when it rounds to zero or to infinity.
bool roundToDouble(std::uint64_t q, std::int64_t binaryExponent, bool sticky, bool negative,
                   double& value) noexcept {
    constexpr std::int64_t kLeastExponent = -1074;  // of the smallest denormal, 2^-1074
    const std::int64_t width = std::bit_width(q);
    std::int64_t shift = width - 53;
    if (kLeastExponent - binaryExponent > shift) shift = kLeastExponent - binaryExponent;
    if (shift >= 64) return false;  // below half the smallest denormal
    std::uint64_t m = q >> shift;
    const std::uint64_t rest = q & ((std::uint64_t(1) << shift) - 1);
    const std::uint64_t half = std::uint64_t(1) << (shift - 1);
    if (rest > half || (rest == half && (sticky || (m & 1) != 0))) ++m;
    std::int64_t exponent = binaryExponent + shift;
    if (m == (std::uint64_t(1) << 53)) {
        m >>= 1;
        ++exponent;
    }
    if (m == 0) return false;
    constexpr std::uint64_t kHidden = std::uint64_t(1) << 52;
    std::uint64_t bits = m;  // a denormal, or the smallest normal exponent
    if (m >= kHidden) {
        const std::int64_t biased = exponent + 1075;
        if (biased >= 2047) return false;
        bits = (std::uint64_t(biased) << 52) | (m - kHidden);
    }
    if (negative) bits |= std::uint64_t(1) << 63;
    value = std::bit_cast<double>(bits);
    return true;
}

}  // namespace

bool readDecimalNumber(std::string_view text, double& value) noexcept {
    std::size_t at = 0;
    const auto more = [&] { return at < text.size(); };
    const bool negative = more() && text[at] == '-';
    if (negative) ++at;
    const std::size_t integerStart = at;
    while (more() && isDigit(text[at])) ++at;
    Significand digits{std::string_view(text.data() + integerStart, at - integerStart), {}};
    if (more() && text[at] == '.') {
        const std::size_t fractionStart = ++at;
        while (more() && isDigit(text[at])) ++at;
        digits.fraction = std::string_view(text.data() + fractionStart, at - fractionStart);
    }
    if (digits.count() == 0) return false;
    std::int64_t exponent = 0;
    if (more() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        const bool negativeExponent = more() && text[at] == '-';
        if (more() && (text[at] == '-' || text[at] == '+')) ++at;
        if (!more() || !isDigit(text[at])) return false;
        for (; more() && isDigit(text[at]); ++at)
            if (exponent < kExponentCap) exponent = 10 * exponent + (text[at] - '0');
        if (negativeExponent) exponent = -exponent;
    }
    if (more()) return false;

    // number = the digits as an integer times 10^(exponent - fraction digits).
    exponent -= std::int64_t(digits.fraction.size());
    std::int64_t first = 0;
    while (first < digits.count() && digits.at(first) == '0') ++first;
    const std::int64_t significant = digits.count() - first;
    if (significant == 0) {
        value = negative ? -0.0 : 0.0;
        return true;
    }
    const std::int64_t kept = significant < kKeptDigits ? significant : kKeptDigits;
    bool truncated = false;
    for (std::int64_t i = first + kept; i < digits.count() && !truncated; ++i) truncated = digits.at(i) != '0';
    exponent += significant - kept;

    // The number lies in [10^(order - 1), 10^order): beyond the doubles'
    // range on either side, it needs no arithmetic.
    const std::int64_t order = kept + exponent;
    if (order - 1 >= 309 || order <= -324) return false;

    BigNumber number(0);
    for (std::int64_t i = first; i < first + kept; ++i) number.multiplyAdd(10, std::uint32_t(digits.at(i) - '0'));

    if (exponent >= 0) {
        // An integer: its top 56 bits, and whether any below them is set.
        number.multiplyByPowerOfTen(exponent);
        const std::int64_t width = number.bitLength();
        if (width <= 56) {
            number.shiftLeft(56 - width);
            return roundToDouble(number.bitsFrom(0, 56), width - 56, truncated, negative, value);
        }
        const std::int64_t low = width - 56;
        return roundToDouble(number.bitsFrom(low, 56), low, truncated || number.anyBelow(low), negative, value);
    }

    // A fraction: number * 2^scale / 10^-exponent, scaled to a quotient of
    // 55 or 56 bits, and whether a remainder is left.
    BigNumber divisor(1);
    divisor.multiplyByPowerOfTen(-exponent);
    const std::int64_t scale = 55 + divisor.bitLength() - number.bitLength();
    if (scale > 0)
        number.shiftLeft(scale);
    else
        divisor.shiftLeft(-scale);
    divisor.shiftLeft(55);
    std::uint64_t quotient = 0;
    for (int bit = 55; bit >= 0; --bit) {
        if (number.atLeast(divisor)) {
            number.subtract(divisor);
            quotient |= std::uint64_t(1) << bit;
        }
        divisor.shiftRightOne();
    }
    return roundToDouble(quotient, -scale, truncated || !number.isZero(), negative, value);
}

}  // namespace tonnerell3::core
