// Runs every benchmark and prints, for each NAME with a NAME_Baseline, how many times as long
// NAME takes as its baseline. With repetitions (best interleaved at random:
// --benchmark_repetitions=N --benchmark_enable_random_interleaving=true), the ratio is taken for
// each repetition against the baseline's repetition of the same rank, and its median and range
// are printed: absolute times drift with the machine's load, ratios of neighbours much less.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr const char* kBaselineSuffix = "_Baseline";

// The console report, keeping each benchmark's CPU time per iteration, repetition by repetition
// (on a shared machine the wall clock also counts the time others had the processor).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal: a file or a pipe gets plain lines.
  RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_Defaults : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      times_[run.run_name.str()].push_back(run.GetAdjustedCPUTime());
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatios() const {
    const std::string suffix = kBaselineSuffix;
    for (const auto& [name, baseline] : times_) {
      if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        continue;
      const std::string measured = name.substr(0, name.size() - suffix.size());
      const auto found = times_.find(measured);
      if (found == times_.end()) continue;
      std::vector<double> ratios;
      for (std::size_t i = 0; i < std::min(found->second.size(), baseline.size()); ++i) {
        if (baseline[i] > 0) ratios.push_back(found->second[i] / baseline[i]);
      }
      if (ratios.empty()) continue;
      std::sort(ratios.begin(), ratios.end());
      const std::size_t n = ratios.size();
      const double median = n % 2 == 1 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
      std::printf("%s takes %.2f times as long as %s (median of %zu; range %.2f-%.2f)\n", measured.c_str(), median,
                  name.c_str(), n, ratios.front(), ratios.back());
    }
  }

 private:
  std::map<std::string, std::vector<double>> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
