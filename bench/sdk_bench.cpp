// The analytics stand-in's cost per event: one JSON line appended to the log in a temp data
// folder (open, append, close), against memory only.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/Debug.h"
#include "sdk/Analytics.h"
#include "sdk/SdkDataDir.h"

namespace {

void BM_AnalyticsEvent(benchmark::State& state) {
    const bool onDisk = state.range(0) != 0;
    engine::Debug::setEcho(false);
    std::string pattern = (std::filesystem::temp_directory_path() / "flipside-bench-XXXXXX").string();
    const std::filesystem::path dir = onDisk && mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path{};
    sdk::setDataDir(dir);
    for (auto _ : state) {
        sdk::Analytics::logEvent("DT_lvl_3CM");
        if (sdk::Analytics::sentEvents().size() > 4096) sdk::Analytics::clearSentEvents();
        engine::Debug::clearCapture();
    }
    sdk::setDataDir({});
    sdk::Analytics::clearSentEvents();
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    state.SetLabel(onDisk ? "file" : "memory");
}
BENCHMARK(BM_AnalyticsEvent)->Arg(1)->Arg(0);

}  // namespace
