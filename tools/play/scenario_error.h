// Where a scenario is wrong, and the error that says so.
#pragma once

#include <stdexcept>
#include <string>

namespace tarnwick::play {

// A place in a scenario file; lines and columns count from 1.
struct Where {
    int line = 0;
    int column = 0;
};

// Wrong input, found before anything runs, or a fault while playing (division by zero).
class ScenarioError : public std::runtime_error {
  public:
    ScenarioError(const std::string& file, Where where, const std::string& message);
    Where where() const { return where_; }

  private:
    Where where_;
};

}  // namespace tarnwick::play
