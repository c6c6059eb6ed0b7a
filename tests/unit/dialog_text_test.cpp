#include <gtest/gtest.h>

#include "shell/dialog_text.h"

using namespace wordlark;

namespace {

std::string repeated(const std::string& character, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += character;
    return text;
}

} // namespace

TEST(DialogText, ShowsAtMostTheFirstCharactersAndAnEllipsis) {
    const std::size_t limit = kDialogTextCharacters;
    struct Case {
        std::string name, text, shown;
    };
    const std::vector<Case> cases = {
        {"empty", "", ""},
        {"short", "The text could not be pasted.", "The text could not be pasted."},
        {"exactly the limit", repeated("a", limit), repeated("a", limit)},
        {"one more", repeated("a", limit + 1), repeated("a", limit) + "…"},
        {"two-byte characters", repeated("é", limit + 1), repeated("é", limit) + "…"},
        {"four-byte characters at the cut", repeated("a", limit - 1) + repeated("😀", 2),
         repeated("a", limit - 1) + "😀…"},
        {"line feeds count as characters", repeated("\n", limit) + "x", repeated("\n", limit) + "…"},
        {"ten megabytes", std::string(10 * 1000 * 1000, 'x'), repeated("x", limit) + "…"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dialog_text(c.text), c.shown) << c.name;
}
