/*
 * The constructor opens the window, attaches the renderer to it and creates the sound and event
 * objects; Run() then steps the engine until a limit, a quit or the screenshot ends it. `state_`
 * is set last, so open() is true only once all of these exist, and Run() may be called only then,
 * as it uses `state_` unchecked. The destructor takes the connections apart before the window
 * goes.
 */
#include "WindowRun.h"

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <thread>

#include "platform/audio/AudioSystem.h"
#include "platform/backend/AudioDevice.h"
#include "platform/backend/SdlEvents.h"
#include "platform/backend/Window.h"
#include "platform/backend/WindowRenderer.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"

namespace cr::app {

// Members are destroyed in reverse order, so the window, which `events` was given a pointer to,
// goes last.
struct WindowRun::State {
  std::unique_ptr<Window> window;
  std::unique_ptr<AudioDevice> audio;
  std::unique_ptr<SdlEvents> events;
};

// Both arguments are kept by reference and must outlive this object.
WindowRun::WindowRun(Engine& engine, const RunOptions& options) : engine_(engine), options_(options) {
  const bool screenshot = !options.screenshot.empty();
  if (options.headless) return;  // the command line refuses --screenshot with --headless
  WindowOptions w;
  w.width = options.windowWidth;
  w.height = options.windowHeight;
  w.offscreen = !Window::DisplayAvailable();
  if (w.offscreen && !screenshot) {
    Log::Info("no display found: running headless (for a picture, add --screenshot FILE --at SECONDS)");
    return;
  }
  auto state = std::make_unique<State>();
  try {
    state->window = std::make_unique<Window>(w);
    engine.System<WindowRenderer>()->Attach(*state->window);
  } catch (const std::exception& e) {
    Log::Error(std::string("the window cannot open: ") + e.what());
    // Tells this case from the other returns without a window, after which the game may still run
    // headless.
    failed_ = true;
    return;
  }
  // A picture of a given game time is taken on fixed frames, however slow drawing is.
  if (screenshot)
    engine.time().fixedDeltaTime = options.fixedDt > 0 ? options.fixedDt : ScreenshotFrameTime;
  else
    engine.time().fixedDeltaTime = options.fixedDt;
  state->audio = std::make_unique<AudioDevice>(engine.System<AudioSystem>()->mixer(), options.mute || w.offscreen);
  state->events = std::make_unique<SdlEvents>(state->window.get(), state->window->DrawableSize().y);
  state_ = std::move(state);
}

// The audio device goes while the engine's mixer still exists, and the renderer lets go of the
// window before `state_` frees it.
WindowRun::~WindowRun() {
  if (!state_) return;
  state_->audio.reset();
  engine_.System<WindowRenderer>()->Detach();
}

bool WindowRun::WillOpen(const RunOptions& options) {
  return !options.headless && (Window::DisplayAvailable() || !options.screenshot.empty());
}

bool WindowRun::Run() {
  using Clock = std::chrono::steady_clock;
  const bool screenshot = !options_.screenshot.empty();
  WindowRenderer& renderer = *engine_.System<WindowRenderer>();
  TimeState& time = engine_.time();
  // Both limits count from the time and frame at entry, and -1 means no limit. The 1e-9 absorbs
  // rounding in the summed steps, which could otherwise cost an extra frame.
  const double endTime = options_.seconds ? time.unscaledTime + *options_.seconds - 1e-9 : -1;
  const long endFrame = options_.frames ? long(time.frameCount) + *options_.frames : -1;
  auto last = Clock::now();
  auto due = last;
  bool ok = true;
  bool captured = false;

  while (!engine_.hasQuit()) {
    state_->events->Pump(engine_);
    const auto now = Clock::now();
    // A long stall (a dragged window, a debugger) counts as one slow frame, not a jump.
    const double dt = std::min(std::chrono::duration<double>(now - last).count(), 0.1);
    last = now;
    const double step = time.fixedDeltaTime > 0 ? time.fixedDeltaTime : dt;
    // Looks one step ahead, because the capture must be requested before the Step that draws it.
    // From time 0 with steps of 1/60 and --at 0.5, that is the 30th frame.
    const bool captureNow = screenshot && time.unscaledTime + step >= options_.screenshotAt - 1e-9;
    if (captureNow) renderer.RequestCapture();
    engine_.Step(dt);

    if (captureNow) {
      captured = true;
      if (auto image = renderer.TakeCapture()) {
        try {
          WritePng(options_.screenshot, *image);
          const std::string written =
              "screenshot: " + options_.screenshot + " at " + std::to_string(time.unscaledTime) + " s";
          Log::Info(written);
          // What the flag asked for is answered in the terminal, whatever goes to the log.
          if (Log::echoLevel() > LogLevel::Info) std::printf("%s\n", written.c_str());
        } catch (const std::exception& e) {
          Log::Error(e.what());
          ok = false;
        }
      } else {
        Log::Error("screenshot: the frame was not drawn (is the window hidden?)");
        ok = false;
      }
      break;
    }
    if (endTime >= 0 && time.unscaledTime >= endTime) break;
    if (endFrame >= 0 && long(time.frameCount) >= endFrame) break;

    // Frame pacing: vsync waits in the swap; without it (or above the target rate) sleep.
    if (!screenshot && Time::targetFrameRate() > 0) {
      const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / Time::targetFrameRate()));
      // `due` advances by whole periods, so small oversleeps don't add up. It may lag at most one
      // period behind now: after a 100 ms stall at 60 frames a second, the loop doesn't rush
      // through six frames to catch up.
      due = std::max(due + period, Clock::now() - period);
      std::this_thread::sleep_until(due);
    }
  }
  // `captured` is set even when the drawing or writing failed, so those errors are not reported
  // twice.
  if (screenshot && !captured) {
    // The window was closed, or a script quit, before the asked time.
    Log::Error("screenshot: the run ended at " + std::to_string(time.unscaledTime) + " s, before --at " +
               std::to_string(options_.screenshotAt) + " s; no picture was written to " + options_.screenshot);
    ok = false;
  }
  return ok;
}

}  // namespace cr::app
