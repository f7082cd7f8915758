#pragma once
// The error every data loader raises: the file, the field (as a path such
// as "FireKillDatas[0].fireKillCount") and the rule it breaks. what() is the
// one line the program prints: control characters that came from the file
// (a key holding a line break, say) are written as escapes there.

#include <stdexcept>
#include <string>
#include <utility>

#include "platform/core/log.h"

namespace fc {

class DataError : public std::runtime_error {
 public:
  DataError(std::string file, std::string field, std::string rule)
      : std::runtime_error(OneLineText(file + ": " + field + ": " + rule)),
        file_(std::move(file)),
        field_(std::move(field)),
        rule_(std::move(rule)) {}

  const std::string& file() const { return file_; }
  const std::string& field() const { return field_; }
  const std::string& rule() const { return rule_; }

 private:
  std::string file_;
  std::string field_;
  std::string rule_;
};

}  // namespace fc
