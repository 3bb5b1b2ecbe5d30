/*
 * Drives event-handling components in headless scenes and checks what they give out: sound events,
 * log lines and public fields. The UI tests inject pointer moves and clicks through the scene
 * fixture, while the probe test raises the frame clock itself, so no full frame has to run. The
 * default logger and the sound event are shared by the whole process, so whatever a test attaches
 * to them has to come off before its locals die.
 */
#include "fixtures/UiScene.h"
#include "game/effects/AudioManager.h"
#include "game/frame/Clock.h"
#include "game/match/ReflectionProbeUpdater.h"
#include "game/match/TXL_LinkClickHandler.h"
#include "game/match/UISelectionSound.h"
#include "runtime/audio/AudioClip.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/input/Input.h"
#include "runtime/render/ReflectionProbe.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/Url.h"

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>
#include <spdlog/sinks/ringbuffer_sink.h>

#include <algorithm>

using namespace runtime;
using namespace runtime::ui;

namespace {

// Collects what the default logger writes while it lives.
class LogCapture {
public:
    // The ring keeps the last 64 messages and overwrites older ones, so a test that logs more
    // would lose its first lines.
    LogCapture() : _sink(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64)) { spdlog::default_logger()->sinks().push_back(_sink); }
    ~LogCapture() {
        auto& sinks = spdlog::default_logger()->sinks();
        // Matching by pointer takes out this sink alone and leaves the logger's others in place.
        // Without it the logger would hold the sink through its shared pointer and go on filling
        // it.
        sinks.erase(std::remove(sinks.begin(), sinks.end(), _sink), sinks.end());
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        // The payload is the bare message without the pattern's time and level, which is what lets
        // tests compare whole lines. It is a view with no promised terminator, so its size is
        // passed along.
        for (const auto& m : _sink->last_raw()) lines.emplace_back(m.payload.data(), m.payload.size());
        return lines;
    }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> _sink;
};

TEST(UISelectionSound, PointerEnteringPlaysTheSelectSoundOnce) {
    fixtures::UiScene ui;
    auto& manager = Object::Create("Audio").AddComponent<Assets::Scripts::AudioManager>();
    auto& source = Object::Create("Select", &manager.GetTransform()).AddComponent<audio::AudioSource>();
    source.SetClip(std::make_shared<audio::AudioClip>("select", std::vector<std::int16_t>(2205, 500), 22050));
    manager.SoundFX.push_back({&source, 1, 1});
    std::vector<std::string> played;
    // The lambda writes to the local list by reference and the event is static, so the handle is
    // kept for removal before the test returns.
    const EventHandle listener = Assets::Scripts::AudioManager::OnPlaySound.Add(
        [&](const std::string& name, bool wait, bool oneShot, float volume, float pitch) {
            EXPECT_FALSE(wait);
            EXPECT_TRUE(oneShot);
            EXPECT_EQ(volume, 1);
            EXPECT_EQ(pitch, 1);
            played.push_back(name);
        });

    Object& button = ui.Box("button", nullptr, {500, 500}, {200, 100});
    button.AddComponent<Image>();
    button.AddComponent<Assets::Scripts::UISelectionSound>();
    ui.Mouse({500, 500}, false);
    ui.Mouse({510, 500}, false);  // still over it: no second sound
    // This move leaves the button. A sound on leaving would show up as a second entry in the list.
    ui.Mouse({1500, 500}, false);
    Assets::Scripts::AudioManager::OnPlaySound.Remove(listener);
    EXPECT_EQ(played, std::vector<std::string>{"Select"});
}

class LinkClicks : public ::testing::Test {
protected:
    LinkClicks() {
        Object& o = ui.Box("policy", nullptr, {500, 500}, {900, 60});
        text = &o.AddComponent<Text>();
        text->SetFontSize(40);
        text->SetText("See <link=\"notes://local\">the notes</link> here");
        handler = &o.AddComponent<Assets::Scripts::TXL_LinkClickHandler>();
    }
    // Layout's index counts visible characters, not those of the link tag: in "See the notes here"
    // 0 is the S and 6 is the last letter of "the", inside the link.
    Vector2 CharCentre(std::size_t i) { return text->Layout(text->GetComponent<RectTransform>()->CanvasRect())[i].Cell.Center(); }
    fixtures::UiScene ui;
    Text* text;
    Assets::Scripts::TXL_LinkClickHandler* handler;
};

TEST_F(LinkClicks, SetUpFindsTheTextAndTheScreenCanvas) {
    EXPECT_EQ(handler->m_TextComponent.Get(), text);
    EXPECT_EQ(handler->m_Canvas.Get(), &ui.Root());
    // With a screen canvas as the root, the handler is left without a camera.
    EXPECT_FALSE(handler->m_Camera);
}

TEST_F(LinkClicks, AClickBesideTheLinksLogsOnlyTheCatch) {
    LogCapture log;
    ui.Click(CharCentre(0));
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"[ui] TXL_LinkClickHandler.OnPointerClick(): Caught a click..."});
}

TEST_F(LinkClicks, AClickOnALinkHandsItsIdOnAndOnlyWebAddressesAreOpened) {
    LogCapture log;
    ui.Click(CharCentre(6));  // inside "the notes"
    const auto lines = log.Lines();
    // An assertion that stops the test, because the checks below index into the lines: the catch,
    // the link's id, then the refusal.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "[ui] TXL_LinkClickHandler.HandleLinkClick(): Link ID #notes://local clicked!");
    EXPECT_NE(lines[2].find("only http and https"), std::string::npos);  // refused, not opened
}

TEST_F(LinkClicks, TracksWhetherThePointerIsOverALink) {
    input::Input::InjectPointer(CharCentre(6));
    // The flag is refreshed by a frame, not by the injection, so one has to run after each pointer
    // move.
    ui.App().Frames(1);
    EXPECT_TRUE(handler->overALink);
    input::Input::InjectPointer(CharCentre(0));
    ui.App().Frames(1);
    EXPECT_FALSE(handler->overALink);
}

TEST(WebAddresses, OnlyHttpAndHttpsCount) {
    struct Case { const char* url; bool web; };
    for (const Case c : {Case{"https://example.org/privacy", true}, Case{"HTTP://example.org", true}, Case{"http://", false},
                         Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false}, Case{"ftp://x", false},
                         Case{"https://a b", false}, Case{"", false}, Case{" https://x", false}})
        EXPECT_EQ(IsWebAddress(c.url), c.web) << c.url;
}

TEST(ReflectionProbeUpdater, RecapturesOnlyAfterMovingFarEnough) {
    fixtures::HeadlessApp app;
    Object& o = Object::Create("probe");
    auto& probe = o.AddComponent<render::ReflectionProbe>();
    auto& updater = o.AddComponent<Ragdolls::Engine::Snippets::ReflectionProbeUpdater>();
    EXPECT_EQ(updater._probe.Get(), &probe);
    // The capture point moves only when the probe is asked to render again.
    struct Step { Vector3 position; Vector3 capturedAt; };
    // Distance counts from the last capture, not from the origin. The third step is over 1.6 from
    // the origin but only (0.6, 0.3) from the capture at x = 1, and 0.36 + 0.09 = 0.45 is too
    // little; the fourth gives 0.8 squared, 0.64, and recaptures.
    for (const Step s : {Step{{0.5f, 0.4f, 0}, {0, 0, 0}},      // within about 0.71 of the origin
                         Step{{1, 0, 0}, {1, 0, 0}},
                         Step{{1.6f, 0.3f, 0}, {1, 0, 0}},      // 0.45 m² away
                         Step{{1.8f, 0, 0}, {1.8f, 0, 0}}}) {   // 0.64 m² away
        o.GetTransform().SetPosition(s.position);
        Ragdolls::Engine::Clock::OnUpdate.Raise();
        EXPECT_EQ(updater._lastPosition, s.capturedAt) << s.position.x;
    }
    EXPECT_TRUE(probe.Pending());
    updater.SetEnabled(false);
    // Far beyond the threshold, so an unchanged capture point can only mean that the disabled
    // updater ignored the clock.
    o.GetTransform().SetPosition({50, 0, 0});
    Ragdolls::Engine::Clock::OnUpdate.Raise();
    EXPECT_EQ(updater._lastPosition, Vector3(1.8f, 0, 0));
}

}  // namespace
