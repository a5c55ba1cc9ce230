// What hostile input in the data folder costs now that it is refused: a document nested 50,000 levels deep
// (100 KB) and a settings file far over the cap.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/services/RemoteSettings.h"
#include "platform/storage/Files.h"

namespace zumlo::bench {
namespace {

void BM_DeepDocumentRefused(benchmark::State& state) {
    const int levels = static_cast<int>(state.range(0));
    const std::string text = "{\"IsAds\":" + std::string(levels, '[') + std::string(levels, ']') + "}";
    for (auto _ : state) {
        std::string why;
        auto doc = Json::ParseObject(text, &why);
        benchmark::DoNotOptimize(doc);
        if (!doc.is_discarded()) state.SkipWithError("the deep document was taken");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DeepDocumentRefused)->Arg(50000)->Unit(benchmark::kMicrosecond);

void BM_RemoteSettingsAtTheCapAndOverIt(benchmark::State& state) {
    const std::string file =
        (std::filesystem::temp_directory_path() / ("zumlo-bench-remote-" + std::to_string(::getpid()))).string();
    // A real 1 MiB document is read whole; a 100 MB one is refused by its size alone.
    const size_t size = static_cast<size_t>(state.range(0));
    {
        std::ofstream out(file, std::ios::binary);
        out << "{\"IsAds\":false" << std::string(size - 15, ' ') << "}";
    }
    for (auto _ : state) {
        RemoteSettings::Apply("{}", "bench");
        const Files::ReadResult r = Files::ReadCapped(file, Files::kMaxDataFileBytes);
        if (r.status == Files::ReadResult::Status::Ok) RemoteSettings::Apply(r.text, file);
        benchmark::DoNotOptimize(r);
    }
    Log::Clear();
    std::filesystem::remove(file);
}
BENCHMARK(BM_RemoteSettingsAtTheCapAndOverIt)->Arg(1 << 20)->Arg(100 << 20)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zumlo::bench
