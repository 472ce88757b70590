// tarnwick-bench: what the object costs on top of the Windows calls it makes. Each figure runs
// through the emulated host and against its baseline in the same process, alternately, and the
// table gives the medians of the rounds with the median of their ratios. The default counts run in
// minutes; `--full` makes 10,000 of each redrawing call, `--quick` runs tiny counts (the smoke
// test) and `--rounds N` sets the rounds of every figure.
#include "emulated_host.h"
#include "figures.h"
#include "measure.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace tarnwick::bench {
namespace {

// A crash must not start Wine's debugger, which waits forever.
LONG WINAPI reportFault(EXCEPTION_POINTERS* pointers) {
    // Goes to stderr, so a table redirected from stdout is not mixed with the fault line.
    std::fprintf(stderr, "tarnwick-bench: exception 0x%08lX at %p\n", pointers->ExceptionRecord->ExceptionCode,
                 pointers->ExceptionRecord->ExceptionAddress);
    std::fflush(stderr);
    // ExitProcess does not return, which is why this LONG function has no return statement. Code 3
    // keeps a fault apart from 1, an exception caught in main, and 2, wrong arguments.
    ExitProcess(3);
}

// `seconds` is the time of a whole batch, and row.count must not be zero. A batch of 0.002 seconds
// with a count of 10,000 gives 0.0000002 seconds per operation, printed in brackets after the
// batch time.
std::string perOperation(double seconds, const Row& row) {
    return formatSeconds(seconds) + " (" + formatSeconds(seconds / static_cast<double>(row.count)) + " per " +
           row.unit + ")";
}

// Prints one line of seven cells, in the order of the header that run prints. A row with a count
// of 1 shows the bare time, since its time per operation would be the same number.
void printRow(const Row& row) {
    const double object = median(row.rounds.object);
    const double baseline = median(row.rounds.baseline);
    const std::string objectText = row.count == 1 ? formatSeconds(object) : perOperation(object, row);
    const std::string baselineText = row.count == 1 ? formatSeconds(baseline) : perOperation(baseline, row);
    std::string plainText = "-";
    std::string plainRatio = "-";
    // Rows without rounds on the plain host keep the dashes, so the line still has its last two
    // cells.
    if (!row.rounds.plain.empty()) {
        const double plain = median(row.rounds.plain);
        plainText = row.count == 1 ? formatSeconds(plain) : perOperation(plain, row);
        char ratio[16];
        std::snprintf(ratio, sizeof ratio, "%.2f", medianRatio(row.rounds.plain, row.rounds.baseline));
        plainRatio = ratio;
    }
    // The ratio is taken round by round, so it can differ from the quotient of the two medians
    // printed beside it. Object rounds of 2, 4, 9 against baseline rounds of 1, 4, 3 have the
    // ratios 2, 1, 3 and so print 2.00, while the medians 4 and 3 would give 1.33.
    std::printf("| %s | %zu | %s | %s | %.2f | %s | %s |\n", row.figure.c_str(), row.rounds.object.size(),
                objectText.c_str(), baselineText.c_str(), medianRatio(row.rounds.object, row.rounds.baseline),
                plainText.c_str(), plainRatio.c_str());
}

void printMemory(const MemoryFigure& figure) {
    // Fills the same seven columns as printRow: the 1 stands under rounds, and the three dashes
    // under the ratio and the two plain host columns.
    std::printf(
        "| memory per stored menu, %s menus, names of %zu characters | 1 | %.1f bytes in %.2f blocks held by the DLL; "
        "%.1f bytes of msvcrt's heap | %.1f bytes of msvcrt's heap (CreatePopupMenu alone) | - | - | - |\n",
        withCommas(figure.menus).c_str(), figure.nameLength, figure.dllBytesPerMenu, figure.dllBlocksPerMenu,
        figure.heapBytesPerMenu, figure.directHeapBytesPerMenu);
}

// One count serves both sides, because a round runs the same number of operations through the
// object and through the baseline.
double perCall(const Row& row, bool object) {
    return median(object ? row.rounds.object : row.rounds.baseline) / static_cast<double>(row.count);
}

// Text of Item on the plain host: the object's share over GetMenuStringA, and what it is made of.
void printTextOfItemShares(const Row& textOfItem, const TextOfItemShares& shares) {
    // Turns batch times into times per call. The members of `shares` are per call already and are
    // printed undivided.
    const auto perCallOf = [&](const std::vector<double>& rounds) {
        return median(rounds) / static_cast<double>(textOfItem.count);
    };
    // Subtracted below from the plain host's time to leave the object's own share. The row passed
    // in must have plain rounds; there is no fallback here like the dashes in printRow.
    const double direct = perCallOf(textOfItem.rounds.baseline);
    std::printf(
        "\nText of Item on the plain host per call: %s over GetMenuStringA's %s; an expression reading nothing %s "
        "(%s over an empty routine's call), "
        "one menu name read, copied and found %s more, Total Items %s over a direct GetMenuItemCount; msvcrt "
        "per call: strlen %s, memcpy %s, memcmp %s, memchr %s\n",
        formatSeconds(perCallOf(textOfItem.rounds.plain) - direct).c_str(), formatSeconds(direct).c_str(),
        formatSeconds(shares.noParameter).c_str(), formatSeconds(shares.noParameter - shares.emptyCall).c_str(),
        formatSeconds(shares.oneName).c_str(), formatSeconds(shares.countShare).c_str(),
        formatSeconds(shares.strlenCall).c_str(), formatSeconds(shares.memcpyCall).c_str(),
        formatSeconds(shares.memcmpCall).c_str(), formatSeconds(shares.memchrCall).c_str());
}

// Lookups: the cost of each further stored menu, from the smallest store to each larger one.
void printLookupScaling(const std::vector<Row>& rows, const Settings& settings) {
    std::printf("lookup cost per call: ");
    // Bounded by storeSizes and not by rows: the rows match the sizes index by index, but the
    // floor's row follows them.
    for (size_t i = 0; i < settings.storeSizes.size(); ++i) {
        std::printf("%s%s stored menus %s", i ? ", " : "", withCommas(settings.storeSizes[i]).c_str(),
                    formatSeconds(perCall(rows[i], true)).c_str());
    }
    std::printf("\nlookup cost per further stored menu (object / plain array):");
    for (size_t i = 1; i < settings.storeSizes.size(); ++i) {
        // Subtracting the smallest store's time cancels the fixed cost of a call. If 10 menus cost
        // 100 ns and 1,000 menus 1,090 ns, the 990 further menus cost 990 ns, or 1 ns each. Every
        // later size must differ from the first, or this divisor is zero.
        const double further = settings.storeSizes[i] - settings.storeSizes[0];
        std::printf(" %s to %s: %s / %s;", withCommas(settings.storeSizes[0]).c_str(),
                    withCommas(settings.storeSizes[i]).c_str(),
                    formatSeconds((perCall(rows[i], true) - perCall(rows[0], true)) / further).c_str(),
                    formatSeconds((perCall(rows[i], false) - perCall(rows[0], false)) / further).c_str());
    }
    std::printf("\n");
}

void printBarScaling(const std::vector<Row>& rows) {
    std::printf("Load Menu Bar cost per item (object / direct walk):");
    for (const Row& row : rows) {
        // For these rows the count is the number of menu items, so perCall gives the time per
        // item.
        std::printf(" %s items %s / %s;", withCommas(row.count).c_str(), formatSeconds(perCall(row, true)).c_str(),
                    formatSeconds(perCall(row, false)).c_str());
    }
    std::printf("\n");
}

// The seconds each group of figures took, for the closing line.
class GroupTimes {
  public:
    template <typename Measure>
    auto measure(const char* group, Measure&& figures) {
        // Constructed before the figures run, so that the time covers all of their work, setup
        // included. If they throw, the group adds nothing to the text.
        Stopwatch watch;
        auto result = figures();
        times_ += std::string(times_.empty() ? "" : ", ") + group + " " + formatSeconds(watch.seconds());
        return result;
    }
    const std::string& text() const { return times_; }

  private:
    std::string times_;
};

int run(int argc, char** argv) {
    Settings settings;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) {
            // Replaces every setting, so a `--rounds` given earlier on the command line is lost;
            // it has to follow `--quick` or `--full`.
            settings = Settings::quick();
        } else if (std::strcmp(argv[i], "--full") == 0) {
            settings = Settings::full();
        } else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
            // atoi gives 0 for text that is no number, and max raises that and negative values to
            // 1, so each figure has at least one round to take a median of. A `--rounds` with
            // nothing after it falls through to the usage message.
            settings.rounds = std::max(1, std::atoi(argv[++i]));
            settings.redrawRounds = settings.rounds;
            settings.loadRounds = settings.rounds;
        } else {
            std::fprintf(stderr, "usage: tarnwick-bench [--quick | --full] [--rounds N]\n");
            return 2;
        }
    }

    GroupTimes times;
    // The load figure needs the DLL unloaded, so it comes before the host loads it for good.
    const Row load = times.measure("load", [&] { return loadFigure(settings); });
    host::EmulatedHost host;
    std::vector<Row> rows = times.measure("Add Item", [&] { return addItemFigure(host, settings); });
    const ItemCallFigures itemCalls =
        times.measure("Set Check and Text of Item", [&] { return itemCallFigures(host, settings); });
    // Copied, not moved: textOfItemRow is an index into itemCalls.rows, which is read again after
    // the table. It would not fit the merged list, where the Add Item rows come first.
    rows.insert(rows.end(), itemCalls.rows.begin(), itemCalls.rows.end());
    const std::vector<Row> lookups = times.measure("lookups", [&] { return lookupFigures(host, settings); });
    const std::vector<Row> bars = times.measure("Load Menu Bar", [&] { return loadMenuBarFigures(host, settings); });
    std::vector<Row> messages = times.measure("WindowProc", [&] { return windowProcFigure(host, settings); });
#if TARNWICK_EXTRAS
    const std::vector<Row> hook = times.measure("shortcut hook", [&] { return shortcutHookFigures(host, settings); });
    messages.insert(messages.end(), hook.begin(), hook.end());
    std::vector<Row> outlines =
        times.measure("Build Menu from Outline", [&] { return outlineFigures(host, settings); });
    const std::vector<Row> states =
        times.measure("Apply Menu State and MenuOutline$", [&] { return outlineStateFigures(host, settings); });
    outlines.insert(outlines.end(), states.begin(), states.end());
#else
    // Stays empty, so the printing loop below can name the same five groups in both builds.
    const std::vector<Row> outlines;
#endif
    const std::vector<MemoryFigure> memory = times.measure("memory", [&] { return memoryFigures(host, settings); });

    // Printing starts only after all groups are measured, so an exception during a measurement
    // leaves no half-finished table from here.
    std::printf(
        "Tarnwick benchmarks: the object's side and the baseline alternating, each round one batch of the "
        "figure's calls on each side; medians of the rounds, ratio = median of the rounds' object/baseline.\n\n");
    std::printf(
        "| figure | rounds | through the object | baseline in the same process | ratio | the object on a plain host "
        "| ratio |\n|---|---|---|---|---|---|---|\n");
    // as_const gives the pointers one type, which the braced list needs: some of these vectors are
    // const and others are not. The list points at the locals and copies no rows.
    for (const std::vector<Row>* group :
         {&std::as_const(rows), &lookups, &bars, &std::as_const(messages), &std::as_const(outlines)}) {
        for (const Row& row : *group) {
            printRow(row);
        }
    }
    // Measured first but printed after the other timed rows.
    printRow(load);
    for (const MemoryFigure& figure : memory) {
        printMemory(figure);
    }
    printTextOfItemShares(itemCalls.rows[itemCalls.textOfItemRow], itemCalls.shares);
    printLookupScaling(lookups, settings);
    printBarScaling(bars);
    std::printf("time taken: %s\n", times.text().c_str());
    return 0;
}

}  // namespace
}  // namespace tarnwick::bench

int main(int argc, char** argv) {
    // Set before any work starts. The catch below handles C++ exceptions derived from
    // std::exception, while a fault such as an access violation reaches this filter.
    SetUnhandledExceptionFilter(tarnwick::bench::reportFault);
    try {
        return tarnwick::bench::run(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tarnwick-bench: %s\n", error.what());
        return 1;
    }
}
