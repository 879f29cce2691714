#include "layouts/columns.h"

namespace corvenda {

int ColumnOf(std::string_view line, std::size_t at) {
  const std::string_view before = line.substr(0, at);
  // Most lines hold no tab: a column a byte.
  if (before.find('\t') == std::string_view::npos) return static_cast<int>(before.size()) + 1;
  int column = 1;
  for (std::size_t k = 0; k < before.size(); ++k) {
    column = line[k] == '\t' ? AfterTab(column) : column + 1;
  }
  return column;
}

}  // namespace corvenda
