// AudioDevice: the platform's audio output, pulling float stereo from a
// MixerCore on the platform's audio thread. The one back end is SDL2
// (audio_device_sdl.cpp); this header exposes engine types only.
// Depends on: mixer_core.h.
#pragma once

#include <string>

namespace engine {

class MixerCore;

/// An open output stream feeding from one MixerCore; closed on destruction.
class AudioDevice {
public:
    AudioDevice() = default;
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// Opens the default output (float32 stereo, `preferredRate` Hz or what the
    /// device offers), sets the core's output rate and starts pulling. Logs and
    /// returns false when there is no usable device.
    bool Open(MixerCore& core, int preferredRate);
    /// Stops the callback (waits for a running one to return) and releases the device.
    void Close();
    /// True between a successful Open and Close.
    bool IsOpen() const { return deviceId != 0; }
    /// Stops (true) or restarts pulling from the core; nothing while closed.
    void SetPaused(bool paused);
    /// Output rate in Hz; 0 while closed.
    int SampleRate() const { return sampleRate; }
    /// Name of the platform driver in use ("pulseaudio", "disk", ...); empty while closed.
    const std::string& DriverName() const { return driverName; }

private:
    unsigned deviceId = 0;
    int sampleRate = 0;
    std::string driverName;
};

}  // namespace engine
