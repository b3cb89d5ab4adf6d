/*
 * Static access to the current engine's clock; each call goes through Engine::Get(), which throws
 * when no engine exists.
 */
#include "platform/loop/Time.h"

#include "platform/loop/Engine.h"

namespace cr {

float Time::deltaTime() { return float(Engine::Get().time().deltaTime); }
float Time::unscaledDeltaTime() { return float(Engine::Get().time().unscaledDeltaTime); }
double Time::time() { return Engine::Get().time().time; }
double Time::unscaledTime() { return Engine::Get().time().unscaledTime; }
float Time::timeScale() { return float(Engine::Get().time().timeScale); }
// Negative scales become 0, which freezes scaled time. Step() reads the scale, so deltaTime
// changes from the next frame.
void Time::SetTimeScale(float scale) { Engine::Get().time().timeScale = scale < 0 ? 0 : scale; }
uint64_t Time::frameCount() { return Engine::Get().time().frameCount; }
int Time::targetFrameRate() { return Engine::Get().time().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { Engine::Get().time().targetFrameRate = fps; }

}  // namespace cr
