#include "commands/utils/white_space.h"

namespace wordlark {

namespace {

// Decodes the character that starts at `pos`, and its length in bytes. Bytes that are not valid UTF-8
// count as one character each that is never white space.
std::pair<char32_t, std::size_t> decode_at(std::string_view text, std::size_t pos) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 0;
    if (length == 0 || pos + length > text.size())
        return {0xFFFD, 1};
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80)
            return {0xFFFD, 1};
        c = (c << 6) | (byte(pos + i) & 0x3F);
    }
    return {c, length};
}

// The length of the White_Space character that ends just before `end`, or 0.
std::size_t space_before(std::string_view text, std::size_t end) {
    std::size_t start = end - 1;
    while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    auto [c, length] = decode_at(text, start);
    return length == end - start && is_white_space(c) ? length : 0;
}

} // namespace

bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

std::string_view trim_white_space(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        auto [c, length] = decode_at(text, begin);
        if (!is_white_space(c))
            break;
        begin += length;
    }
    std::size_t end = text.size();
    while (end > begin) {
        std::size_t length = space_before(text, end);
        if (length == 0)
            break;
        end -= length;
    }
    return text.substr(begin, end - begin);
}

std::vector<std::string_view> split_white_space(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t start = 0, pos = 0;
    while (pos < text.size()) {
        auto [c, length] = decode_at(text, pos);
        if (is_white_space(c)) {
            if (pos > start)
                words.push_back(text.substr(start, pos - start));
            start = pos + length;
        }
        pos += length;
    }
    if (pos > start)
        words.push_back(text.substr(start, pos - start));
    return words;
}

} // namespace wordlark
