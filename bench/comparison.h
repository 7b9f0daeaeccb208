#pragma once

#include <functional>
#include <string>

namespace hx::bench {

/// The bound on a row's ratio, ours / reference.
struct Target {
  bool atMost;
  double ratio;
};
constexpr Target AtMost(double ratio) { return {true, ratio}; }
constexpr Target AtLeast(double ratio) { return {false, ratio}; }

/// Our figure and what it is held against: a reference's figure from the same run, or a fixed limit.
struct Figures {
  double ours;
  double reference;
};

/// One line of the table.
struct Row {
  std::string name;       ///< "folder/what": the filter matches it.
  std::string unit;       ///< Of both figures.
  std::string reference;  ///< What the second figure is, in a few words.
  Target target;
  /// Sets up, measures and tears down, in a process of its own. Runs only when the row is selected. An exception
  /// fails the row.
  std::function<Figures()> measure;
};

/// Adds a row to the table. Call it at namespace scope:
///
///     const bool kCopy = AddRow({"core/copy", "ms", "memcpy", AtMost(1.1), [] {
///       Buffers buffers;
///       return Compare([&] { return 1e3 * SecondsPerCall([&] { OurCopy(buffers); }); },
///                      [&] { return 1e3 * SecondsPerCall([&] { BareCopy(buffers); }); });
///     }});
bool AddRow(Row row);

/// Takes one figure. A few tens of milliseconds are best: both sides of a round then meet the same load.
using Measurement = std::function<double()>;

/// Warms both sides up, measures them in turns and returns the round with the median ratio.
Figures Compare(const Measurement& ours, const Measurement& reference, int rounds = 21);

/// Fails the row unless `condition` holds. A figure counts only when the work was really done.
void Require(bool condition, const char* what);

}  // namespace hx::bench
