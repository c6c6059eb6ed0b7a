#include "commands/text/extract_links_command.h"

#include "links/extract_links.h"

namespace wordlark {

nlohmann::json extract_links(const AppHandle&, std::string text) { return extract_links_result(text); }

} // namespace wordlark
