// OpenAlLibrary: OpenAL Soft, opened when a sound device is first asked for instead of being
// linked, so a headless run never loads it (with the sound-server libraries it brings along).
//
//   const OpenAlApi* al = openAl(&why);   // null when libopenal cannot be opened; `why` says why
//   if (al) al->alcOpenDevice(nullptr);
//
// Only the functions OpenAlOutput calls are here; types and constants come from OpenAL's headers.
// Depends on: OpenAL's headers, SharedLibrary.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <string>

namespace eng {

#define CUBETRAIL_OPENAL_FUNCTIONS(X)                                                              \
    X(alBufferData) X(alDeleteBuffers) X(alDeleteSources) X(alGenBuffers) X(alGenSources)          \
    X(alGetError) X(alGetSourcei) X(alListenerf) X(alSource3f) X(alSourcePlay) X(alSourceStop)    \
    X(alSourcef) X(alSourcei) X(alcCloseDevice) X(alcCreateContext) X(alcDestroyContext)          \
    X(alcGetCurrentContext) X(alcMakeContextCurrent) X(alcOpenDevice)

// One pointer per function, under OpenAL's own name: al->alGenSources(...).
struct OpenAlApi {
#define CUBETRAIL_OPENAL_POINTER(name) decltype(&::name) name = nullptr;
    CUBETRAIL_OPENAL_FUNCTIONS(CUBETRAIL_OPENAL_POINTER)
#undef CUBETRAIL_OPENAL_POINTER
};

// Opens OpenAL on the first call (from any thread; later calls get the same answer). Null, with
// the reason in `*error` when it is given, when the library or one of its functions is missing.
const OpenAlApi* openAl(std::string* error = nullptr);

}  // namespace eng
