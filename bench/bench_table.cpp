// The one table `make bench` prints: figure, measured value, reference, ratio, budget, verdict.
#include <cmath>
#include <cstdio>

#include "bench/bench.h"

// Both AddBenchRow overloads end up appending here and PrintBenchTable reads it, so the table
// lists its rows in the order they were measured.
std::vector<BenchRow> benchTable;

// This form can give only PASS or MISS; a row without a judgement must call the Verdict form with
// NotApplicable.
void AddBenchRow(const std::string& figure, const std::string& measured,
                 const std::string& reference, double ratio, const std::string& budget, bool pass) {
  AddBenchRow(figure, measured, reference, ratio, budget, pass ? Verdict::Pass : Verdict::Miss);
}

void AddBenchRow(const std::string& figure, const std::string& measured,
                 const std::string& reference, double ratio, const std::string& budget,
                 Verdict verdict) {
  benchTable.push_back(BenchRow{figure, measured, reference, ratio, budget, verdict});
  // Shown as it is measured too, so a long run tells how far it has come.
  std::fprintf(stderr, "  measured: %s %s (%s)\n", figure.c_str(), measured.c_str(),
               reference.c_str());
}

std::string FormatMs(double ms) {
  char text[32];
  // The steps keep about three significant digits: 123.4 gives "123 ms", 12.34 gives "12.3 ms",
  // 1.234 gives "1.23 ms" and 0.05 gives "50 us".
  if (ms >= 100) {
    std::snprintf(text, sizeof text, "%.0f ms", ms);
  } else if (ms >= 10) {
    std::snprintf(text, sizeof text, "%.1f ms", ms);
  } else if (ms >= 0.1) {
    std::snprintf(text, sizeof text, "%.2f ms", ms);
  } else {
    std::snprintf(text, sizeof text, "%.0f us", ms * 1000);
  }
  return text;
}

std::string FormatBytes(double bytes) {
  char text[32];
  // Plain bytes are kept up to 10 KiB so that small counts stay exact: 2048 gives "2048 B", while
  // 20480 gives "20.0 KiB".
  if (bytes >= 1024.0 * 1024.0) {
    std::snprintf(text, sizeof text, "%.1f MiB", bytes / (1024.0 * 1024.0));
  } else if (bytes >= 10 * 1024.0) {
    std::snprintf(text, sizeof text, "%.1f KiB", bytes / 1024.0);
  } else {
    std::snprintf(text, sizeof text, "%.0f B", bytes);
  }
  return text;
}

void PrintBenchTable() {
  // 128 is the sum of the column widths, the gaps between them and the six letters of "Result";
  // change it together with the two row formats.
  const std::string rule(128, '-');
  const char* line = rule.c_str();
  std::printf("%s\n", line);
  std::printf("%-52s %-10s %-24s %8s  %-22s %s\n", "Figure", "Measured", "Reference", "Ratio",
              "Budget", "Result");
  std::printf("%s\n", line);
  int missed = 0;
  for (const BenchRow& row : benchTable) {
    char ratio[16];
    // A NaN or infinite ratio, as from a zero reference, prints as a dash. Below 0.01 five
    // decimals are used, so 0.00042 does not show as 0.000.
    if (std::isfinite(row.ratio)) {
      std::snprintf(ratio, sizeof ratio, row.ratio < 0.01 ? "%.5f" : "%.3f", row.ratio);
    } else {
      std::snprintf(ratio, sizeof ratio, "-");
    }
    std::printf("%-52s %-10s %-24s %8s  %-22s %s\n", row.figure.c_str(), row.measured.c_str(),
                row.reference.c_str(), ratio, row.budget.c_str(),
                row.verdict == Verdict::Pass   ? "PASS"
                : row.verdict == Verdict::Miss ? "MISS"
                                               : "n/a");
    // Rows marked n/a count among the figures but not among the missed.
    if (row.verdict == Verdict::Miss) ++missed;
  }
  std::printf("%s\n", line);
  std::printf("%zu figures, %d missed\n", benchTable.size(), missed);
}
