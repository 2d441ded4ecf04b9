// Preference store throughput: writes (one transaction each, synced to the disk by the store's
// worker) and reads (from the store's copy), on a profile file in a temp folder; the in-memory
// store shows the cost without the file. The write benchmarks also report the slowest single
// write, the hitch a frame with a write would see.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/Debug.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/Prefs.h"
#include "profile/Profile.h"

namespace {

using engine::PrefStore;

// A profile file in a fresh temp folder, removed afterwards; 50 keys like a played profile.
class BenchProfile {
public:
    explicit BenchProfile(bool onDisk) {
        std::string pattern = (std::filesystem::temp_directory_path() / "flipside-bench-XXXXXX").string();
        if (onDisk && mkdtemp(pattern.data())) dir_ = pattern;
        store_ = dir_.empty() ? PrefStore::openInMemory() : PrefStore::open(dir_ / "profile.db");
        for (int i = 0; i < 50; ++i) store_->setInt("Key" + std::to_string(i), i);
        store_->setString("Name", "mad max");
    }
    ~BenchProfile() {
        store_.reset();
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    PrefStore& store() { return *store_; }
    const std::shared_ptr<PrefStore>& shared() { return store_; }

private:
    std::filesystem::path dir_;
    std::shared_ptr<PrefStore> store_;
};

// Times each call of `write` and puts the slowest into the "worst_us" counter.
template <class Write>
void timeWrites(benchmark::State& state, Write&& write) {
    using Clock = std::chrono::steady_clock;
    Clock::duration worst{};
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(write());
        worst = std::max(worst, Clock::now() - start);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["worst_us"] = std::chrono::duration<double, std::micro>(worst).count();
}

void BM_PrefStoreWriteInt(benchmark::State& state) {
    BenchProfile profile(state.range(0) != 0);
    std::int32_t value = 0;
    timeWrites(state, [&] { return profile.store().setInt("Cash", ++value); });
    state.SetLabel(state.range(0) ? "file" : "memory");
}
BENCHMARK(BM_PrefStoreWriteInt)->Arg(1)->Arg(0)->UseRealTime();

void BM_PrefStoreWriteText(benchmark::State& state) {
    BenchProfile profile(true);
    // A new text each time: SQLite skips a write that leaves the page unchanged, which would
    // measure no disk work at all.
    std::string name(32, 'n');
    std::uint32_t count = 0;
    timeWrites(state, [&] {
        const std::string digits = std::to_string(++count);
        name.replace(name.size() - digits.size(), digits.size(), digits);
        return profile.store().setString("OpponentName", name);
    });
}
BENCHMARK(BM_PrefStoreWriteText)->UseRealTime();

void BM_PrefStoreReadInt(benchmark::State& state) {
    BenchProfile profile(state.range(0) != 0);
    for (auto _ : state) benchmark::DoNotOptimize(profile.store().getInt("Key25"));
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(state.range(0) ? "file" : "memory");
}
BENCHMARK(BM_PrefStoreReadInt)->Arg(1)->Arg(0)->UseRealTime();

void BM_PrefStoreReadMissing(benchmark::State& state) {
    BenchProfile profile(true);
    for (auto _ : state) benchmark::DoNotOptimize(profile.store().getInt("Bike7Purchased"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefStoreReadMissing)->UseRealTime();

void BM_PrefStoreReadText(benchmark::State& state) {
    BenchProfile profile(true);
    for (auto _ : state) benchmark::DoNotOptimize(profile.store().getString("Name"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefStoreReadText)->UseRealTime();

// The race's per-frame read of "Stage", as the race controller makes it: through the accessor and
// the installed profile file, so every read still asks the store (and sees other processes'
// writes within PrefStore::kOutsideWriteCheck).
void BM_PrefsStageReadThroughTheAccessor(benchmark::State& state) {
    BenchProfile profile(true);
    profile.store().setInt("Stage", 2);
    engine::Prefs::Scope installed(profile.shared());
    for (auto _ : state) benchmark::DoNotOptimize(Profile::Stage());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsStageReadThroughTheAccessor)->UseRealTime();

}  // namespace
