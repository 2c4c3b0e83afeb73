#include "db/Value.h"

#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdio>
#include <iterator>

namespace db {

std::string formatIsoDate(Date date) {
    // Written by hand where the fields fit their widths: every staged birth date passes here,
    // and snprintf would cost more than the rest of binding it.
    if (date.year >= 0 && date.year <= 9999 && date.month >= 0 && date.month <= 99 && date.day >= 0 && date.day <= 99) {
        std::string text = "0000-00-00";
        const auto put = [&](std::size_t end, int value) {
            for (std::size_t at = end; value > 0; value /= 10) text[--at] = static_cast<char>('0' + value % 10);
        };
        put(4, date.year);
        put(7, date.month);
        put(10, date.day);
        return text;
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", date.year, date.month, date.day);
    return buffer;
}

namespace {

std::string_view integerText(std::integral auto number, NumberRoom& room) {
    const auto result = std::to_chars(std::begin(room), std::end(room), number);
    return {std::begin(room), result.ptr};
}

}  // namespace

std::string_view numberText(std::int64_t number, NumberRoom& room) { return integerText(number, room); }

std::string_view numberText(std::uint64_t number, NumberRoom& room) { return integerText(number, room); }

std::string_view numberText(double number, NumberRoom& room) {
    // A whole number of up to 15 digits reads the same in either form, and an address number
    // is one: the integer form is the cheaper.
    if (number == std::trunc(number) && std::fabs(number) < 1e15 && !(number == 0 && std::signbit(number))) {
        return numberText(static_cast<std::int64_t>(number), room);
    }
    const auto result = std::to_chars(std::begin(room), std::end(room), number, std::chars_format::general, 15);
    return {std::begin(room), result.ptr};
}

std::string Value::toText() const {
    if (isText()) return text();
    NumberRoom room;
    if (isInteger()) return std::string(numberText(integer(), room));
    if (isDate()) return formatIsoDate(date());
    if (isDouble()) return std::string(numberText(number(), room));
    return {};
}

}  // namespace db
