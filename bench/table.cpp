/*
 * Turns figures into a verdict and prints them as a table. Record runs inside a benchmark and can
 * hand over only counters and a label, so it packs the figures, the target and the verdict into
 * those; ReportRuns later unpacks them by the same names. A change to a name or to the label's
 * form has to be made on both sides.
 */
#include "table.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace hx::bench {
namespace {

constexpr char kColumns[] = "%-*s %10s %10s  %-12s %6s  %-8s %-7s %s\n";
constexpr char kLabelSeparator = '|';

std::string Text(const char* format, double number) {
  char text[32];
  std::snprintf(text, sizeof text, format, number);
  return text;
}

// "%.4g" alone would print 12346 as 1.235e+04, so figures from 1000 up are printed as whole
// numbers.
std::string FigureText(double figure) { return Text(figure >= 1000 ? "%.0f" : "%.4g", figure); }

}  // namespace

void Record(benchmark::State& state, const Row& row, Figures figures) {
  // Compared without dividing, so that a limit of zero works.
  const double bound = row.target.ratio * figures.reference;
  state.counters["ours"] = figures.ours;
  state.counters["reference"] = figures.reference;
  state.counters["target"] = row.target.ratio;
  state.counters["atMost"] = row.target.atMost;
  state.counters["met"] = row.target.atMost ? figures.ours <= bound : figures.ours >= bound;
  // Split again at the first separator, so a unit must not contain one.
  state.SetLabel(row.unit + kLabelSeparator + row.reference);
}

bool Table::ReportContext(const Context& context) {
  // The width counts this ending, which the table leaves out.
  nameWidth_ = static_cast<int>(context.name_field_width - std::string_view("/iterations:1").size());
  std::printf(kColumns, nameWidth_, "row", "ours", "reference", "unit", "ratio", "target", "result", "against");
  return true;
}

void Table::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    const char* name = run.run_name.function_name.c_str();
    // Record sets this counter, so a run without it stopped before it had a result.
    if (!run.counters.contains("met")) {
      std::printf("%-*s FAILED: %s\n", nameWidth_, name, run.error_message.c_str());
      allMet_ = false;
      continue;
    }
    const double ours = run.counters.at("ours");
    const double reference = run.counters.at("reference");
    const bool met = run.counters.at("met") != 0;
    // A reference of zero has no ratio; the verdict does not need one.
    const std::string ratio = reference > 0 ? Text("%.2f", ours / reference) : "-";
    const std::string target = Text(run.counters.at("atMost") != 0 ? "<= %.2f" : ">= %.2f", run.counters.at("target"));
    const size_t separator = run.report_label.find(kLabelSeparator);
    std::printf(kColumns, nameWidth_, name, FigureText(ours).c_str(), FigureText(reference).c_str(),
                run.report_label.substr(0, separator).c_str(), ratio.c_str(), target.c_str(), met ? "met" : "MISSED",
                run.report_label.substr(separator + 1).c_str());
    allMet_ = allMet_ && met;
  }
  // Shows the row at once, even when the output goes to a pipe or a file.
  std::fflush(stdout);
}

}  // namespace hx::bench
