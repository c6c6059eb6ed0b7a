#include "links/white_space.h"

#include "links/unicode_classes.h"

namespace wordlark {

namespace {

// The length of the White_Space character that ends just before `end`, or 0.
std::size_t space_before(std::string_view text, std::size_t end) {
    // Trimming runs once a line of the HTML, where most characters are ASCII.
    if (static_cast<unsigned char>(text[end - 1]) < 0x80)
        return is_white_space(char32_t(text[end - 1])) ? 1 : 0;
    std::size_t start = end - 1;
    while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    auto [c, length] = decode_utf8_at(text, start);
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
        auto [c, length] = char_at(text, begin);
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
    split_white_space(text, words);
    return words;
}

void split_white_space(std::string_view text, std::vector<std::string_view>& words) {
    words.clear();
    std::size_t start = 0, pos = 0;
    while (pos < text.size()) {
        auto [c, length] = char_at(text, pos);
        if (is_white_space(c)) {
            if (pos > start)
                words.push_back(text.substr(start, pos - start));
            start = pos + length;
        }
        pos += length;
    }
    if (pos > start)
        words.push_back(text.substr(start, pos - start));
}

} // namespace wordlark
