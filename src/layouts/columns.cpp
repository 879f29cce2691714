#include "layouts/columns.h"

namespace corvenda {

int ColumnOf(std::string_view line, std::size_t at) {
  int column = 1;
  for (std::size_t k = 0; k < at && k < line.size(); ++k) {
    column = line[k] == '\t' ? AfterTab(column) : column + 1;
  }
  return column;
}

}  // namespace corvenda
