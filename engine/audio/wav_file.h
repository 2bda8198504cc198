// WAV files: 16-bit PCM RIFF/WAVE read and write, for exporting generated
// sound and loading recorded clips. Failures are logged and returned as values.
// Depends on: audio_clip.h, engine/core/log.h.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

/// Writes `clip` as 16-bit PCM (samples clamped to [-1, 1]); false (logged) on failure.
bool WriteWav(const std::string& path, const AudioClip& clip);
/// Reads a 16-bit PCM WAV file (mono or stereo); the clip is named after the
/// file's stem. Null (logged with the path and the reason) on failure.
std::shared_ptr<AudioClip> ReadWav(const std::string& path);

}  // namespace engine
