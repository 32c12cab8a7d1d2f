// The benchmarks' entry point. The console report's header says how the game's own code was built:
// the shared benchmark library that Debian ships is compiled without NDEBUG, so its stock header
// warns "built as DEBUG" about itself in every build of ours, release included, while what matters
// for the timings is our code.
#include <benchmark/benchmark.h>

#include <iostream>
#include <string_view>
#include <unistd.h>

namespace {

class ConsoleReport : public benchmark::ConsoleReporter {
  public:
    using ConsoleReporter::ConsoleReporter;

    bool ReportContext(const Context& context) override {
        name_field_width_ = context.name_field_width;
        printed_header_ = false;
        prev_counters_.clear();
        std::ostream& out = GetErrorStream();
        if (Context::executable_name) out << "Running " << Context::executable_name << "\n";
        const benchmark::CPUInfo& cpu = context.cpu_info;
        out << "Run on (" << cpu.num_cpus << " X " << cpu.cycles_per_second / 1e6 << " MHz CPU"
            << (cpu.num_cpus > 1 ? "s" : "") << ")\n";
        if (!cpu.caches.empty()) {
            out << "CPU Caches:\n";
            for (const auto& c : cpu.caches) {
                out << "  L" << c.level << " " << c.type << " " << c.size / 1024 << " KiB";
                if (c.num_sharing != 0) out << " (x" << cpu.num_cpus / c.num_sharing << ")";
                out << "\n";
            }
        }
        if (!cpu.load_avg.empty()) {
            out << "Load Average:";
            for (double l : cpu.load_avg)
                out << " " << l;
            out << "\n";
        }
        if (cpu.scaling == benchmark::CPUInfo::Scaling::ENABLED)
            out << "***WARNING*** CPU scaling is enabled, the benchmark real time measurements may be "
                   "noisy and will incur extra overhead.\n";
#ifdef NDEBUG
        out << "Game code built optimised, assertions off\n";
#else
        out << "***WARNING*** The game's code was built with assertions (no NDEBUG): measure in the "
               "release preset.\n";
#endif
        return true;
    }
};

// Our header stands in for the console report only; other formats keep the library's reporter.
bool consoleFormat(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a.starts_with("--benchmark_format=") && a != "--benchmark_format=console") return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const bool console = consoleFormat(argc, argv); // before Initialize takes the flags out
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (console) {
        ConsoleReport report(isatty(STDOUT_FILENO) ? ConsoleReport::OO_Color : ConsoleReport::OO_None);
        benchmark::RunSpecifiedBenchmarks(&report);
    } else {
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    return 0;
}
