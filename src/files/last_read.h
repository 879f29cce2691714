// What a host's file system remembers of the file it last opened for
// reading: its name and its stamp, the state it was in when it was loaded.
// Storing under the same name compares the listing with that state, so that
// another program's change in between is not overwritten.
#pragma once

#include <optional>

#include "base/text.h"

namespace corvenda {

template <typename Stamp>
class LastRead {
 public:
  void Forget() { last_.reset(); }
  void Remember(const Text& name, const Stamp& stamp) { last_ = Read{name, stamp}; }
  // The stamp of the file last read, when it was read under this name;
  // null otherwise.
  const Stamp* Find(const Text& name) const {
    return last_ && last_->name == name ? &last_->stamp : nullptr;
  }

 private:
  struct Read {
    Text name;
    Stamp stamp;
  };
  std::optional<Read> last_;
};

}  // namespace corvenda
