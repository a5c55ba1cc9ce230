// The balance of the sound effects as the game plays them: each clip at the volume its operation hands the
// device, so the fixed volumes and the clips' own levels are judged together.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "Helpers.h"
#include "presentation/AudioClip_Manager.h"

namespace zumlo {
namespace {

using screens_test::Options;

// Full scale of a 16-bit sample; levels are in dB against it (dBFS).
constexpr double kFullScale = 32768.0;
// Room left above the loudest peak, in the clip itself and in the busiest mix.
constexpr double kHeadroomDb = 1.0;

struct Level {
    double peakDb = -200, rmsDb = -200;
};

double Db(double amplitude) { return amplitude > 0 ? 20.0 * std::log10(amplitude) : -200.0; }

// Peak and RMS (over the whole clip, both channels) of a clip played at `volume`.
Level Measure(const AudioClip& clip, float volume) {
    const auto& s = clip.Samples();
    double peak = 0, energy = 0;
    for (int16_t v : s) {
        peak = std::max(peak, std::fabs(static_cast<double>(v)));
        energy += static_cast<double>(v) * v;
    }
    const double rms = s.empty() ? 0 : std::sqrt(energy / static_cast<double>(s.size()));
    return {Db(peak / kFullScale * volume), Db(rms / kFullScale * volume)};
}

struct Played {
    std::string clip;
    float volume = 0;
    Level level;
    double peak = 0;  // linear, at the volume played
};

struct ClipCase {
    const char* what;
    std::function<void(AudioClip_Manager&)> play;
    AudioClipPtr AudioClip_Manager::*clip;
};

std::vector<ClipCase> ClipCases() {
    using A = AudioClip_Manager;
    return {
        {"button", [](A& a) { a.Play_Btn_Sound(); }, &A::btn_Clip},
        {"slide", [](A& a) { a.Play_slideShape_Sound(); }, &A::slideShape_Clip},
        {"pick up", [](A& a) { a.Play_PickUpShape_Sound(); }, &A::pickUp_Clip},
        {"place", [](A& a) { a.Play_PlaceShape_Sound(); }, &A::placeShape_Clip},
        {"error", [](A& a) { a.Play_PlaceError_Sound(); }, &A::placeError_Clip},
        {"game over", [](A& a) { a.Play_GameOver_Sound(); }, &A::gameover_Clip},
        {"best score", [](A& a) { a.Play_BestScore_Sound(); }, &A::BestScore_Clip},
        {"line x1", [](A& a) { a.Play_DeleteLine_Sound(1); }, &A::deleteLine_Clip},
        {"line x2", [](A& a) { a.Play_DeleteLine_Sound(2); }, &A::deleteLine_Clip1},
        {"line x3", [](A& a) { a.Play_DeleteLine_Sound(3); }, &A::deleteLine_Clip2},
        {"line x4", [](A& a) { a.Play_DeleteLine_Sound(4); }, &A::deleteLine_Clip3},
        {"line x5", [](A& a) { a.Play_DeleteLine_Sound(5); }, &A::deleteLine_Clip4},
    };
}

class SoundMix : public ::testing::Test {
protected:
    // Plays every case through the game's own sound operations and measures what reached the device.
    static void SetUpTestSuite() {
        GameRunner r(Options());
        r.Step(2);
        AudioClip_Manager* audio = AudioClip_Manager::_instance;
        ASSERT_NE(audio, nullptr);
        for (const auto& c : ClipCases()) {
            const size_t from = r.backend().playedSounds().size();
            c.play(*audio);
            r.Step(2);  // the delayed ones play within the next frame
            const auto& played = r.backend().playedSounds();
            ASSERT_EQ(played.size(), from + 1) << c.what;
            const AudioClipPtr& clip = audio->*c.clip;
            ASSERT_NE(clip, nullptr) << c.what;
            ASSERT_EQ(played[from].clip, clip->name) << c.what;
            Played p{clip->name, played[from].volume, Measure(*clip, played[from].volume), 0};
            p.peak = std::pow(10.0, p.level.peakDb / 20.0);
            mix()[c.what] = p;
            std::printf("%-11s %-17s volume %.2f  peak %6.1f dBFS  RMS %6.1f dBFS\n", c.what, clip->name.c_str(),
                        static_cast<double>(p.volume), p.level.peakDb, p.level.rmsDb);
        }
    }
    static std::map<std::string, Played>& mix() {
        static std::map<std::string, Played> m;
        return m;
    }
    static const Played& At(const std::string& what) {
        static const Played none;
        auto it = mix().find(what);
        return it == mix().end() ? none : it->second;
    }
};

// The most frequent action is heard over the deal that follows it, and a cleared line over the placing that
// made it.
TEST_F(SoundMix, LouderSoundsStayAboveQuieterOnesByAtLeast3Db) {
    struct Order {
        const char* louder;
        const char* quieter;
    };
    const Order orders[] = {
        {"place", "slide"},   {"line x1", "place"}, {"line x2", "place"},
        {"line x3", "place"}, {"line x4", "place"}, {"line x5", "place"},
    };
    for (const auto& o : orders) {
        SCOPED_TRACE(std::string(o.louder) + " over " + o.quieter);
        ASSERT_TRUE(mix().count(o.louder) && mix().count(o.quieter));
        EXPECT_GE(At(o.louder).level.rmsDb - At(o.quieter).level.rmsDb, 3.0)
            << o.louder << " RMS " << At(o.louder).level.rmsDb << " dBFS, " << o.quieter << " RMS "
            << At(o.quieter).level.rmsDb << " dBFS";
    }
}

TEST_F(SoundMix, NoClipClipsAndEveryOneIsHeard) {
    for (const auto& c : ClipCases()) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(mix().count(c.what));
        const Level& l = At(c.what).level;
        EXPECT_LE(l.peakDb, -kHeadroomDb);
        EXPECT_GT(l.rmsDb, -50.0) << "lost under the rest of the game";
    }
}

// A placed shape that clears a line and empties the tray: the knock, the chime and the deal start together,
// and the game can end a moment later. Even with their peaks lined up the mix stays below full scale.
TEST_F(SoundMix, TheBusiestMomentStaysBelowFullScale) {
    double sum = 0;
    for (const char* what : {"place", "line x5", "slide", "game over"}) {
        ASSERT_TRUE(mix().count(what)) << what;
        sum += At(what).peak;
    }
    EXPECT_LE(Db(sum), -kHeadroomDb);
}

}  // namespace
}  // namespace zumlo
